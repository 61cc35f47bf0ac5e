// SPDX-License-Identifier: MIT
// The keyboard's focus ring: the description's lines inside the current tile's picture, drawn as
// vectors over the canvas at the canvas's own scale, so that it follows the tile however the
// window is scaled and stays sharp at any density. Shown while the game shows the cursor and the
// board has the keyboard focus; screen readers have the grid's current cell instead.
import {isRunning} from './program.js';
import {boardHasFocus} from './reader.js';

const SVG = 'http://www.w3.org/2000/svg';

let ring = null;
let stage = null;
let lineWidth = 0;
let box = null;  // the current tile's place on the stage: {left, top, width, height}
let shown = false;  // whether the game shows the cursor

// The ring over `canvas`, as the window's description draws it (`focusRing`: its line colours
// from the outside in, and their width).
export function makeRing(canvas, focusRing) {
  stage = canvas;
  lineWidth = focusRing.lineWidth;
  ring = document.createElementNS(SVG, 'svg');
  ring.id = 'ring';
  ring.setAttribute('aria-hidden', 'true');
  ring.setAttribute('viewBox', `0 0 ${canvas.width} ${canvas.height}`);
  ring.setAttribute('width', String(canvas.width));
  ring.setAttribute('height', String(canvas.height));
  ring.setAttribute('shape-rendering', 'crispEdges');
  for (const colour of focusRing.lines) {
    const band = document.createElementNS(SVG, 'path');
    band.setAttribute('fill', colour);
    band.setAttribute('fill-rule', 'evenodd');
    ring.append(band);
  }
  ring.style.display = 'none';
  return ring;
}

// The rectangle `inset` stage pixels inside `box` less the one `inset + width` inside it, as a
// path: one line of the ring.
function bandPath(inset, width) {
  const rect = (d) => `M${box.left + d},${box.top + d}h${box.width - 2 * d}` +
      `v${box.height - 2 * d}h${-(box.width - 2 * d)}z`;
  return rect(inset) + rect(inset + width);
}

// Where the game shows the cursor, and whether it does.
export function showCursor(cursorShown, tileBox) {
  shown = cursorShown;
  box = tileBox;
  showRing();
}

// Shows or hides the ring as the cursor, the focus and the stage's size are now.
export function showRing() {
  if (!ring) return;
  const visible = isRunning() && shown && box !== null && box.width > 0 && boardHasFocus();
  ring.style.display = visible ? '' : 'none';
  if (!visible) return;
  // From the outside in. Scaled down, each line keeps at least its described width in CSS
  // pixels, as thick to the eye as on the desktop.
  const scale = Math.min(1, stage.getBoundingClientRect().width / stage.width);
  const width = lineWidth / scale;
  Array.from(ring.children).forEach((line, i) => line.setAttribute('d', bandPath(i * width, width)));
}
