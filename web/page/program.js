// SPDX-License-Identifier: MIT
// The game's program as the page's parts call it, and its clock: each input goes to the game with
// the page's time, what it changed on the stage is drawn at once, and animation frames stand in
// for the stage's timer while anything moves. Nothing reaches a game that is not running.
import {drawChangedAreas} from './picture.js';

let module = null;
let running = false;
let framesNeeded = false;  // as the game last said: while anything moves
let frameRequested = false;

export const isRunning = () => running;

// The program's module, before the game starts.
export function attach(programModule) {
  module = programModule;
}

// Starts the game on a stage of the given face colour (0xRRGGBB); false when it cannot start.
export function start(faceColour) {
  if (module._vintello_start(faceColour, performance.now()) !== 0) return false;
  running = true;
  return true;
}

// Calls `call` with the program's module while the game runs, then draws what changed.
function play(call) {
  if (!running) return undefined;
  const result = call(module);
  drawChangedAreas(module);
  return result;
}

// Draws what changed on the stage since it was last drawn.
export function drawStage() {
  play(() => undefined);
}

// Presses the stage pixel (x, y).
export function press(x, y, secondOfDouble) {
  play((m) => m._vintello_press(x, y, secondOfDouble ? 1 : 0, performance.now()));
}

// Presses tile `cell` itself, as a screen reader presses a cell of the grid.
export function pressTile(cell) {
  play((m) => m._vintello_press_tile(cell, performance.now()));
}

export function restart() {
  play((m) => m._vintello_restart(performance.now()));
}

// A key went down on the board; true when it is one of the board's keys, which the game played.
export function keyDown(key, modifiers, repeat) {
  return play((m) => m.ccall('vintello_key_down', 'number',
                             ['string', 'number', 'number', 'number'],
                             [key, modifiers, repeat ? 1 : 0, performance.now()])) === 1;
}

export function keyUp(key) {
  play((m) => m.ccall('vintello_key_up', null, ['string'], [key]));
}

export function focusFromKeyboard() {
  play((m) => m._vintello_focus_from_keyboard());
}

export function focusLost() {
  play((m) => m._vintello_focus_lost());
}

// Ends the game, as the desktop program ends at exit.
export function close() {
  if (!running) return;
  running = false;
  module._vintello_close();
}

function frame(now) {
  frameRequested = false;
  play((m) => m._vintello_tick(now));
  if (running && framesNeeded) requestFrame();
}

function requestFrame() {
  if (frameRequested) return;
  frameRequested = true;
  requestAnimationFrame(frame);
}

// The game says whether it needs frames whenever that changes, from within the call that
// changed it: a press that throws droplets asks for the first frame.
export function keepTicking(needed) {
  framesNeeded = needed;
  if (needed) requestFrame();
}

// Read-only hooks for the page's tests.
export const testHooks = Object.freeze({
  ready: true,
  closed: () => !running,
  objectCount: () => (running ? module._vintello_object_count() : -1),
  cell: (index) => (running ? module._vintello_cell(index) : -1),
  water: () => (running ? module._vintello_water() : -1),
  level: () => (running ? module._vintello_level() : -1),
  cursorCell: () => (running ? module._vintello_cursor_cell() : -1),
});
