// SPDX-License-Identifier: MIT
// The page played with the keyboard alone, in each engine: Tab to the board, the cursor keys, Space
// and Enter once per stroke, the focus ring drawn over the canvas at the desktop's size and on a
// phone; and, in Chromium, what a screen reader finds in its accessibility tree: the grid of named
// tiles, its active descendant, the numbers, and the polite live region.
'use strict';

const {describe, test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {devices} = require('playwright-core');
const {
  ENGINES, cannot, startServer, launchBrowser, openGame, board, tileMiddle, cells, decodePng,
} = require('./browser.js');

const STAGE = '[data-name="动画框1"]';
const TIMEOUT = {timeout: 180000};
// What the game calls each cell value, in the order of vintello.cell()'s numbers.
const CELL_WORDS = ['空', '水滴 1', '水滴 2', '水滴 3', '水滴 4，满', '已清除'];
// The ring's lines from the outside in, as the window's description gives them to the page: a
// white line between two black ones.
const RING_LINES = [[0, 0, 0], [255, 255, 255], [0, 0, 0]];

let server;

before(async () => {
  server = await startServer();
});

after(async () => {
  if (server) await server.stop();
});

function tileName(cell, value) {
  const row = Math.floor((cell - 1) / board.columns) + 1;
  return `第 ${row} 行第 ${(cell - 1) % board.columns + 1} 列：${CELL_WORDS[value]}`;
}

const game = async (page) => ({
  ...await page.evaluate(() => ({
    cursor: vintello.cursorCell(),
    water: vintello.water(),
    level: vintello.level(),
  })),
  cells: await cells(page),
});

// The rows that a chain changed, rising, as its sentence says them: each run of three or more by
// its ends ("第 1 至 4、6 行").
function rowsPhrase(rows) {
  const runs = [];
  for (let row = 1; row <= board.rows; ++row) {
    if (!rows.has(row)) continue;
    let last = row;
    while (rows.has(last + 1)) ++last;
    if (last - row >= 2) {
      runs.push(`${row} 至 ${last}`);
    } else {
      for (let each = row; each <= last; ++each) runs.push(`${each}`);
    }
    row = last;
  }
  return `第 ${runs.join('、')} 行`;
}

// The board has the keyboard focus: its grid, on the current tile.
const BOARD = '#board';
const onBoard = (page) => page.evaluate(
    (grid) => document.activeElement.closest(grid) !== null, BOARD);
// The id of the element that has the focus.
const focusedId = (page) => page.evaluate(() => document.activeElement.id);

// Tabs forward until the board has the focus, as a player without a mouse gets there.
async function tabToBoard(page) {
  for (let tabs = 0; tabs < 5; ++tabs) {
    await page.keyboard.press('Tab');
    if (await onBoard(page)) return;
  }
  assert.fail('Tab never reached the board');
}

// Waits until no droplet flies: the stage holds the tiles alone.
async function settle(page) {
  await page.waitForFunction((tiles) => vintello.objectCount() === tiles, board.cellCount,
                             {timeout: 60000});
}

// Records every sentence that the live region is given from now on, in window.said: each node
// added to it and each text changed in it, however many come in one go.
async function listenToLiveRegion(page) {
  await page.evaluate(() => {
    window.said = [];
    const region = document.querySelector('[aria-live]');
    new MutationObserver((records) => {
      for (const record of records) {
        if (record.type === 'characterData') said.push(record.target.data);
        for (const node of record.addedNodes) said.push(node.textContent);
      }
    }).observe(region, {childList: true, subtree: true, characterData: true});
  });
}

// The sentences that the live region has been given, once there are `count` of them: each goes
// in a little after the game says it (web/page/reader.js tells why).
async function sentences(page, count) {
  await page.waitForFunction((n) => window.said.length >= n, count);
  return page.evaluate(() => window.said);
}

// Waits until the live region's last sentence is `text`.
async function liveRegionSays(page, text) {
  await page.waitForFunction(
      (t) => document.querySelector('[aria-live]').lastElementChild?.textContent === t, text);
}

for (const engine of ENGINES) {
  describe(engine, () => {
    let browser;
    before(async () => {
      browser = await launchBrowser({}, {engine});
    });
    after(async () => {
      if (browser) await browser.close();
    });

    test('Tab reaches the board; the cursor keys move the current tile and stop at the edges; no ' +
         'other key plays, and the board\'s keys never scroll the page', async () => {
      const {page, errors} = await openGame(browser.context, server.url, '1');
      const start = await game(page);
      // A page long enough to scroll, to see that the board's keys do not scroll it.
      await page.evaluate(() => { document.body.style.height = '3000px'; });
      await tabToBoard(page);
      const cases = [
        {keys: [], cell: 1},
        {keys: ['ArrowLeft', 'ArrowUp'], cell: 1},  // the top left corner holds it
        {keys: ['ArrowRight', 'ArrowDown', 'ArrowDown'], cell: 14},
        {keys: ['End'], cell: 18},
        {keys: ['ArrowRight'], cell: 18},  // no wrapping to the next row
        {keys: ['Home'], cell: 13},
        {keys: ['ArrowLeft'], cell: 13},
        {keys: ['Control+End'], cell: 36},
        {keys: ['ArrowDown', 'ArrowRight'], cell: 36},
        {keys: ['ArrowUp', 'Home'], cell: 25},
        {keys: ['Control+Home'], cell: 1},
        {keys: ['ArrowDown', 'ArrowRight', 'ArrowUp'], cell: 2},
      ];
      const scrolled = () => page.evaluate(() => window.scrollY);
      const scroll = await scrolled();
      const assertUnchanged = async (what, cell, water) => {
        const now = await game(page);
        assert.equal(now.cursor, cell, what);
        assert.equal(await focusedId(page), `tile-${cell}`, what);
        assert.deepEqual([now.water, now.level], [water, start.level], `${what} changed the game`);
        if (water === start.water) assert.deepEqual(now.cells, start.cells, `${what} changed the board`);
      };
      for (const {keys, cell} of cases) {
        for (const key of keys) await page.keyboard.press(key);
        const what = keys.join(' ') || 'Tab';
        await assertUnchanged(what, cell, start.water);
        assert.equal(await scrolled(), scroll, `${what} scrolled the page`);
      }
      for (const key of [' ', 'Enter']) {
        await page.keyboard.press(key);
        assert.equal(await scrolled(), scroll, `${key} scrolled the page`);
      }
      assert.deepEqual((await game(page)).cells.slice(0, 2), [1, 3]);
      // Keys that are not the board's change nothing in the game; the browser may act on them as it
      // does anywhere, and the page still scrolls: the checks above could have failed.
      for (const key of ['PageUp', 'PageDown', 'PageUp', '3', 'a', 'Control+ArrowRight', 'Shift+ArrowDown',
                         'Shift+Space', 'Control+Enter', 'Shift+End']) {
        await page.keyboard.press(key);
        await assertUnchanged(key, 2, start.water - 2);
      }
      await page.waitForFunction((at) => window.scrollY < at, scroll, {timeout: 10000});
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('keys held with Alt or Meta, and with Ctrl but for Ctrl+Home and Ctrl+End, are the ' +
         'browser\'s: the board neither moves nor presses, and the page leaves them to the browser',
         async () => {
      const {page, errors} = await openGame(browser.context, server.url, '1');
      await tabToBoard(page);
      // Tile 8, which every cursor key could move from.
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('ArrowDown');
      const start = await game(page);
      assert.equal(start.cursor, 8);
      // Whether the page kept the browser from acting on each key, as seen after the board's own
      // listener. That the browser then acts (Alt+Left going back in history) cannot be seen here:
      // the drivers' keys reach the page and not the browser's own shortcuts (measured: Alt+Left
      // and Alt+Right moved the history of none of the three engines).
      await page.evaluate(() => {
        window.kept = [];
        addEventListener('keydown', (event) => {
          if (!['Alt', 'Control', 'Meta', 'Shift'].includes(event.key)) {
            kept.push(event.defaultPrevented);
          }
        });
      });
      const cases = [
        'Alt+ArrowLeft', 'Alt+ArrowRight',  // back and forward in history
        'Alt+ArrowUp', 'Alt+ArrowDown', 'Alt+Home', 'Alt+End', 'Alt+Space', 'Alt+Enter', 'Alt+r',
        'Alt+c',
        'Meta+ArrowLeft', 'Meta+ArrowRight', 'Meta+ArrowUp', 'Meta+Home', 'Meta+Space',
        'Meta+Enter', 'Meta+r',
        'Control+ArrowLeft', 'Control+ArrowRight', 'Control+ArrowDown', 'Control+Space',
        'Control+Enter', 'Control+c',
        'Control+Alt+Home', 'Control+Meta+End', 'Control+Shift+Home', 'Alt+Shift+ArrowLeft',
      ];
      for (const key of cases) {
        await page.keyboard.press(key);
        const now = await game(page);
        assert.deepEqual([now.cursor, now.water, now.level], [8, start.water, start.level],
                         `${key} played the board`);
        assert.deepEqual(now.cells, start.cells, `${key} changed the board`);
        assert.deepEqual(await page.evaluate(() => kept.splice(0)), [false],
                         `${key} was kept from the browser`);
      }
      // The board's own keys, by contrast, are kept from it.
      await page.keyboard.press('Control+Home');
      assert.deepEqual([(await game(page)).cursor, await page.evaluate(() => kept.splice(0))],
                       [1, [true]]);
      assert.deepEqual(errors, []);
      await page.close();
    });

    test('R and C, in either case, have the live region read the current tile\'s row and ' +
         'column, B the whole board; with Shift or Ctrl they are the browser\'s', async () => {
      const {page} = await openGame(browser.context, server.url, '1');
      await listenToLiveRegion(page);
      await tabToBoard(page);
      // Tile 8, in row 2 and column 2 of a board of size-1 drops.
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowRight');
      const start = await game(page);
      const line = (place) => `${place}：${Array(board.columns).fill('水滴 1').join('、')}`;
      const [row, column] = [line('第 2 行'), line('第 2 列')];
      const wholeBoard = Array.from({length: board.rows}, (_, i) => line(`第 ${i + 1} 行`)).join('。');
      // Shift+R, Shift+B and Ctrl+C first: had they read anything, it would come first.
      // "R" without Shift is what Caps Lock gives.
      for (const key of ['Shift+R', 'Shift+B', 'Control+c', 'r', 'C', 'R', 'c', 'b']) {
        await page.keyboard.press(key);
      }
      assert.deepEqual(await sentences(page, 5), [row, column, row, column, wholeBoard]);
      assert.deepEqual(await game(page), start, 'R, C or B played the board');
      await page.close();
    });

    test('Space and Enter press the current tile once per stroke: a held key\'s repeats press ' +
         'nothing, a release lets the next stroke press, and leaving the board forgets held keys',
         async () => {
      // Every draw 1: a board of size-1 drops.
      const {page} = await openGame(browser.context, server.url, '1');
      await tabToBoard(page);
      const cell = async (n) => (await game(page)).cells[n - 1];
      const water = async () => (await game(page)).water;

      await page.keyboard.press('ArrowRight');  // tile 2
      await page.evaluate(() => {
        window.repeats = [];
        document.getElementById('board').addEventListener('keydown',
                                                          (event) => repeats.push(event.repeat));
      });
      await page.keyboard.down(' ');
      assert.deepEqual([await cell(2), await water()], [2, 9]);
      for (let i = 0; i < 3; ++i) await page.keyboard.down(' ');
      // Held, as the system repeats it: the page sees repeats.
      assert.deepEqual(await page.evaluate(() => repeats), [false, true, true, true]);
      assert.deepEqual([await cell(2), await water()], [2, 9], 'a held Space pressed again');
      await page.keyboard.up(' ');
      await page.keyboard.press(' ');
      assert.deepEqual([await cell(2), await water()], [3, 8], 'a new stroke of Space');

      // A held cursor key moves on with each repeat.
      for (let i = 0; i < 3; ++i) await page.keyboard.down('ArrowRight');
      await page.keyboard.up('ArrowRight');
      assert.equal((await game(page)).cursor, 5);
      await page.keyboard.press('ArrowDown');  // tile 11
      await page.keyboard.down('Enter');
      for (let i = 0; i < 3; ++i) await page.keyboard.down('Enter');
      assert.deepEqual([await cell(11), await water()], [2, 7], 'a held Enter pressed again');
      await page.keyboard.up('Enter');
      await page.keyboard.press('Enter');
      assert.deepEqual([await cell(11), await water()], [3, 6], 'a new stroke of Enter');

      // Space goes down on the board, the board loses the focus, and Space comes up elsewhere: the
      // board never hears the release, yet its next stroke presses.
      await page.keyboard.down(' ');
      assert.deepEqual([await cell(11), await water()], [4, 5]);
      await page.evaluate(() => document.activeElement.blur());
      await page.keyboard.up(' ');
      await tabToBoard(page);
      await page.keyboard.press(' ');
      assert.equal(await cell(11), 5, 'the stroke after leaving the board did not press');
      await page.close();
    });

    test('Space held: a stroke of Enter presses once and leaves Space held, its later repeats ' +
         'pressing nothing; the board left with Space held, its release elsewhere presses nothing ' +
         'there, and back on the board the next stroke presses', async () => {
      const {page} = await openGame(browser.context, server.url, '1');
      await tabToBoard(page);
      const pressed = async () => {
        const now = await game(page);
        return {cell1: now.cells[0], water: now.water, level: now.level};
      };
      // A repeat that comes without the repeat flag, as keys passed on by a screen reader may.
      const unflaggedSpace = () => page.$eval(STAGE, (stage) => stage.dispatchEvent(
          new KeyboardEvent('keydown', {key: ' ', bubbles: true, cancelable: true})));

      await page.keyboard.down(' ');
      await page.keyboard.press('Enter');
      assert.deepEqual(await pressed(), {cell1: 3, water: 8, level: 1}, 'Space, then Enter');
      await page.keyboard.down(' ');
      await unflaggedSpace();
      assert.deepEqual(await pressed(), {cell1: 3, water: 8, level: 1},
                       'Space, held through a stroke of Enter, pressed again');
      await page.keyboard.up(' ');
      await page.keyboard.press(' ');
      assert.deepEqual(await pressed(), {cell1: 4, water: 7, level: 1}, 'a new stroke of Space');

      // Each way off the board, with Space going down on it and coming up elsewhere: on 按钮1 its
      // release must not restart the game, which the button's own Space would.
      const ways = [
        {way: 'Shift+Tab to 按钮1', leave: () => page.keyboard.press('Shift+Tab')},
        {way: 'a click on a caption', leave: () => page.click('[data-name="标签2"]')},
      ];
      let water = 7;
      for (const {way, leave} of ways) {
        await page.keyboard.press('Control+End');  // tile 36, a size-1 drop: two presses to go
        await page.keyboard.down(' ');
        await leave();
        assert.equal(await onBoard(page), false, `${way} left the focus on the board`);
        await page.keyboard.up(' ');
        assert.deepEqual([(await pressed()).water, (await pressed()).level], [water - 1, 1],
                         `${way}: Space's release elsewhere`);
        await tabToBoard(page);
        await page.keyboard.press(' ');
        assert.equal((await pressed()).water, water - 2, `${way}: the next stroke did not press`);
        await page.keyboard.press('Control+Home');
        water -= 2;
      }
      await page.close();
    });
  });
}

// ---- The focus ring ----

const same = (a, b) => a[0] === b[0] && a[1] === b[1] && a[2] === b[2];

// The screen's pixels over the board (device pixels, as many as the screen has), and how many of
// them a stage pixel spans.
async function boardShot(page) {
  const box = await page.$eval(STAGE, (canvas) => canvas.getBoundingClientRect().toJSON());
  const image = decodePng(await page.screenshot(
      {clip: {x: box.x, y: box.y, width: box.width, height: box.height}}));
  return {image, perStagePixel: image.width / board.stage.width};
}

// The board's pixels that differ between two shots.
function difference(a, b) {
  const points = [];
  for (let y = 0; y < Math.min(a.image.height, b.image.height); ++y) {
    for (let x = 0; x < Math.min(a.image.width, b.image.width); ++x) {
      if (!same(a.image.at(x, y), b.image.at(x, y))) points.push({x, y, colour: a.image.at(x, y)});
    }
  }
  return points;
}

// How many pixels from (x, y) on, stepping by (dx, dy), are `colour`.
function run(image, x, y, dx, dy, colour) {
  let length = 0;
  while (x >= 0 && y >= 0 && x < image.width && y < image.height &&
         same(image.at(x, y), colour)) {
    ++length;
    x += dx;
    y += dy;
  }
  return length;
}

// `shown` is `hidden` with the ring drawn around tile `tile`: every pixel that differs is one of
// the ring's colours (sharp, never blended with the board), they frame that tile, and each line
// on each side is at least 2 CSS pixels (`cssPixel` device pixels) wide.
function assertRingAround(shown, hidden, tile, cssPixel, what) {
  const ring = difference(shown, hidden);
  assert.ok(ring.length > 0, `${what}: no ring`);
  const blended = ring.filter(({colour}) => !RING_LINES.some((line) => same(colour, line)));
  assert.deepEqual(blended.slice(0, 5), [], `${what}: ${blended.length} pixels no line's`);
  const left = Math.min(...ring.map((p) => p.x));
  const right = Math.max(...ring.map((p) => p.x));
  const top = Math.min(...ring.map((p) => p.y));
  const bottom = Math.max(...ring.map((p) => p.y));
  const k = shown.perStagePixel;
  const middle = tileMiddle(tile);
  const centre = {x: (left + right + 1) / 2 / k, y: (top + bottom + 1) / 2 / k};
  // Tiles stand a pitch (60 stage pixels) apart: a few pixels off is still this tile and no other.
  assert.ok(Math.abs(centre.x - middle.x) <= 5 && Math.abs(centre.y - middle.y) <= 5,
            `${what}: the ring's middle is at ${centre.x}, ${centre.y}, tile ${tile}'s at ` +
            `${middle.x}, ${middle.y}`);
  const side = {width: (right - left + 1) / k, height: (bottom - top + 1) / k};
  const near = (length) => Math.abs(length - board.pitch) <= 4;
  assert.ok(near(side.width) && near(side.height),
            `${what}: the ring is ${side.width} x ${side.height} stage pixels, not a tile's size`);
  const y = Math.round(middle.y * k);
  const x = Math.round(middle.x * k);
  for (const [name, from, step] of [
    ['left', [left, y], [1, 0]], ['right', [right, y], [-1, 0]],
    ['top', [x, top], [0, 1]], ['bottom', [x, bottom], [0, -1]],
  ]) {
    let [px, py] = from;
    const widths = RING_LINES.map((colour) => {
      const width = run(shown.image, px, py, step[0], step[1], colour);
      px += step[0] * width;
      py += step[1] * width;
      return width;
    });
    assert.ok(widths.every((width) => width >= 2 * cssPixel),
              `${what}: the ${name} side's lines are ${widths} device pixels wide`);
  }
}

// The canvas's own pixels, as a shot at 1:1 shows them.
async function canvasShot(page) {
  const data = await page.$eval(STAGE, (canvas) =>
    Array.from(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data));
  const {width, height} = board.stage;
  return {
    image: {
      width, height,
      at: (x, y) => data.slice((y * width + x) * 4, (y * width + x) * 4 + 3),
    },
    perStagePixel: 1,
  };
}

const RING_SCREENS = [
  {
    name: 'a desktop window',
    screen: {viewport: {width: 800, height: 600}, deviceScaleFactor: 1, hasTouch: false},
    atOneToOne: true,
  },
  {name: 'a phone held upright', screen: devices['Galaxy S8']},  // 360 x 740, 3 device px
  // The window shrunk to 0.78: the lines must not shrink with it.
  {name: 'a small phone held sideways', screen: devices['iPhone SE landscape']},
];

for (const engine of ENGINES) {
for (const {name, screen, atOneToOne} of RING_SCREENS) {
  const emulated = screen.deviceScaleFactor === 1 || !cannot(engine, 'screen');
  test(`${engine}: ${name}: the ring frames the current tile while the board has the keyboard ` +
       'focus, and a press hides it until the next cursor key',
       {...TIMEOUT, skip: emulated ? false : cannot(engine, 'screen')}, async (t) => {
    const {viewport, deviceScaleFactor, isMobile} = screen;
    const hasTouch = screen.hasTouch && !cannot(engine, 'touch');
    if (screen.hasTouch && !hasTouch) t.diagnostic(`pressed with the mouse: ${cannot(engine, 'touch')}`);
    const own = await launchBrowser({viewport, deviceScaleFactor, isMobile, hasTouch}, {engine});
    try {
      const {page, errors} = await openGame(own.context, server.url, '1');
      const plain = await boardShot(page);
      // With the ring hidden, the canvas is shown exactly as it is.
      if (atOneToOne) assert.deepEqual(difference(plain, await canvasShot(page)), []);

      await tabToBoard(page);
      assertRingAround(await boardShot(page), plain, 1, deviceScaleFactor, 'after Tab');
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('ArrowDown');
      const at8 = await boardShot(page);
      assertRingAround(at8, plain, 8, deviceScaleFactor, 'after → ↓');

      // Away from the board, no ring; back by the keyboard, the ring where it was.
      await page.keyboard.press('Shift+Tab');
      assert.deepEqual(difference(await boardShot(page), plain), [], 'a ring without the focus');
      await page.keyboard.press('Tab');
      assert.deepEqual(difference(await boardShot(page), at8), [], 'back on the board');

      // A press on tile 20 changes that tile alone: no ring is left around tile 8.
      const {x, y} = tileMiddle(20);
      // The stage point on the screen, however the board is scaled.
      const box = await page.$eval(STAGE, (canvas) => canvas.getBoundingClientRect().toJSON());
      const point = {x: box.x + x * box.width / board.stage.width,
                     y: box.y + y * box.height / board.stage.height};
      if (hasTouch) {
        const cdp = await own.context.newCDPSession(page);
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
        await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      } else {
        await page.mouse.click(point.x, point.y);
      }
      assert.equal((await cells(page))[20 - 1], 2);
      const pressed = await boardShot(page);
      const k = pressed.perStagePixel;
      // A scaled board's tile shows a few screen pixels past its cell.
      const reach = board.pitch / 2 + 6;
      const outside20 = difference(pressed, plain).filter((p) =>
        Math.abs(p.x / k - x) > reach || Math.abs(p.y / k - y) > reach);
      assert.deepEqual(outside20.slice(0, 5), [], 'the press left the ring shown');
      if (atOneToOne) assert.deepEqual(difference(pressed, await canvasShot(page)), []);
      await page.keyboard.press('ArrowLeft');
      assertRingAround(await boardShot(page), pressed, 7, deviceScaleFactor, 'after the press, ←');
      assert.deepEqual(errors, []);
      await page.close();

      // At 1:1, the board focused by a press on it shows no ring; the first cursor key does.
      if (hasTouch || !atOneToOne) return;
      const fresh = await openGame(own.context, server.url, '1');
      await fresh.page.click(STAGE, {position: tileMiddle(3)});
      assert.equal(await onBoard(fresh.page), true, 'a press on the board gave it no focus');
      const clicked = await boardShot(fresh.page);
      assert.deepEqual(difference(clicked, await canvasShot(fresh.page)), []);
      await fresh.page.keyboard.press('ArrowUp');
      assertRingAround(await boardShot(fresh.page), clicked, 1, 1, 'after a press and ↑');
      await fresh.page.close();
    } finally {
      await own.close();
    }
  });
}
}

// The ways from the board to another control and back by the keys alone.
const AWAY_AND_BACK = [
  {away: 'Shift+Tab', back: 'Tab'},
  // Tab from the board, the page's last control, leaves the page. In Firefox driven over WebDriver
  // BiDi the focus then goes to the browser's own window, from which the driver's Shift+Tab went to
  // 按钮1, not back to the board (measured); Chromium's and WebKit's come back.
  {away: 'Tab', back: 'Shift+Tab', cannot: {firefox: 'the driver\'s Tab leaves the page for good'}},
];

for (const engine of ENGINES) {
  test(`${engine}: after a press on the board, the keys that bring the focus back show the ring at ` +
       'once, as a cursor key does', TIMEOUT, async (t) => {
    const own = await launchBrowser(RING_SCREENS[0].screen, {engine});
    try {
      const {page, errors} = await openGame(own.context, server.url, '1');
      for (const {away, back, cannot: unable = {}} of AWAY_AND_BACK) {
        if (unable[engine]) {
          t.diagnostic(`${away}, ${back} not tried: ${unable[engine]}`);
          continue;
        }
        await page.click(STAGE, {position: tileMiddle(3)});
        const clicked = await boardShot(page);
        assert.deepEqual(difference(clicked, await canvasShot(page)), [], 'a ring after the press');
        await page.keyboard.press(away);
        assert.equal(await onBoard(page), false, `${away} left the focus on the board`);
        await page.keyboard.press(back);
        assert.equal(await onBoard(page), true, `${back} did not bring the focus back`);
        assertRingAround(await boardShot(page), clicked, 1, 1, `after a press, ${away} and ${back}`);
      }
      assert.deepEqual(errors, []);
      await page.close();
    } finally {
      await own.close();
    }
  });
}

// ---- What screen readers find ----

for (const engine of ENGINES.filter((e) => e !== 'chromium')) {
  test(`${engine}: screen readers find the board as a grid of named tiles and hear the live region`,
       {skip: cannot(engine, 'accessibility')}, () => {});
}
const inChromium = ENGINES.includes('chromium') ? false : 'Chromium is not tested';
let browser;
before(async () => {
  if (!inChromium) browser = await launchBrowser();
});
after(async () => {
  if (browser) await browser.close();
});

// Chromium's own accessibility tree of the page, as a screen reader gets it: the nodes that it
// does not ignore, in reading order, each with its role, name, description, properties, the DOM
// node it stands for and the text of everything under it.
async function accessibilityTree(page) {
  const cdp = await page.context().newCDPSession(page);
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const order = [];
  const visit = (node) => {
    let text = '';
    const entry = node.ignored ? null : {
      role: node.role && node.role.value,
      name: (node.name && node.name.value) || '',
      description: node.description && node.description.value,
      properties: Object.fromEntries((node.properties || []).map(
          ({name, value}) => [name, value.relatedNodes || value.value])),
      domNode: node.backendDOMNodeId,
    };
    if (entry) order.push(entry);
    for (const id of node.childIds || []) {
      const child = byId.get(id);
      if (child) text += visit(child);
    }
    if (entry && entry.role === 'StaticText') text = entry.name;
    if (entry) entry.text = text;
    return text;
  };
  visit(nodes.find((node) => !node.parentId));
  const one = (test, what) => {
    const found = order.filter(test);
    assert.equal(found.length, 1, `${found.length} nodes of ${what}`);
    return found[0];
  };
  return {
    order,
    grid: () => one((node) => node.role === 'grid', 'the grid'),
    cells: () => order.filter((node) => node.role === 'gridcell'),
    // What has the focus in the page, with the text under it.
    focused: () => one((node) => node.properties.focused === true && node.role !== 'RootWebArea',
                       'the focus'),
    liveRegion: () => one((node) => node.properties.live === 'polite', 'the polite live region'),
    // The text read just after `caption`, as a reader reads on: the number it names.
    after(caption) {
      const texts = order.filter((node) => node.role === 'StaticText').map((node) => node.name);
      return texts[texts.indexOf(caption) + 1];
    },
  };
}

test('chromium: screen readers find the board as a grid of 36 tiles named as the game names them, its ' +
     'keys described by the tile current on the way in, the focus on the current tile, the ' +
     'numbers as text after their captions, and a press told politely',
     {skip: inChromium}, async () => {
  const {page} = await openGame(browser.context, server.url, '1');
  let tree = await accessibilityTree(page);
  const grid = tree.grid();
  assert.equal(grid.name, '棋盘');
  // The board's description names the keys that play it.
  assert.match(grid.description, /方向键.*空格键.*回车键/);
  assert.equal(tree.order.filter((node) => node.role === 'row').length, board.rows);
  const values = await cells(page);
  assert.deepEqual(tree.cells().map((cell) => cell.name),
                   values.map((value, i) => tileName(i + 1, value)));
  assert.equal(tree.after('剩余水:'), '10');
  assert.equal(tree.after('关卡:'), '1');

  // The board's description is the current tile's too until the keys move on from it, so that a
  // reader says it once on the way onto the board and not with every move.
  const describedTiles = (tree) => tree.order
      .filter((node) => node.role !== 'grid' && node.description === grid.description)
      .map((node) => node.text);
  assert.deepEqual(describedTiles(tree), [tileName(1, values[0])]);
  await tabToBoard(page);
  tree = await accessibilityTree(page);
  assert.equal(tree.focused().text, tileName(1, 1));
  assert.deepEqual(describedTiles(tree), [tileName(1, 1)]);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowRight');
  tree = await accessibilityTree(page);
  assert.equal(tree.focused().text, tileName(8, 1));
  assert.deepEqual(describedTiles(tree), []);
  // Away and back: the tile now current says it.
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Tab');
  tree = await accessibilityTree(page);
  assert.equal(tree.focused().text, tileName(8, 1));
  assert.deepEqual(describedTiles(tree), [tileName(8, 1)]);

  await page.keyboard.press('Enter');
  await liveRegionSays(page, '水滴 2，剩余水 9');
  tree = await accessibilityTree(page);
  assert.equal(tree.focused().text, tileName(8, 2));
  assert.equal(tree.cells()[8 - 1].name, tileName(8, 2));
  assert.equal(tree.liveRegion().text, '水滴 2，剩余水 9');
  assert.equal(tree.after('剩余水:'), '9');

  // A reader's click on a cell, as Chromium sends it for the reader to the cell, which lets every
  // pointer through to the canvas: a press on that tile alone, once.
  await page.$eval('#tile-9', (cell) => {
    for (const type of ['mousedown', 'mouseup', 'click']) {
      cell.dispatchEvent(new MouseEvent(type, {bubbles: true, button: 0, detail: 1}));
    }
  });
  const clicked = await game(page);
  assert.deepEqual([clicked.cells[9 - 1], clicked.cells[1 - 1], clicked.water], [2, 1, 8]);
  await liveRegionSays(page, '水滴 2，剩余水 8');
  // Each sentence is added after the last, which stays: none is taken away before it was told.
  assert.equal((await accessibilityTree(page)).liveRegion().text,
               '水滴 2，剩余水 9' + '水滴 2，剩余水 8');
  await page.close();
});

test('chromium: the live region says a chain once, when its droplets are gone, and a new level with its ' +
     'number and water; the grid names the new board', {...TIMEOUT, skip: inChromium}, async () => {
  // Every draw 4: full drops almost everywhere, so that presses set off chains.
  const {page} = await openGame(browser.context, server.url, '4');
  await listenToLiveRegion(page);
  await tabToBoard(page);
  // Read while nothing moves: once pressed, the droplets fly and pay water on the page's clock.
  const start = await game(page);
  await page.keyboard.press(' ');
  // Said at once; the flight is told when it is over.
  assert.deepEqual(await sentences(page, 1), [`已清除，剩余水 ${start.water - 1}`]);
  await settle(page);
  const flown = await game(page);
  // Everything the flight changed, in one sentence, as the droplets' bursts and growths add up.
  let bursts = 0;
  let grown = 0;
  const rows = new Set();
  start.cells.forEach((before, i) => {
    const now = flown.cells[i];
    if (i + 1 === start.cursor) return;  // the pressed tile, told by the press
    if (now === 5 && before !== 5) ++bursts;
    if (now !== 5 && now > before) ++grown;
    if (now !== before) rows.add(Math.floor(i / board.columns) + 1);
  });
  assert.ok(bursts > 1, 'no chain');
  const chain = `连锁爆开 ${bursts} 个水滴，${grown} 个水滴长大，在${rowsPhrase(rows)}，` +
                `剩余水 ${flown.water}`;
  assert.deepEqual(await sentences(page, 2), [`已清除，剩余水 ${start.water - 1}`, chain]);
  // The press's outcome and the chain may come a frame apart; both stay for readers to hear.
  assert.equal((await accessibilityTree(page)).liveRegion().text,
               `已清除，剩余水 ${start.water - 1}` + chain);

  // A full drop whose chain clears the board, and the next level starts.
  for (const key of ['Control+End', 'ArrowUp', 'ArrowUp', 'ArrowLeft']) await page.keyboard.press(key);
  const last = await game(page);
  assert.equal(last.cells[23 - 1], 4);
  await page.keyboard.press('Enter');
  await settle(page);
  const next = await game(page);
  assert.equal(next.level, 2);
  const spoken = await sentences(page, 4);
  assert.equal(spoken.length, 4, spoken.join(' / '));
  assert.equal(spoken[2], `已清除，剩余水 ${last.water - 1}`);
  // The water is told once, with the level.
  assert.match(spoken[3], new RegExp(`^连锁爆开 \\d+ 个水滴，在第 [\\d、至 ]+ 行。` +
                                     `第 2 关，剩余水 ${next.water}$`));
  const tree = await accessibilityTree(page);
  assert.equal(tree.liveRegion().text, spoken.join(''));
  assert.deepEqual(tree.cells().map((cell) => cell.name),
                   next.cells.map((value, i) => tileName(i + 1, value)));
  assert.equal(tree.after('关卡:'), '2');
  await page.close();
});
