// SPDX-License-Identifier: MIT
// What screen readers find: over the stage lies a grid of the board's 36 tiles in rows, each cell
// where its tile is shown and named as the game names it, its text there for readers alone; the
// keyboard's focus is on the current tile; and a polite live region says what the game says as
// it goes on.
//
// Readers read the board best this way (measured with Orca in Chromium and Firefox): a cell with
// the focus on the cell itself, or on the grid with the cell as its active descendant, was read
// with its whole row on the way onto the board (Chromium), or not at all (Firefox), whereas an
// element inside the current cell is said alone; and cells laid out where the tiles are make
// each row one line for a reader that reads the page line by line, where cells without a place
// of their own (the canvas's fallback content) were read over and over.
const tiles = [];  // the focusable element inside each cell, by cell - 1
let grid = null;
let tabIndex = 0;  // the current tile's, as the stage's place in the Tab order has it
let currentCell = 1;
let boardDescription = '';  // how the board's keys play
let describedTile = null;  // the tile that says it
let spoken = null;

// The grid of the board described by `board` (its name, how its keys play, its rows and columns
// `pitch` stage pixels apart) over a stage of `width` x `height` stage pixels; `tabStop` when the
// stage is in the Tab order.
export function makeGrid(board, {width, height, tabStop}) {
  const {name, description, rows, columns, pitch} = board;
  grid = document.createElement('div');
  grid.id = 'board';
  grid.setAttribute('role', 'grid');
  grid.setAttribute('aria-label', name);
  grid.setAttribute('aria-description', description);
  grid.style.width = `${width}px`;
  grid.style.height = `${height}px`;
  grid.style.setProperty('--pitch', `${pitch}px`);
  boardDescription = description;
  tabIndex = tabStop ? 0 : -1;
  for (let row = 0; row < rows; ++row) {
    const line = document.createElement('div');
    line.setAttribute('role', 'row');
    for (let column = 0; column < columns; ++column) {
      const cell = document.createElement('div');
      cell.setAttribute('role', 'gridcell');
      const tile = document.createElement('div');
      tile.className = 'tile';
      tile.id = `tile-${tiles.length + 1}`;
      tile.tabIndex = tiles.length === 0 ? tabIndex : -1;
      cell.append(tile);
      line.append(cell);
      tiles.push(tile);
    }
    grid.append(line);
  }
  return grid;
}

// The cell (1 to 36) of the tile that `element` is or lies in; 0 for anything else.
export const cellOf = (element) => tiles.findIndex((tile) => tile.contains(element)) + 1;

export const boardHasFocus = () => grid !== null && grid.contains(document.activeElement);

// Gives the keyboard focus to the current tile, as a press on the board does.
export function focusBoard() {
  tiles[currentCell - 1].focus({preventScroll: true});
}

// While droplets fly, the tiles that they change keep their names until the flight is over, and
// then take them all at once, just before the sentence that tells the flight: every change of a
// name is several events for a reader, and Orca, far behind with those of a chain, dropped the
// sentences that came meanwhile.
let flying = false;
const heldNames = new Map();  // by cell

export function nameTile(cell, name) {
  const tile = tiles[cell - 1];
  if (!tile) return;
  if (flying) heldNames.set(cell, name);
  else tile.textContent = name;
}

// Whether droplets fly, as the game says whenever that changes.
export function dropletsFlying(now) {
  flying = now;
  if (flying) return;
  for (const [cell, name] of heldNames) tiles[cell - 1].textContent = name;
  heldNames.clear();
}

// Readers say the current tile's description after its name. The board's description, how its
// keys play, is that of the current tile until the keys move on from it, so that it is said once
// on the way onto the board, and not again with every tile the arrows reach. It is put on the
// tile while the board does not have the focus: a description that changes under the focus is
// said once more.
function describeTile(tile) {
  if (describedTile) describedTile.removeAttribute('aria-description');
  describedTile = tile || null;
  if (describedTile) describedTile.setAttribute('aria-description', boardDescription);
}

// The current tile is the board's stop in the Tab order, and takes the focus from the tile
// before it.
export function showCurrentTile(cell) {
  const current = tiles[cell - 1];
  if (!current) return;
  const focused = boardHasFocus();
  tiles[currentCell - 1].tabIndex = -1;
  current.tabIndex = tabIndex;
  currentCell = cell;
  // The board was brought into view as it took the focus: a move on it never scrolls the page.
  if (focused && document.activeElement !== current) current.focus({preventScroll: true});
  if (!focused) describeTile(current);
  else if (current !== describedTile) describeTile(null);
}

// The board lost the focus: the tile current now says how the keys play when it comes back.
export function boardLeft() {
  describeTile(tiles[currentCell - 1]);
}

// The live region, which the page puts beside the window.
export function makeLiveRegion() {
  spoken = document.createElement('div');
  spoken.id = 'spoken';
  spoken.setAttribute('aria-live', 'polite');
  return spoken;
}

// Each sentence is a new node in the live region, so that a sentence said twice in a row is
// still said twice. It goes in two frames after the game said it, once the browser has told the
// readers of the board's own changes of that moment: Orca drops what comes while it is far
// behind (it was, in Firefox, with the 36 tiles that a new level renames, and dropped the new
// level's sentence), and what comes last it reaches once it has caught up. Sentences are added
// after the ones before, not put in their place: a press's outcome and its droplets' sentence
// can come a frame apart, and the browser told readers of the second alone when it replaced the
// first. Only the last few are kept.
const SentencesKept = 5;

export function announce(text) {
  if (!spoken) return;
  const sentence = document.createElement('p');
  sentence.textContent = text;
  afterNextFrame(() => {
    spoken.append(sentence);
    while (spoken.childElementCount > SentencesKept) spoken.firstElementChild.remove();
  });
}

// Calls `then` in the frame after the next, by when the next frame's changes have been shown
// and told.
function afterNextFrame(then) {
  requestAnimationFrame(() => requestAnimationFrame(then));
}
