// SPDX-License-Identifier: MIT
// The board: the stage as a canvas that presses, taps and clicks play, and over it the grid that
// has the keyboard's focus and that screen readers find.
import * as program from './program.js';
import {listenToKeys} from './keys.js';
import {cellOf, focusBoard, makeGrid} from './reader.js';

// The desktop's double-click rule, applied to taps: a second tap within this time of the first,
// and this near it (in CSS pixels: a finger lands less precisely than a mouse pointer, yet
// nearer than the middles of two neighbouring tiles), is the second of a double tap.
const DOUBLE_TAP_MS = 400;
const DOUBLE_TAP_DISTANCE = 16;

// Presses the stage pixel under the pointer. The stage may be shown scaled: a position is cut
// to its pixel, never rounded, as the desktop does.
function pressStage(stage, event, secondOfDouble) {
  const box = stage.getBoundingClientRect();
  const x = Math.floor((event.clientX - box.left) * stage.width / box.width);
  const y = Math.floor((event.clientY - box.top) * stage.height / box.height);
  program.press(x, y, secondOfDouble);
}

// Whether a tap is the second of a double tap; the one after a double tap starts afresh, as
// the third click of a triple click is a press of its own.
let lastTap = null;
function secondTap(event) {
  const second = lastTap !== null && event.timeStamp - lastTap.time < DOUBLE_TAP_MS &&
      Math.hypot(event.clientX - lastTap.x, event.clientY - lastTap.y) <= DOUBLE_TAP_DISTANCE;
  lastTap = second ? null : {time: event.timeStamp, x: event.clientX, y: event.clientY};
  return second;
}

// The stage `control` of the window's description, its board described by `board`: the canvas,
// and the grid to lay over it.
export function makeBoard(control, board) {
  const stage = document.createElement('canvas');
  stage.width = control.width;
  stage.height = control.height;
  // Readers have the grid instead.
  stage.setAttribute('aria-hidden', 'true');
  const grid = makeGrid(board, control);
  listenToKeys(grid);
  // A screen reader's click on a cell of the grid comes to the cell, which lets every pointer
  // through to the canvas: it presses that tile, and none of its mouse events is a press on the
  // picture.
  grid.addEventListener('click', (event) => {
    const cell = cellOf(event.target);
    if (cell !== 0) program.pressTile(cell);
  });
  stage.addEventListener('mousedown', (event) => {
    if (event.button !== 0) return;
    // The board takes the focus, as a control does when pressed, before the press, which hides
    // the ring. The canvas itself never has it.
    event.preventDefault();
    focusBoard();
    // detail counts the presses of a multiple click: every second one is a double-click's.
    pressStage(stage, event, event.detail >= 2 && event.detail % 2 === 0);
  });
  // A finger or pen presses as it touches, without waiting to tell a tap from a gesture.
  // Cancelling the touch keeps the browser from copying it as mouse events, which would press
  // a second time.
  stage.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse' || event.button !== 0) return;
    event.preventDefault();
    pressStage(stage, event, secondTap(event));
  });
  // The desktop stage has no menu of its own.
  stage.addEventListener('contextmenu', (event) => event.preventDefault());
  return {stage, grid};
}
