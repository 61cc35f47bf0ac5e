// SPDX-License-Identifier: MIT
// How the window is arranged on a screen of a given size: as described where it has room,
// otherwise scaled down, or folded for a screen narrower than tall. Pure arithmetic on the
// window's description, in its pixels.

// The box around controls, in the description's pixels.
function extent(controls) {
  return {
    left: Math.min(...controls.map((c) => c.left)),
    top: Math.min(...controls.map((c) => c.top)),
    right: Math.max(...controls.map((c) => c.left + c.width)),
    bottom: Math.max(...controls.map((c) => c.top + c.height)),
  };
}

// Splits controls stacked in a column in two at the widest gap between their rows; `gap` is
// that gap's height, 0 when the column has none.
function foldAtWidestGap(column) {
  const rows = [...column].sort((a, b) => a.top - b.top);
  let at = 0;
  let gap = 0;
  let bottom = -Infinity;
  rows.forEach((control, i) => {
    if (i > 0 && control.top - bottom > gap) {
      gap = control.top - bottom;
      at = i;
    }
    bottom = Math.max(bottom, control.top + control.height);
  });
  return {halves: at > 0 ? [rows.slice(0, at), rows.slice(at)] : [rows], gap};
}

// The window rearranged for a screen narrower than tall, in the description's pixels: the stage
// stays at the top; a line under it keeps its place but is narrowed to the stage's width; the
// column on the stage's right folds in two at its widest gap, and the halves stand side by side
// under the line, their bottoms level so that the two numbers share a row. `places` holds the
// moved controls' new left, top and scale.
function foldedArrangement(shown) {
  const stage = shown.find((c) => c.kind === 'stage');
  const stageRight = stage.left + stage.width;
  const stageBottom = stage.top + stage.height;
  const places = new Map();
  let bottom = stageBottom;
  let gap = 0;
  for (const c of shown.filter((c) => c !== stage && c.left < stageRight)) {
    const scale = Math.min(1, stage.width / c.width);
    places.set(c.name, {left: stage.left, top: c.top, scale});
    bottom = Math.max(bottom, c.top + c.height * scale);
    gap = Math.max(gap, c.top - stageBottom);
  }
  const column = shown.filter((c) => c.left >= stageRight);
  if (column.length === 0) return {width: stageRight, height: bottom, places};
  const {halves, gap: between} = foldAtWidestGap(column);
  const boxes = halves.map(extent);
  const rowWidth = boxes.reduce((sum, box) => sum + box.right - box.left, 0) +
      between * (halves.length - 1);
  const rowHeight = Math.max(...boxes.map((box) => box.bottom - box.top));
  const width = Math.max(stageRight, rowWidth);
  const top = bottom + gap;
  let left = (width - rowWidth) / 2;
  halves.forEach((half, i) => {
    const dx = left - boxes[i].left;
    const dy = top + rowHeight - boxes[i].bottom;
    for (const c of half) places.set(c.name, {left: c.left + dx, top: c.top + dy, scale: 1});
    left += boxes[i].right - boxes[i].left + between;
  });
  return {width, height: top + rowHeight, places};
}

// How the window `layout` is shown on a screen of the given size. With room for the window,
// exactly as the desktop program shows it. Otherwise scaled down, never up, to the largest size
// at which it fits: as described, without the margin that the desktop's frame leaves below and
// right of the controls, or folded, whichever shows the stage larger.
export function arrangementFor(layout, screenWidth, screenHeight) {
  if (screenWidth >= layout.outerWidth && screenHeight >= layout.outerHeight) {
    return {width: layout.outerWidth, height: layout.outerHeight, scale: 1, places: new Map()};
  }
  const shown = layout.controls.filter((c) => c.visible);
  const box = extent(shown);
  let best = null;
  for (const arrangement of [{width: box.right, height: box.bottom, places: new Map()},
                             foldedArrangement(shown)]) {
    const scale = Math.min(1, screenWidth / arrangement.width, screenHeight / arrangement.height);
    if (!best || scale > best.scale) best = {...arrangement, scale};
  }
  return best;
}
