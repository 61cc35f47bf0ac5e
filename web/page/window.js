// SPDX-License-Identifier: MIT
// The window, built from the program's description of it: its labels, its button and the board,
// each where the description puts it, with the board's grid and ring over it, fitted to the
// screen whenever the screen changes; and the captions that the game writes.
import {makeBoard} from './board.js';
import {arrangementFor} from './layout.js';
import * as program from './program.js';
import {makeLiveRegion} from './reader.js';
import {makeRing, showRing} from './ring.js';

let layout = null;
const labels = new Map();  // each label's text, by name
const elements = new Map();  // each shown control's element, by name
let stage = null;
let overlays = [];  // what lies exactly over the stage, in the stage's own pixels

function place(element, control) {
  element.dataset.name = control.name;
  element.style.left = `${control.left}px`;
  element.style.top = `${control.top}px`;
  element.style.width = `${control.width}px`;
  element.style.height = `${control.height}px`;
  if (!control.visible) element.hidden = true;
  elements.set(control.name, element);
  return element;
}

function makeLabel(control) {
  const label = document.createElement('div');
  label.className = `label ${control.alignment}`;
  label.style.font = `${control.fontWeight} ${control.fontPixelHeight}px ` +
      `"${layout.labelFontFace}", "${layout.embeddedFontFamily}"`;
  label.style.color = control.textColour;
  const text = document.createElement('span');
  text.textContent = control.text;
  label.append(text);
  labels.set(control.name, text);
  return label;
}

function makeButton(control) {
  const button = document.createElement('button');
  button.type = 'button';
  button.textContent = control.text;
  if (!control.tabStop) button.tabIndex = -1;
  button.addEventListener('click', () => program.restart());
  // 按钮1 is not the default button, and Enter does not press it.
  button.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') event.preventDefault();
  });
  return button;
}

// The element's id, given one from its control's name if it has none.
function idOf(element) {
  if (!element.id) element.id = `control-${element.dataset.name}`;
  return element.id;
}

// Builds the window of `windowLayout` as the page's only content, beside the live region;
// returns its element and the board's canvas.
export function buildWindow(windowLayout) {
  layout = windowLayout;
  document.title = layout.caption;
  const win = document.createElement('div');
  win.id = 'window';
  // The window's own texts are Chinese whatever the page's language.
  win.lang = 'zh-Hans';
  win.setAttribute('role', 'main');
  win.setAttribute('aria-label', layout.caption);
  // In creation order, so that a later control lies above an earlier one, as on the desktop.
  let grid = null;
  for (const control of layout.controls) {
    if (control.kind === 'label') win.append(place(makeLabel(control), control));
    else if (control.kind === 'button') win.append(place(makeButton(control), control));
    else if (control.kind === 'stage') {
      const board = makeBoard(control, layout.board);
      win.append(stage = place(board.stage, control));
      grid = board.grid;
    }
    // The droplet template is never shown.
  }
  overlays = [grid, makeRing(stage, layout.focusRing)];
  win.append(...overlays);
  // Screen readers read the controls as the eye does, top to bottom: each caption just before
  // the number it names, not in the order of creation; the board as its grid.
  const reading = layout.controls.filter((c) => elements.has(c.name))
                      .sort((a, b) => a.top - b.top || a.left - b.left)
                      .map((c) => (c.kind === 'stage' ? grid : elements.get(c.name)));
  win.setAttribute('aria-owns', reading.map(idOf).join(' '));
  const fitted = document.createElement('div');
  fitted.id = 'fit';
  fitted.append(win);
  document.body.replaceChildren(fitted, makeLiveRegion());
  fitWindow();
  window.addEventListener('resize', fitWindow);
  return {win, stage};
}

function fitWindow() {
  const win = document.getElementById('window');
  const fitted = document.getElementById('fit');
  if (!win || !fitted) return;  // closed, or the game could not start
  const root = document.documentElement;
  const {width, height, scale, places} = arrangementFor(layout, root.clientWidth, root.clientHeight);
  // No frame or title bar on a page: the whole outer size is client area.
  win.style.width = `${width}px`;
  win.style.height = `${height}px`;
  win.style.transform = scale === 1 ? '' : `scale(${scale})`;
  fitted.style.width = `${width * scale}px`;
  fitted.style.height = `${height * scale}px`;
  for (const control of layout.controls) {
    const element = elements.get(control.name);
    const moved = places.get(control.name);
    if (!element) continue;
    element.style.left = `${moved ? moved.left : control.left}px`;
    element.style.top = `${moved ? moved.top : control.top}px`;
    element.style.transform = moved && moved.scale !== 1 ? `scale(${moved.scale})` : '';
  }
  // Magnified, nearest-neighbour keeps the pictures' edges sharp, and at a phone's density a
  // stage pixel that comes out a device pixel wider than its neighbour cannot be seen. Shrunk,
  // it would drop whole rows and columns of pixels, so the browser smooths instead.
  stage.classList.toggle('magnified', scale * window.devicePixelRatio >= 1);
  for (const overlay of overlays) {
    for (const property of ['left', 'top', 'transform']) overlay.style[property] = stage.style[property];
  }
  showRing();
}

// The face colour that the page's platform gives the window, as 0xRRGGBB for the stage.
export function faceColour(win) {
  const parts = getComputedStyle(win).backgroundColor.match(/\d+/g).map(Number);
  return ((parts[0] << 16) | (parts[1] << 8) | parts[2]) >>> 0;
}

export function showCaption(name, text) {
  const label = labels.get(name);
  if (label) label.textContent = text;
}
