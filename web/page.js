// SPDX-License-Identifier: MIT
// Builds the window from the program's description, fits it to the screen, draws the stage on a
// canvas, passes presses, taps, clicks, the board's keys, Esc and the clock to the game, and shows
// the captions that the game writes, the keyboard's focus ring, and for screen readers the board
// as a grid of named tiles and what the game says as it goes on.
'use strict';

(() => {
  // The desktop's double-click rule, applied to taps: a second tap within this time of the first,
  // and this near it (in CSS pixels: a finger lands less precisely than a mouse pointer, yet
  // nearer than the middles of two neighbouring tiles), is the second of a double tap.
  const DOUBLE_TAP_MS = 400;
  const DOUBLE_TAP_DISTANCE = 16;

  // The modifier bits that the game reads with a key.
  const CONTROL = 1;
  const SHIFT = 2;
  const ALT = 4;
  const META = 8;

  // The page's own words, which the window's description does not give, in the player's language:
  // English for a browser that asks for English first, Chinese otherwise, as the window is.
  const WORDS = {
    closed: {
      zh: 'Vintello 已关闭。重新加载页面即可再玩。',
      en: 'Vintello has been closed. Reload the page to play again.',
    },
    notLoaded: {zh: '游戏无法加载。', en: 'The game could not be loaded.'},
    notStarted: {zh: '游戏无法启动。', en: 'The game could not start.'},
  };
  const LANGUAGE = /^en\b/i.test((navigator.languages || [])[0] || navigator.language || '')
      ? {words: 'en', tag: 'en'}
      : {words: 'zh', tag: 'zh-Hans'};
  const say = (word) => WORDS[word][LANGUAGE.words];

  const labels = new Map();
  const elements = new Map();  // each shown control's element, by name
  const tiles = [];  // the board's grid cells, by cell - 1
  let module = null;
  let layout = null;
  let canvas = null;
  let context = null;
  let ring = null;  // drawn over the canvas, never into it
  let spoken = null;  // the polite live region
  let cursor = {cell: 1, shown: false, box: null};
  let running = false;
  let framesNeeded = false;  // as the game last said: while anything moves
  let frameRequested = false;

  function problem(text) {
    const p = document.createElement('p');
    p.id = 'problem';
    p.textContent = text;
    document.body.replaceChildren(p);
  }

  async function loadEmbeddedFaces(layout) {
    // Each face with its own weight, as on the desktop: the labels of weight 400 are drawn from
    // the regular face, those of 700 from the bold one, and nothing is made bolder or thinner.
    await Promise.all(layout.labelFonts.map(async ({file, weight}) => {
      const face = new FontFace(layout.embeddedFontFamily, `url(${file})`, {weight: String(weight)});
      document.fonts.add(await face.load());
    }));
  }

  function place(element, control) {
    element.style.left = `${control.left}px`;
    element.style.top = `${control.top}px`;
    element.style.width = `${control.width}px`;
    element.style.height = `${control.height}px`;
    if (!control.visible) element.hidden = true;
    elements.set(control.name, element);
  }

  function makeLabel(layout, control) {
    const label = document.createElement('div');
    label.className = `label ${control.alignment}`;
    label.dataset.name = control.name;
    place(label, control);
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
    button.dataset.name = control.name;
    button.textContent = control.text;
    place(button, control);
    if (!control.tabStop) button.tabIndex = -1;
    button.addEventListener('click', () => {
      if (!running) return;
      module._vintello_restart(performance.now());
      showStageChanges();
    });
    // 按钮1 is not the default button, and Enter does not press it.
    button.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') event.preventDefault();
    });
    return button;
  }

  // Presses the stage pixel under the pointer. The stage may be shown scaled: a position is cut
  // to its pixel, never rounded, as the desktop does.
  function pressStage(stage, event, secondOfDouble) {
    const box = stage.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * stage.width / box.width);
    const y = Math.floor((event.clientY - box.top) * stage.height / box.height);
    module._vintello_press(x, y, secondOfDouble ? 1 : 0, performance.now());
    showStageChanges();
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

  // The canvas's fallback content is what screen readers find on it: a grid of the board's 36
  // tiles in rows, named as the game names them, with the current tile as its active descendant.
  function makeGrid(stage) {
    const {name, description, rows, columns} = layout.board;
    stage.setAttribute('role', 'grid');
    stage.setAttribute('aria-label', name);
    stage.setAttribute('aria-description', description);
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
      stage.append(line);
    }
  }

  function keyModifiers(event) {
    return (event.ctrlKey ? CONTROL : 0) | (event.shiftKey ? SHIFT : 0) |
        (event.altKey ? ALT : 0) | (event.metaKey ? META : 0);
  }

  // The board's keys go to the game, which says which keys they are; the browser keeps the rest
  // (Tab, Esc, the page keys), and acts on none of the board's, so Space and the arrows never
  // scroll the page.
  function listenToKeys(stage) {
    stage.addEventListener('keydown', (event) => {
      if (!running) return;
      const played = module.ccall('vintello_key_down', 'number',
                                  ['string', 'number', 'number', 'number'],
                                  [event.key, keyModifiers(event), event.repeat ? 1 : 0,
                                   performance.now()]);
      if (played === 0) return;
      event.preventDefault();
      showStageChanges();
    });
    stage.addEventListener('keyup', (event) => {
      if (running) module.ccall('vintello_key_up', null, ['string'], [event.key]);
    });
    // Focus that comes from a press shows no ring: the press itself hides it.
    stage.addEventListener('focus', () => {
      if (running && stage.matches(':focus-visible')) module._vintello_focus_from_keyboard();
      showRing();
    });
    stage.addEventListener('blur', () => {
      if (running) module._vintello_focus_lost();
      describeTile(tiles[cursor.cell - 1]);
      showRing();
    });
  }

  function makeStage(control) {
    const stage = document.createElement('canvas');
    stage.dataset.name = control.name;
    stage.width = control.width;
    stage.height = control.height;
    place(stage, control);
    if (control.tabStop) stage.tabIndex = 0;
    makeGrid(stage);
    listenToKeys(stage);
    // A screen reader's click on a cell of the grid comes to the cell, which lies nowhere on the
    // screen: it presses that tile, and none of its mouse events is a press on the picture.
    stage.addEventListener('click', (event) => {
      const cell = tiles.indexOf(event.target) + 1;
      if (cell === 0 || !running) return;
      module._vintello_press_tile(cell, performance.now());
      showStageChanges();
    });
    stage.addEventListener('mousedown', (event) => {
      if (event.button !== 0 || event.target !== stage || !running) return;
      // detail counts the presses of a multiple click: every second one is a double-click's.
      pressStage(stage, event, event.detail >= 2 && event.detail % 2 === 0);
    });
    // A finger or pen presses as it touches, without waiting to tell a tap from a gesture.
    // Cancelling the touch keeps the browser from copying it as mouse events, which would press
    // a second time.
    stage.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'mouse' || event.button !== 0 || event.target !== stage) return;
      event.preventDefault();
      if (running) pressStage(stage, event, secondTap(event));
    });
    // The desktop stage has no menu of its own.
    stage.addEventListener('contextmenu', (event) => event.preventDefault());
    return stage;
  }

  // The focus ring: the description's lines inside the current tile's picture, drawn as vectors
  // over the canvas at the canvas's own scale, so that it follows the tile however the window is
  // scaled and stays sharp at any density. Screen readers have the active descendant instead.
  function makeRing(stage) {
    const svg = 'http://www.w3.org/2000/svg';
    const overlay = document.createElementNS(svg, 'svg');
    overlay.id = 'ring';
    overlay.setAttribute('aria-hidden', 'true');
    overlay.setAttribute('viewBox', `0 0 ${stage.width} ${stage.height}`);
    overlay.setAttribute('width', String(stage.width));
    overlay.setAttribute('height', String(stage.height));
    overlay.setAttribute('shape-rendering', 'crispEdges');
    for (const colour of layout.focusRing.lines) {
      const band = document.createElementNS(svg, 'path');
      band.setAttribute('fill', colour);
      band.setAttribute('fill-rule', 'evenodd');
      overlay.append(band);
    }
    overlay.style.display = 'none';
    return overlay;
  }

  // The rectangle `inset` stage pixels inside `box` less the one `inset + width` inside it, as a
  // path: one line of the ring.
  function bandPath(box, inset, width) {
    const rect = (d) => `M${box.left + d},${box.top + d}h${box.width - 2 * d}` +
        `v${box.height - 2 * d}h${-(box.width - 2 * d)}z`;
    return rect(inset) + rect(inset + width);
  }

  // Shown while the game shows the cursor and the board has the keyboard focus.
  function showRing() {
    if (!ring) return;
    const visible = running && cursor.shown && cursor.box !== null && cursor.box.width > 0 &&
        document.activeElement === canvas;
    ring.style.display = visible ? '' : 'none';
    if (!visible) return;
    // From the outside in. Scaled down, each line keeps at least its described width in CSS
    // pixels, as thick to the eye as on the desktop.
    const scale = Math.min(1, canvas.getBoundingClientRect().width / canvas.width);
    const width = layout.focusRing.lineWidth / scale;
    Array.from(ring.children).forEach((line, i) => {
      line.setAttribute('d', bandPath(cursor.box, i * width, width));
    });
  }

  function buildWindow() {
    document.title = layout.caption;
    const win = document.createElement('div');
    win.id = 'window';
    // The window's own texts are Chinese whatever the page's language.
    win.lang = 'zh-Hans';
    win.setAttribute('role', 'main');
    win.setAttribute('aria-label', layout.caption);
    // In creation order, so that a later control lies above an earlier one, as on the desktop.
    for (const control of layout.controls) {
      if (control.kind === 'label') win.append(makeLabel(layout, control));
      else if (control.kind === 'button') win.append(makeButton(control));
      else if (control.kind === 'stage') win.append(canvas = makeStage(control));
      // The droplet template is never shown.
    }
    win.append(ring = makeRing(canvas));
    // Screen readers read the controls as the eye does, top to bottom: each caption just before
    // the number it names, not in the order of creation.
    const reading = layout.controls.filter((c) => elements.has(c.name))
                        .sort((a, b) => a.top - b.top || a.left - b.left);
    win.setAttribute('aria-owns', reading.map((c) => idOf(elements.get(c.name))).join(' '));
    spoken = document.createElement('div');
    spoken.id = 'spoken';
    spoken.setAttribute('aria-live', 'polite');
    const fitted = document.createElement('div');
    fitted.id = 'fit';
    fitted.append(win);
    document.body.replaceChildren(fitted, spoken);
    fitWindow();
    window.addEventListener('resize', fitWindow);
    return win;
  }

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

  // How the window is shown on a screen of the given size. With room for the window, exactly as
  // the desktop program shows it. Otherwise scaled down, never up, to the largest size at which
  // it fits: as described, without the margin that the desktop's frame leaves below and right of
  // the controls, or folded, whichever shows the stage larger.
  function arrangementFor(screenWidth, screenHeight) {
    if (screenWidth >= layout.outerWidth && screenHeight >= layout.outerHeight) {
      return {width: layout.outerWidth, height: layout.outerHeight, scale: 1, places: new Map()};
    }
    const shown = layout.controls.filter((c) => c.visible);
    const box = extent(shown);
    let best = null;
    for (const arrangement of [{width: box.right, height: box.bottom, places: new Map()},
                               foldedArrangement(shown)]) {
      const scale = Math.min(1, screenWidth / arrangement.width,
                             screenHeight / arrangement.height);
      if (!best || scale > best.scale) best = {...arrangement, scale};
    }
    return best;
  }

  // The element's id, given one from its control's name if it has none.
  function idOf(element) {
    if (!element.id) element.id = `control-${element.dataset.name}`;
    return element.id;
  }

  function fitWindow() {
    const win = document.getElementById('window');
    const fitted = document.getElementById('fit');
    if (!win || !fitted) return;  // closed, or the game could not start
    const root = document.documentElement;
    const {width, height, scale, places} = arrangementFor(root.clientWidth, root.clientHeight);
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
    canvas.classList.toggle('magnified', scale * window.devicePixelRatio >= 1);
    // The ring lies exactly over the canvas, in the canvas's own pixels.
    for (const property of ['left', 'top', 'transform']) ring.style[property] = canvas.style[property];
    showRing();
  }

  // The face colour that the page's platform gives the window, as 0xRRGGBB for the stage.
  function faceColour(win) {
    const parts = getComputedStyle(win).backgroundColor.match(/\d+/g).map(Number);
    return ((parts[0] << 16) | (parts[1] << 8) | parts[2]) >>> 0;
  }

  function showCaption(name, text) {
    const label = labels.get(name);
    if (label) label.textContent = text;
  }

  function nameTile(cell, name) {
    const tile = tiles[cell - 1];
    if (tile) tile.textContent = name;
  }

  // Readers say the current tile's description after its name. The board's description, how its
  // keys play, is that of the current tile until the keys move on from it, so that it is said once
  // on the way onto the board, and not again with every tile the arrows reach. It is put on the
  // tile while the board does not have the focus: a description that changes under the focus is
  // said once more.
  let describedTile = null;
  function describeTile(tile) {
    if (describedTile) describedTile.removeAttribute('aria-description');
    describedTile = tile || null;
    if (describedTile) describedTile.setAttribute('aria-description', layout.board.description);
  }

  // `box` is the tile's place on the stage: {left, top, width, height}.
  function showCursor(cell, shown, box) {
    cursor = {cell, shown, box};
    const current = tiles[cell - 1];
    if (current) canvas.setAttribute('aria-activedescendant', current.id);
    if (document.activeElement !== canvas) describeTile(current);
    else if (current !== describedTile) describeTile(null);
    showRing();
  }

  // Each sentence is a new node in the live region, so that a sentence said twice in a row is
  // still said twice.
  function announce(text) {
    if (!spoken) return;
    const sentence = document.createElement('p');
    sentence.textContent = text;
    spoken.replaceChildren(sentence);
  }

  function drawChangedAreas() {
    const count = module._vintello_take_changed_areas();
    if (count === 0) return;
    const width = module._vintello_canvas_width();
    const height = module._vintello_canvas_height();
    // Views are made afresh each time: memory growth replaces the buffer under old ones.
    const bytes = new Uint8ClampedArray(module.HEAPU8.buffer, module._vintello_canvas_bytes(),
                                        width * height * 4);
    const image = new ImageData(bytes, width, height);
    const areas = new Int32Array(module.HEAP32.buffer, module._vintello_changed_areas(),
                                 count * 4);
    for (let i = 0; i < count; ++i) {
      const [left, top, w, h] = areas.subarray(i * 4, i * 4 + 4);
      if (w > 0 && h > 0) context.putImageData(image, 0, 0, left, top, w, h);
    }
  }

  function frame(now) {
    frameRequested = false;
    if (!running) return;
    module._vintello_tick(now);
    drawChangedAreas();
    if (framesNeeded) requestFrame();
  }

  function requestFrame() {
    if (frameRequested) return;
    frameRequested = true;
    requestAnimationFrame(frame);
  }

  // The game says whether it needs frames whenever that changes, from within the call that
  // changed it: a press that throws droplets asks for the first frame.
  function keepTicking(needed) {
    framesNeeded = needed;
    if (needed) requestFrame();
  }

  // After anything acted on the stage: draw what changed.
  function showStageChanges() {
    drawChangedAreas();
  }

  // A page cannot close itself: the window goes and a line says that the game has ended.
  function close() {
    if (!running) return;
    running = false;
    module._vintello_close();
    const note = document.createElement('p');
    note.id = 'closed';
    note.textContent = say('closed');
    document.body.replaceChildren(note);
  }

  // After the first visit the page starts without a network: the service worker keeps this
  // build's files. A page opened from a file has none, and plays as well without.
  function keepForOffline() {
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('service-worker.js').catch(() => {});
    }
  }

  // Instantiates the program that the page's head began to fetch and compile as it arrived; when
  // that failed (a server that does not call it application/wasm, say), fetches it afresh.
  // Resolves to the instance and its module.
  async function instantiateProgram(imports) {
    const compiled = await (window.vintelloCompiling || null);
    if (compiled) {
      return {instance: await WebAssembly.instantiate(compiled, imports), module: compiled};
    }
    const response = await fetch('vintello.wasm');
    return WebAssembly.instantiate(await response.arrayBuffer(), imports);
  }

  // The program's module, its instance made by instantiateProgram; rejects when that fails.
  function createModule() {
    return new Promise((resolve, reject) => {
      createVintello({
        showCaption, keepTicking, nameTile, showCursor, announce,
        instantiateWasm(imports, receive) {
          instantiateProgram(imports).then(({instance, module}) => receive(instance, module),
                                           reject);
          return {};  // the exports come later, through receive
        },
      }).then(resolve, reject);
    });
  }

  async function start() {
    document.documentElement.lang = LANGUAGE.tag;
    if (typeof createVintello !== 'function') {
      problem(say('notLoaded'));
      return;
    }
    module = await createModule();
    // Marks of the start's stages, for measuring where its time goes (bench/run-web).
    performance.mark('vintello-program-ready');
    layout = JSON.parse(module.UTF8ToString(module._vintello_layout_json()));
    await loadEmbeddedFaces(layout).catch(() => {});
    const win = buildWindow();
    performance.mark('vintello-window-built');
    context = canvas.getContext('2d', {alpha: false});
    if (module._vintello_start(faceColour(win), performance.now()) !== 0) {
      problem(say('notStarted'));
      return;
    }
    performance.mark('vintello-game-started');
    running = true;
    document.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && !event.ctrlKey && !event.shiftKey && !event.altKey) close();
    });
    showStageChanges();
    // When the first board is drawn, for measuring how long the page takes to start.
    performance.mark('vintello-board-drawn');
    keepForOffline();
    // Read-only hooks for the page's tests.
    window.vintello = Object.freeze({
      ready: true,
      closed: () => !running,
      objectCount: () => (running ? module._vintello_object_count() : -1),
      cell: (index) => (running ? module._vintello_cell(index) : -1),
      water: () => (running ? module._vintello_water() : -1),
      level: () => (running ? module._vintello_level() : -1),
      cursorCell: () => (running ? module._vintello_cursor_cell() : -1),
    });
  }

  start().catch((error) => problem(`${say('notStarted')} ${error}`));
})();
