// SPDX-License-Identifier: MIT
// What screen readers find: the canvas's fallback content is a grid of the board's 36 tiles in
// rows, named as the game names them, with the current tile as its active descendant; and a
// polite live region says what the game says as it goes on.
const tiles = [];  // the grid's cells, by cell - 1
let grid = null;
let currentCell = 1;
let boardDescription = '';  // how the board's keys play
let describedTile = null;  // the tile that says it
let spoken = null;

// Builds the grid inside `stage` from the board's description: its name, how its keys play
// (`description`), its rows and columns.
export function makeGrid(stage, {name, description, rows, columns}) {
  grid = stage;
  grid.setAttribute('role', 'grid');
  grid.setAttribute('aria-label', name);
  grid.setAttribute('aria-description', description);
  boardDescription = description;
  for (let row = 0; row < rows; ++row) {
    const line = document.createElement('div');
    line.setAttribute('role', 'row');
    for (let column = 0; column < columns; ++column) {
      const tile = document.createElement('div');
      tile.setAttribute('role', 'gridcell');
      tile.id = `tile-${tiles.length + 1}`;
      line.append(tile);
      tiles.push(tile);
    }
    grid.append(line);
  }
}

// The cell (1 to 36) of the grid's tile `element`; 0 for anything else.
export const cellOf = (element) => tiles.indexOf(element) + 1;

export function nameTile(cell, name) {
  const tile = tiles[cell - 1];
  if (tile) tile.textContent = name;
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

export function showCurrentTile(cell) {
  currentCell = cell;
  const current = tiles[cell - 1];
  if (current) grid.setAttribute('aria-activedescendant', current.id);
  if (document.activeElement !== grid) describeTile(current);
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
// still said twice.
export function announce(text) {
  if (!spoken) return;
  const sentence = document.createElement('p');
  sentence.textContent = text;
  spoken.replaceChildren(sentence);
}
