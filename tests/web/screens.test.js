// SPDX-License-Identifier: MIT
// The page on a phone held upright and sideways, a small phone, a tablet and a desktop window, and
// on screens between a phone and the desktop window, in each engine's emulation of each screen
// where it has one (Chromium's alone emulates touch, offline and installing): the
// whole game on screen, scaled down but never up, a tap as a press, the double-tap rule,
// installing, starting with no network after a first visit, and a new build replacing the files
// kept for that.
'use strict';

const {test} = require('node:test');
const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {devices} = require('playwright-core');
const {
  repo, siteDir, ENGINES, cannot, startServer, launchBrowser, openGame, board, tileMiddle, tilePixels,
  cells,
} = require('./browser.js');

const STAGE = '[data-name="动画框1"]';
// Generous: a test that waits for something that never comes fails instead of hanging.
const TIMEOUT = {timeout: 180000};
const SHOWN_CONTROLS = ['动画框1', '按钮1', '标签1', '标签2', '标签3', '标签4', '标签5'];

// A device's screen as playwright describes it, without its browser's name: this is Chromium.
function screenOf(device) {
  const {viewport, deviceScaleFactor, isMobile, hasTouch} = devices[device];
  return {viewport, deviceScaleFactor, isMobile, hasTouch};
}

// asDesktop: room enough for the window, which must then look exactly as the desktop program's.
const SCREENS = [
  {name: 'a phone held upright', screen: screenOf('Galaxy S8')},  // 360 x 740, 3 device px
  {name: 'a phone held sideways', screen: screenOf('Galaxy S8 landscape')},
  {name: 'a small phone', screen: screenOf('iPhone SE')},  // 320 x 568, 2 device px
  {name: 'a small phone held sideways', screen: screenOf('iPhone SE landscape')},
  {name: 'a tablet', screen: screenOf('iPad Mini'), asDesktop: true},  // 768 x 1024
  {
    name: 'a desktop window',
    screen: {viewport: {width: 800, height: 600}, deviceScaleFactor: 1, hasTouch: false},
    asDesktop: true,
  },
];

// Screens between the phones above and the desktop window: narrower than the window, or not, with
// room to spare for the board at 1:1.
const SCREENS_BETWEEN = [
  {
    name: 'a 390 x 844 phone',
    screen: {viewport: {width: 390, height: 844}, deviceScaleFactor: 3, isMobile: true,
             hasTouch: true},
  },
  {
    name: 'a 412 x 915 phone',
    screen: {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625, isMobile: true,
             hasTouch: true},
  },
  {
    name: 'a 600 x 960 tablet',
    screen: {viewport: {width: 600, height: 960}, deviceScaleFactor: 2, isMobile: true,
             hasTouch: true},
    asDesktop: true,
  },
];

// Why `engine` cannot show `screen`, or false when it can. Without touch emulation a phone's screen
// is still shown, at its size and density, and pressed with the mouse.
function cannotShow(engine, screen) {
  if ((screen.deviceScaleFactor || 1) !== 1) return cannot(engine, 'screen');
  return false;
}

// The screen as `engine` can emulate it: without touch or a mobile browser where it has neither.
function screenIn(engine, screen) {
  if (engine === 'chromium') return screen;
  return {viewport: screen.viewport, deviceScaleFactor: screen.deviceScaleFactor, hasTouch: false};
}

// Where stage position (x, y) is on the screen, in CSS pixels.
async function screenPoint(page, x, y) {
  return page.$eval(STAGE, (canvas, [stageX, stageY]) => {
    const box = canvas.getBoundingClientRect();
    return {
      x: box.left + stageX * box.width / canvas.width,
      y: box.top + stageY * box.height / canvas.height,
    };
  }, [x, y]);
}

// Stage x positions just before and just after the stage's column `edge`. Chromium's input takes
// fractions of a CSS pixel: half a stage pixel either side, so that a page that rounds rather than
// cuts is caught. The others' drivers move the pointer in whole CSS pixels, which on a window
// scaled down are wider than a stage pixel: the CSS pixels on either side of the edge.
async function edgeSides(page, engine, edge) {
  if (engine === 'chromium') return [edge - 0.5, edge + 0.5];
  const {left, scale} = await page.$eval(STAGE, (canvas) => {
    const box = canvas.getBoundingClientRect();
    return {left: box.left, scale: box.width / canvas.width};
  });
  const at = Math.ceil(left + edge * scale);
  return [(at - 1 + 0.5 - left) / scale, (at + 0.5 - left) / scale];
}

// Input as the screen's user gives it: on a touch screen a finger's tap, stamped `at` seconds
// (the input's own time, which the page's double-tap rule reads, so that no test waits on the
// clock); elsewhere the mouse.
function inputFor(page, context, screen) {
  let cdp = null;
  const touch = async (point, at) => {
    cdp = cdp || await context.newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent',
                   {type: 'touchStart', touchPoints: [point], timestamp: at});
    await cdp.send('Input.dispatchTouchEvent',
                   {type: 'touchEnd', touchPoints: [], timestamp: at + 0.05});
  };
  return {
    async press(x, y, at) {
      const point = await screenPoint(page, x, y);
      if (screen.hasTouch) await touch(point, at);
      else await page.mouse.click(point.x, point.y);
    },
    async pressTwice(x, y, at) {
      const point = await screenPoint(page, x, y);
      if (!screen.hasTouch) return page.mouse.dblclick(point.x, point.y);
      await touch(point, at);
      await touch(point, at + 0.1);
    },
  };
}

const water = (page) => page.evaluate(() => vintello.water());

async function assertWholeGameOnScreen(page, {name, screen, asDesktop}) {
  const seen = await page.evaluate(() => {
    const root = document.documentElement;
    const box = (element) => element.getBoundingClientRect().toJSON();
    return {
      width: root.clientWidth,
      height: root.clientHeight,
      scrollWidth: root.scrollWidth,
      scrollHeight: root.scrollHeight,
      zoom: visualViewport.scale,
      window: box(document.getElementById('window')),
      controls: Array.from(document.querySelectorAll('#window > [data-name]:not([hidden])'),
                           (element) => ({
                             name: element.dataset.name,
                             box: box(element),
                             // Its own size, before any scaling.
                             width: element.offsetWidth,
                             height: element.offsetHeight,
                           })),
    };
  });
  assert.deepEqual([seen.width, seen.height], [screen.viewport.width, screen.viewport.height]);
  assert.ok(seen.scrollWidth <= seen.width && seen.scrollHeight <= seen.height,
            `${name}: the page scrolls to ${seen.scrollWidth} x ${seen.scrollHeight}`);
  assert.equal(seen.zoom, 1, `${name}: the page is zoomed`);
  assert.deepEqual(seen.controls.map((c) => c.name).sort(), SHOWN_CONTROLS);
  const within = 0.01;  // of a CSS pixel: positions are fractional when scaled
  for (const {name: control, box} of seen.controls) {
    assert.ok(box.left >= -within && box.top >= -within && box.right <= seen.width + within &&
              box.bottom <= seen.height + within,
              `${name}: ${control} at ${JSON.stringify(box)} is not wholly on screen`);
  }
  // Scaled down to fit, never up.
  for (const {name: control, box, width, height} of seen.controls) {
    assert.ok(box.width <= width + within && box.height <= height + within,
              `${name}: ${control} is shown at ${box.width} x ${box.height}, larger than its ` +
              `${width} x ${height}`);
  }
  const stage = seen.controls.find((c) => c.name === '动画框1').box;
  for (const {name: control, box} of seen.controls) {
    if (control === '动画框1') continue;
    const overlaps = box.left < stage.right - within && stage.left < box.right - within &&
        box.top < stage.bottom - within && stage.top < box.bottom - within;
    assert.ok(!overlaps, `${name}: ${control} covers part of the board`);
  }
  // Tiles stand a pitch apart in stage pixels.
  const tile = stage.width * board.pitch / board.stage.width;
  assert.ok(tile >= 44, `${name}: tiles are ${tile.toFixed(1)} px apart, less than a finger`);
  if (asDesktop) {
    assert.deepEqual([seen.window.width, seen.window.height, stage.width, stage.height],
                     [546, 438, 362, 362], `${name}: the window is not shown at 1:1`);
  } else {
    const shortSide = Math.min(seen.width, seen.height);
    assert.ok(stage.width >= 0.8 * shortSide,
              `${name}: the board is ${stage.width} px on a ${shortSide} px side`);
  }
}

// Resolves once the page's service worker has taken over the files, from when on a reload needs
// no network; fails when the page has none within a minute.
async function serviceWorkerActive(page) {
  assert.equal(await page.evaluate(async () => {
    const none = new Promise((done) => setTimeout(done, 60000, 'no service worker'));
    const active = navigator.serviceWorker.ready.then(async ({active: worker}) => {
      while (worker.state !== 'activated') {
        await new Promise((done) => worker.addEventListener('statechange', done, {once: true}));
      }
      return worker.state;
    });
    return Promise.race([active, none]);
  }), 'activated');
}

for (const engine of ENGINES) {
for (const {name, screen: described, asDesktop} of SCREENS) {
  const screen = screenIn(engine, described);
  const device = {name, screen, asDesktop};
  const touchless = described.hasTouch && !screen.hasTouch;
  test(`${engine}: ${device.name}: the whole game on screen; a tap or click is one press on the ` +
       'pixel under it, a double one press; installable; starts again with no network',
       {...TIMEOUT, skip: cannotShow(engine, described)}, async (t) => {
    const server = await startServer();
    const browser = await launchBrowser(device.screen, {engine});
    try {
      if (touchless) t.diagnostic(`pressed with the mouse: ${cannot(engine, 'touch')}`);
      // Every draw 1: a board of size-1 drops.
      const {page, errors} = await openGame(browser.context, server.url, '1');
      await assertWholeGameOnScreen(page, device);
      const input = inputFor(page, browser.context, device.screen);
      const start = Date.now() / 1000;

      // A press hits the stage pixel under it, cut and not rounded: in the second row the left
      // tile covers x = 1 to 61 and the next, which lies on top, starts at x = 61.
      const tile7 = await tilePixels(page, 7);
      const tile8 = await tilePixels(page, 8);
      const [beforeEdge, afterEdge] = await edgeSides(page, engine, 61);
      await input.press(beforeEdge, 90, start);
      assert.equal(await water(page), 9);
      assert.deepEqual((await cells(page)).slice(6, 8), [2, 1]);
      assert.notDeepEqual(await tilePixels(page, 7), tile7);
      assert.deepEqual(await tilePixels(page, 8), tile8);
      await input.press(afterEdge, 90, start + 1);
      assert.equal(await water(page), 8);
      assert.deepEqual((await cells(page)).slice(6, 8), [2, 2]);

      // The second press of a double tap or double-click is no press, and nothing zooms.
      await input.pressTwice(90, 210, start + 2);
      assert.equal(await water(page), 7);
      assert.equal((await cells(page))[20 - 1], 2);
      assert.equal(await page.evaluate(() => visualViewport.scale), 1);
      assert.deepEqual(errors, []);

      await t.test('installable', {skip: cannot(engine, 'install')}, async () => {
        // A manifest with the game's name and icons, and a service worker.
        const cdp = await browser.context.newCDPSession(page);
        assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors,
                         []);
      });
      await t.test('starts again with no network', {skip: cannot(engine, 'offline')}, async () => {
      // No network at all: the server is gone and the browser is offline.
      await serviceWorkerActive(page);
      await server.stop();
      await browser.context.setOffline(true);
      await page.reload();
      await page.waitForFunction(() => window.vintello && window.vintello.ready);
      assert.equal(await page.evaluate(() => vintello.objectCount()), board.cellCount);
      assert.equal(await water(page), 10);
      await assertWholeGameOnScreen(page, device);
      await input.press(150, 210, start + 4);
      assert.equal(await water(page), 9);
      // The app's icons are not kept for offline (only installing the page needs them), and the
      // browser may ask for them again for its install check: that load alone may fail.
      assert.deepEqual(errors.filter((error) => !/\/icon-\d+\.png\)$/.test(error)), []);
      });
    } finally {
      await browser.close();
      await server.stop();
    }
  });
}
}

for (const engine of ENGINES) {
test(`${engine}: screens between a phone and the desktop window show the whole game, scaled ` +
     'down to fit but never up, and a tap presses the tile under it',
     {...TIMEOUT, skip: cannotShow(engine, SCREENS_BETWEEN[0].screen)}, async (t) => {
  const server = await startServer();
  if (engine !== 'chromium') t.diagnostic(`pressed with the mouse: ${cannot(engine, 'touch')}`);
  try {
    for (const {name, screen: described, asDesktop} of SCREENS_BETWEEN) {
      const device = {name, screen: screenIn(engine, described), asDesktop};
      const browser = await launchBrowser(device.screen, {engine});
      try {
        // Every draw 1: a board of size-1 drops.
        const {page, errors} = await openGame(browser.context, server.url, '1');
        await assertWholeGameOnScreen(page, device);
        const {x, y} = tileMiddle(20);
        await inputFor(page, browser.context, device.screen).press(x, y, Date.now() / 1000);
        assert.equal(await water(page), 9, device.name);
        assert.equal((await cells(page))[20 - 1], 2, device.name);
        assert.deepEqual(errors, [], device.name);
      } finally {
        await browser.close();
      }
    }
  } finally {
    await server.stop();
  }
});
}

for (const engine of ENGINES.filter((e) => e !== 'chromium')) {
  test(`${engine}: a phone's taps follow the desktop's double-click rule`,
       {skip: cannot(engine, 'touch')}, () => {});
  test(`${engine}: a new build replaces the files kept for starting offline`,
       {skip: cannot(engine, 'offline')}, () => {});
}

// Chromium's alone: touch, offline and the service worker's cache.
const inChromium = {...TIMEOUT, skip: ENGINES.includes('chromium') ? false : 'Chromium is not tested'};

test('chromium: a phone\'s taps follow the desktop\'s double-click rule, by time and distance', inChromium, async () => {
  const server = await startServer();
  const device = SCREENS[0];
  const browser = await launchBrowser(device.screen);
  try {
    const {page} = await openGame(browser.context, server.url, '1');
    const input = inputFor(page, browser.context, device.screen);
    // Each case taps its own tile of size-1 drops: [stage x offset, seconds] from the first tap.
    const cases = [
      {what: 'two taps 0.1 s apart on one spot', tile: 1, taps: [[0, 0], [0, 0.1]], presses: 1},
      {what: 'two taps 0.45 s apart', tile: 2, taps: [[0, 0], [0, 0.45]], presses: 2},
      {what: 'two taps 0.1 s and 20 px apart', tile: 3, taps: [[-10, 0], [10, 0.1]], presses: 2},
      {what: 'three quick taps', tile: 4, taps: [[0, 0], [0, 0.1], [0, 0.2]], presses: 2},
    ];
    let at = Date.now() / 1000;
    let left = 10;
    for (const {what, tile, taps, presses} of cases) {
      const {x, y} = tileMiddle(tile);
      for (const [dx, seconds] of taps) await input.press(x + dx, y, at + seconds);
      at += 10;
      left -= presses;
      assert.equal((await cells(page))[tile - 1], 1 + presses, what);
      assert.equal(await water(page), left, what);
    }
    // What keeps a phone's browser from zooming on a double tap, since this Chromium never does.
    assert.deepEqual(await page.evaluate(() => [
      getComputedStyle(document.documentElement).touchAction,
      getComputedStyle(document.querySelector('[data-name="动画框1"]')).touchAction,
    ]), ['manipulation', 'none']);
  } finally {
    await browser.close();
    await server.stop();
  }
});

// The name of the cache that a site's service worker keeps its files in.
function cacheNameIn(site) {
  const worker = fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8');
  return /const CACHE = '([^']+)'/.exec(worker)[1];
}

test('chromium: a new build replaces the files kept for starting offline', inChromium, async () => {
  // A copy of the test site, to build anew in place.
  const site = fs.mkdtempSync(path.join(os.tmpdir(), 'vintello-site-'));
  fs.cpSync(siteDir, site, {recursive: true});
  const server = await startServer(site);
  const browser = await launchBrowser(SCREENS[0].screen);
  const kept = (page) => page.evaluate(async () => Promise.all((await caches.keys()).map(
      async (name) => ({
        name,
        files: (await (await caches.open(name)).keys())
            .map((request) => new URL(request.url).pathname.slice(1)).sort(),
      }))));
  try {
    let {page} = await openGame(browser.context, server.url, '1');
    await serviceWorkerActive(page);
    // All the page loads to start: every file of the site but the worker and the app's icons,
    // which only installing fetches.
    const files = fs.readdirSync(site)
                      .filter((name) => name !== 'service-worker.js' && !/^icon-/.test(name))
                      .sort();
    const oldCache = cacheNameIn(site);
    assert.deepEqual(await kept(page), [{name: oldCache, files}]);

    // A new build changes a file and writes the worker again, as the web build does. The server
    // tells a change by the file's time in whole seconds, so the change is dated well after.
    fs.appendFileSync(path.join(site, 'start.js'), '\n// rebuilt\n');
    const later = new Date(Date.now() + 10000);
    fs.utimesSync(path.join(site, 'start.js'), later, later);
    const write = spawnSync('cmake', [
      `-DSITE_DIR=${site}`, `-DFILES=${files.join(';')}`,
      `-DTEMPLATE=${path.join(repo, 'web', 'service-worker.js.in')}`,
      '-P', path.join(repo, 'web', 'write_service_worker.cmake'),
    ], {encoding: 'utf8'});
    assert.equal(write.status, 0, write.stderr);
    const newCache = cacheNameIn(site);
    assert.notEqual(newCache, oldCache);

    // The open page learns of the new build, which waits until no page of the old one is open.
    await page.reload();
    assert.equal(await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing || registration.waiting;
      if (worker && worker.state === 'installing') {
        await new Promise((done) => worker.addEventListener('statechange', done));
      }
      return worker && worker.state;
    }), 'installed');
    assert.deepEqual((await kept(page)).map((cache) => cache.name).sort(),
                     [oldCache, newCache].sort());
    await page.close();

    // The next start uses the new build, and the old build's files are gone, even offline. The
    // new build takes over once no page of the old one is open; a page opened before the browser
    // has let go of the closed one is still the old build's, so it is closed and opened again.
    for (let attempt = 1; ; ++attempt) {
      page = await browser.context.newPage();
      await page.goto(server.url);
      const takenOver = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        for (let wait = 0; wait < 200 && !registration.waiting &&
             registration.active.state !== 'activated'; ++wait) {
          await new Promise((done) => setTimeout(done, 50));
        }
        return !registration.waiting && registration.active.state === 'activated';
      });
      if (takenOver) break;
      assert.ok(attempt < 20, 'the new build never took over');
      await page.close();
    }
    await server.stop();
    await browser.context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.vintello && window.vintello.ready);
    assert.deepEqual(await kept(page), [{name: newCache, files}]);
    assert.match(await page.evaluate(async () => (await fetch('start.js')).text()), /rebuilt/);
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(site, {recursive: true, force: true});
  }
});
