// SPDX-License-Identifier: MIT
// The stage's picture: the game keeps the canvas's bytes, and the page copies onto the canvas the
// areas that changed since it last looked.
let context = null;

export function drawOn(canvas) {
  context = canvas.getContext('2d', {alpha: false});
}

export function drawChangedAreas(module) {
  if (!context) return;
  const count = module._vintello_take_changed_areas();
  if (count === 0) return;
  const width = module._vintello_canvas_width();
  const height = module._vintello_canvas_height();
  // Views are made afresh each time: memory growth replaces the buffer under old ones.
  const bytes = new Uint8ClampedArray(module.HEAPU8.buffer, module._vintello_canvas_bytes(),
                                      width * height * 4);
  const image = new ImageData(bytes, width, height);
  const areas = new Int32Array(module.HEAP32.buffer, module._vintello_changed_areas(), count * 4);
  for (let i = 0; i < count; ++i) {
    const [left, top, w, h] = areas.subarray(i * 4, i * 4 + 4);
    if (w > 0 && h > 0) context.putImageData(image, 0, 0, left, top, w, h);
  }
}
