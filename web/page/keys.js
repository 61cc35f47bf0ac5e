// SPDX-License-Identifier: MIT
// The keyboard on the board: the board's keys go to the game, which says which keys they are; the
// browser keeps the rest (Tab, Esc, the page keys), and acts on none of the board's, so Space and
// the arrows never scroll the page.
import * as program from './program.js';
import {boardLeft} from './reader.js';
import {showRing} from './ring.js';

// The modifier bits that the game reads with a key.
const CONTROL = 1;
const SHIFT = 2;
const ALT = 4;
const META = 8;

function keyModifiers(event) {
  return (event.ctrlKey ? CONTROL : 0) | (event.shiftKey ? SHIFT : 0) |
      (event.altKey ? ALT : 0) | (event.metaKey ? META : 0);
}

// The board's keys, as they reach the grid, whose current tile has the focus.
export function listenToKeys(grid) {
  grid.addEventListener('keydown', (event) => {
    if (program.keyDown(event.key, keyModifiers(event), event.repeat)) event.preventDefault();
  });
  grid.addEventListener('keyup', (event) => program.keyUp(event.key));
  // The focus going from tile to tile stays on the board. Focus that comes from a press shows no
  // ring: the press itself hides it.
  grid.addEventListener('focusin', (event) => {
    if (grid.contains(event.relatedTarget)) return;
    if (event.target.matches(':focus-visible')) program.focusFromKeyboard();
    showRing();
  });
  grid.addEventListener('focusout', (event) => {
    if (grid.contains(event.relatedTarget)) return;
    program.focusLost();
    boardLeft();
    showRing();
  });
}

// Esc anywhere on the page calls `close`; with Ctrl, Shift or Alt it is the browser's or the
// system's.
export function listenForEscape(close) {
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && !event.ctrlKey && !event.shiftKey && !event.altKey) close();
  });
}
