// SPDX-License-Identifier: MIT
// What the browser tests share: the page served by web/serve on a free port of this machine; the
// three engines that it is tested in, Debian's Chromium (playwright-core), Firefox ESR (puppeteer-
// core over WebDriver BiDi) and WebKitGTK's MiniBrowser (webdriverio through WebKitWebDriver, on a
// private Xvfb), each behind the same small page interface; where the tiles lie on the stage (from
// the window's layout, as the program describes it), reading the board, and reading pictures'
// pixels.
'use strict';

const {spawn, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const {chromium} = require('playwright-core');
const {PNG} = require('pngjs');

const repo = path.resolve(__dirname, '..', '..');
const siteDir = process.env.VINTELLO_SITE_DIR || path.join(repo, 'build', 'web', 'site');

// The board as window_layout.json describes it, which every native build writes at the top of its
// tree: `rows` x `columns` cells, numbered from 1 row by row, `pitch` stage pixels apart, on a
// stage of `stage.width` x `stage.height`.
const layout = JSON.parse(fs.readFileSync(process.env.VINTELLO_WINDOW_LAYOUT ||
                                          path.join(repo, 'build', 'default', 'window_layout.json')));
const board = {
  ...layout.board,
  cellCount: layout.board.rows * layout.board.columns,
  stage: layout.controls.find((control) => control.name === '动画框1'),
};

const chromiumFlags = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
];

// Starts web/serve for the site in `dir` on a port that the system picks; resolves to {url, stop}.
function startServer(dir = siteDir) {
  if (!fs.existsSync(path.join(dir, 'vintello.wasm'))) {
    throw new Error(`no built page in ${dir}: build the web preset first`);
  }
  const server = spawn(path.join(repo, 'web', 'serve'), ['0', dir], {
    env: {...process.env, PYTHONUNBUFFERED: '1'},
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  return new Promise((resolve, reject) => {
    const fail = (why) => {
      server.kill();
      reject(new Error(`web/serve did not start (${why}): ${output}`));
    };
    const timer = setTimeout(() => fail('no address'), 20000);
    const read = (chunk) => {
      output += chunk;
      const port = /Serving HTTP on \S+ port (\d+)/.exec(output);
      if (!port) return;
      clearTimeout(timer);
      const stop = () => new Promise((done) => {
        if (server.exitCode !== null || server.signalCode !== null) return done();
        server.once('exit', () => done());
        server.kill();
      });
      resolve({url: `http://127.0.0.1:${port[1]}/`, stop});
    };
    server.stdout.on('data', read);
    server.stderr.on('data', read);
    server.once('exit', (code) => fail(`exit ${code}`));
  });
}

// The engines, each by the name the tests print; VINTELLO_ENGINES may name fewer
// ("chromium,firefox").
const ENGINES = (process.env.VINTELLO_ENGINES || 'chromium,firefox,webkit').split(',');

const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// What an engine's driver cannot do, by engine: the tests that need it are skipped with this
// reason printed.
const CANNOT = {
  firefox: {
    touch: 'Firefox over WebDriver BiDi has no touch emulation',
    mobile: 'Firefox over WebDriver BiDi has no mobile-browser emulation',
    offline: 'Firefox over WebDriver BiDi cannot take the browser offline',
    install: 'Firefox has no installability check to ask',
    accessibility: 'Firefox\'s accessibility tree is not reachable over WebDriver BiDi',
  },
  webkit: {
    touch: 'WebKitWebDriver has no touch emulation',
    mobile: 'WebKitWebDriver has no mobile-browser emulation',
    screen: 'WebKitWebDriver cannot emulate a device pixel ratio or a screen smaller than ' +
        'MiniBrowser\'s window',
    offline: 'WebKitWebDriver cannot take the browser offline',
    install: 'WebKitGTK has no installability check to ask',
    accessibility: 'WebKit\'s accessibility tree is not reachable through WebKitWebDriver',
  },
};

// Why `engine` cannot do `what`, or false when it can (Chromium does everything the tests need):
// node:test reports a test given `skip: null` as skipped even though it runs.
function cannot(engine, what) {
  return (CANNOT[engine] && CANNOT[engine][what]) || false;
}

// Launches `engine` with a new empty profile, by default as a desktop window of 800 x 600; `screen`
// may emulate another device instead: {viewport, deviceScaleFactor, isMobile, hasTouch}. `locale`
// is the language the browser asks pages in. Resolves to {engine, context, close}, where
// context.newPage() opens a page that answers the subset of playwright's Page the tests use.
async function launchBrowser(screen = {}, {engine = 'chromium', locale = 'zh-CN'} = {}) {
  if (engine === 'firefox') return launchFirefox(screen, locale);
  if (engine === 'webkit') return launchWebKit(screen, locale);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vintello-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    args: chromiumFlags,
    viewport: {width: 800, height: 600},
    deviceScaleFactor: 1,
    locale,
    ...screen,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {engine, context, close};
}

// Playwright's name of a key combination ("Shift+Escape") as its keys, modifiers first.
const keysOf = (combination) => combination === '+' ? ['+'] : combination.split('+');

// A page's click on an element and its mouse, for a client that finds an element's box with
// `boxOf(selector)` and presses with `pointer(x, y, presses)` at a point of the viewport.
function pointing(boxOf, pointer) {
  return {
    async click(selector, {position, clickCount = 1} = {}) {
      const box = await boxOf(selector);
      const at = position || {x: box.width / 2, y: box.height / 2};
      await pointer(box.left + at.x, box.top + at.y, clickCount);
    },
    mouse: {
      click: (x, y) => pointer(x, y, 1),
      dblclick: (x, y) => pointer(x, y, 2),
    },
  };
}

async function launchFirefox(screen, locale) {
  const puppeteer = require('puppeteer-core');
  const viewport = screen.viewport || {width: 800, height: 600};
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: '/usr/bin/firefox-esr',
    headless: true,
    extraPrefsFirefox: {'intl.accept_languages': locale},
    defaultViewport: {...viewport, deviceScaleFactor: screen.deviceScaleFactor || 1},
  });
  const wrap = (page) => {
    // Firefox moves the pointer to whole CSS pixels: the one under a point is the pixel it lies in.
    const pointer = (x, y, count) => page.mouse.click(Math.floor(x), Math.floor(y), {count});
    const keyName = (key) => (key === 'Space' ? ' ' : key);
    const keyboard = {
      async press(combination) {
        const keys = keysOf(combination).map(keyName);
        for (const key of keys) await page.keyboard.down(key);
        for (const key of keys.reverse()) await page.keyboard.up(key);
      },
      down: (key) => page.keyboard.down(keyName(key)),
      up: (key) => page.keyboard.up(keyName(key)),
    };
    return {
      on: (event, listener) => page.on(event, listener),
      goto: (url) => page.goto(url),
      reload: () => page.reload(),
      close: () => page.close(),
      title: () => page.title(),
      evaluate: (fn, arg) => page.evaluate(fn, arg),
      waitForFunction: (fn, arg, {timeout = 30000} = {}) =>
        page.waitForFunction(fn, {timeout, polling: 50}, arg),
      $eval: (selector, fn, arg) => page.$eval(selector, fn, arg),
      $: (selector) => page.$(selector),
      focus: (selector) => page.focus(selector),
      textContent: (selector) => page.$eval(selector, (element) => element.textContent),
      getAttribute: (selector, name) =>
        page.$eval(selector, (element, n) => element.getAttribute(n), name),
      ...pointing((s) => page.$eval(s, (e) => e.getBoundingClientRect().toJSON()), pointer),
      keyboard,
      // Puppeteer sends a screen orientation beside every viewport, a command that Firefox ESR 140
      // (Debian 12 before its ESR 153 update) does not know: the viewport, its own command, is
      // then waited for in the page.
      async setViewportSize(size) {
        await page.setViewport({...size, deviceScaleFactor: screen.deviceScaleFactor || 1})
            .catch((error) => {
              if (!String(error.message).includes('setScreenOrientationOverride')) throw error;
            });
        await page.waitForFunction((w, h) => innerWidth === w && innerHeight === h,
                                   {timeout: 30000, polling: 50}, size.width, size.height);
      },
      screenshot: (options) => page.screenshot(options),
    };
  };
  return {
    engine: 'firefox',
    context: {newPage: async () => wrap(await browser.newPage())},
    close: () => browser.close(),
  };
}

// A port that nothing listens on now.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const {port} = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// MiniBrowser needs an X display even when nothing is seen: a private Xvfb, on the first display
// number that is free. Resolves to {display, stop}.
function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                     {stdio: ['ignore', 'ignore', 'pipe', 'pipe']});
  let output = '';
  xvfb.stderr.on('data', (chunk) => { output += chunk; });
  return new Promise((resolve, reject) => {
    xvfb.once('exit', (code) => reject(new Error(`Xvfb exited with ${code}: ${output}`)));
    xvfb.stdio[3].once('data', (number) => resolve({
      display: `:${String(number).trim()}`,
      stop: () => new Promise((done) => {
        if (xvfb.exitCode !== null || xvfb.signalCode !== null) return done();
        xvfb.once('exit', () => done());
        xvfb.kill();
      }),
    }));
  });
}

// WebDriver's codes of the keys the tests press.
const WEBDRIVER_KEYS = {
  Escape: '\uE00C', Enter: '\uE007', Tab: '\uE004', Shift: '\uE008', Control: '\uE009',
  Alt: '\uE00A', Meta: '\uE03D', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
  ArrowDown: '\uE015', Home: '\uE011', End: '\uE010', PageUp: '\uE00E', PageDown: '\uE00F',
  Space: ' ',
};

// Where the system locales that WebKit is started in are compiled, once for all runs.
const LOCALES_DIR = path.join(os.tmpdir(), 'vintello-locales');

// The environment in which MiniBrowser asks pages in `locale` ("zh-CN"): WebKitGTK takes its
// language from the C library's locale, so that locale must exist; it is compiled here from
// Debian's locale sources (package locales) rather than installed for the whole system.
function systemLocale(locale) {
  const name = `${locale.replace('-', '_')}.UTF-8`;
  if (!fs.existsSync(path.join(LOCALES_DIR, name))) {
    fs.mkdirSync(LOCALES_DIR, {recursive: true});
    const made = spawnSync('localedef', ['-i', locale.replace('-', '_'), '-f', 'UTF-8',
                                         path.join(LOCALES_DIR, name)], {encoding: 'utf8'});
    // localedef exits 1 for warnings alone, with the locale written.
    if (!fs.existsSync(path.join(LOCALES_DIR, name))) {
      throw new Error(`localedef could not make ${name}: ${made.stderr}`);
    }
  }
  return {LOCPATH: LOCALES_DIR, LC_ALL: name, LANG: name, LANGUAGE: ''};
}

// GTK's settings for MiniBrowser: GTK counts two clicks up to 5 pixels apart as a double-click,
// where the other engines' drivers give two separate presses; here only clicks on the same pixel
// are, so that presses on neighbouring pixels are two presses in every engine.
const GTK_CONFIG = path.join(os.tmpdir(), 'vintello-gtk');

function writeGtkSettings() {
  fs.mkdirSync(path.join(GTK_CONFIG, 'gtk-3.0'), {recursive: true});
  fs.writeFileSync(path.join(GTK_CONFIG, 'gtk-3.0', 'settings.ini'),
                   '[Settings]\ngtk-double-click-distance=1\n');
}

async function launchWebKit(screen, locale) {
  writeGtkSettings();
  const {remote} = require('webdriverio');
  const xvfb = await startXvfb();
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: {...process.env, DISPLAY: xvfb.display, XDG_CONFIG_HOME: GTK_CONFIG, ...systemLocale(locale)},
    stdio: 'ignore',
  });
  const stop = async () => {
    if (driver.exitCode === null && driver.signalCode === null) {
      await new Promise((done) => {
        driver.once('exit', () => done());
        driver.kill();
      });
    }
    await xvfb.stop();
  };
  let session;
  try {
    session = await remote({
      hostname: '127.0.0.1',
      port,
      logLevel: 'error',
      connectionRetryCount: 10,
      capabilities: {
        browserName: 'MiniBrowser',
        'wdio:enforceWebDriverClassic': true,
        'webkitgtk:browserOptions': {binary: MINIBROWSER, args: ['--automation']},
      },
    });
  } catch (error) {
    await stop();
    throw error;
  }
  const viewport = screen.viewport || {width: 800, height: 600};
  // The window's size less what of it MiniBrowser does not give the page.
  const setViewportSize = async ({width, height}) => {
    await session.setWindowSize(width, height);
    const inner = await session.execute(() => [innerWidth, innerHeight]);
    await session.setWindowSize(2 * width - inner[0], 2 * height - inner[1]);
  };
  await setViewportSize(viewport);
  // Classic WebDriver tells of no page events: the page's errors are gathered in the page from
  // the moment it has loaded (those of the load itself stay unseen) and handed over with the
  // result of every script run in it.
  const errorListeners = [];
  const gatherErrors = () => session.execute(() => {
    if (window.vintelloErrors) return;
    window.vintelloErrors = [];
    addEventListener('error', (event) => window.vintelloErrors.push(String(event.message)));
    addEventListener('unhandledrejection',
                     (event) => window.vintelloErrors.push(String(event.reason)));
  });
  const run = async (fn, ...args) => {
    const [value, errors] = await session.execute(`return Promise.resolve((${fn})
        .apply(null, arguments)).then((value) => [value, (window.vintelloErrors || []).splice(0)])`,
                                                  ...args);
    for (const error of errors) for (const listener of errorListeners) listener(error);
    return value;
  };
  // WebDriver moves the pointer to whole CSS pixels: the one under a point is the pixel it lies in.
  // WebKit shoots what it last painted: what the last input changed shows only once a frame has
  // been painted after it, so a shot waits for the start of the second frame from now.
  const painted = () =>
    run(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const pointer = (x, y, presses) => {
    let action = session.action('pointer', {parameters: {pointerType: 'mouse'}})
                     .move({x: Math.floor(x), y: Math.floor(y), origin: 'viewport'});
    for (let i = 0; i < presses; ++i) action = action.down({button: 0}).up({button: 0});
    return action.perform();
  };
  const code = (key) => WEBDRIVER_KEYS[key === ' ' ? 'Space' : key] || key;
  const keyboard = {
    async press(combination) {
      const keys = keysOf(combination).map(code);
      let action = session.action('key');
      for (const key of keys) action = action.down(key);
      for (const key of keys.reverse()) action = action.up(key);
      // Without releasing the rest: a key held down before stays held, as on a keyboard.
      await action.perform(true);
    },
    down: (key) => session.action('key').down(code(key)).perform(true),
    up: (key) => session.action('key').up(code(key)).perform(),
  };
  const page = {
    on(event, listener) {
      if (event === 'pageerror') errorListeners.push(listener);
    },
    goto: (url) => session.url(url).then(gatherErrors),
    reload: () => session.refresh().then(gatherErrors),
    close: () => session.url('about:blank'),
    title: () => session.getTitle(),
    evaluate: (fn, arg) => run(fn, arg),
    async waitForFunction(fn, arg, {timeout = 30000} = {}) {
      await session.waitUntil(async () => Boolean(await run(fn, arg)),
                              {timeout, interval: 50, timeoutMsg: `waited for ${fn}`});
    },
    $eval: (selector, fn, arg) => run(`(selector, arg) =>
        (${fn})(document.querySelector(selector), arg)`, selector, arg),
    async $(selector) {
      const element = await session.$(selector);
      if (!(await element.isExisting())) return null;
      return {
        screenshot: async () => {
          await painted();
          return Buffer.from(await session.takeElementScreenshot(element.elementId), 'base64');
        },
      };
    },
    focus: (selector) => run((s) => document.querySelector(s).focus(), selector),
    textContent: (selector) => run((s) => document.querySelector(s).textContent, selector),
    getAttribute: (selector, name) =>
      run((s, n) => document.querySelector(s).getAttribute(n), selector, name),
    ...pointing((s) => run((t) => document.querySelector(t).getBoundingClientRect().toJSON(), s),
                pointer),
    keyboard,
    setViewportSize,
    // The viewport's pixels, or those of `clip` (CSS pixels, whole ones at 1 device pixel each).
    async screenshot({clip} = {}) {
      await painted();
      const shot = Buffer.from(await session.takeScreenshot(), 'base64');
      if (!clip) return shot;
      const whole = PNG.sync.read(shot);
      const [x, y] = [Math.round(clip.x), Math.round(clip.y)];
      const part = new PNG({width: Math.round(clip.width), height: Math.round(clip.height)});
      PNG.bitblt(whole, part, x, y, part.width, part.height, 0, 0);
      return PNG.sync.write(part);
    },
  };
  return {
    engine: 'webkit',
    // One window per session: a new page is that window, at the screen's size again, at a new
    // address.
    context: {
      newPage: async () => {
        await setViewportSize(viewport);
        return page;
      },
    },
    close: async () => {
      await session.deleteSession().catch(() => {});
      await stop();
    },
  };
}

// Opens the page (with ?draws=... when given) and waits until the game has started.
async function openGame(context, url, draws) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() !== 'error') return;
    // A failed load names its address only here.
    const {url} = message.location();
    errors.push(url ? `${message.text()} (${url})` : message.text());
  });
  await page.goto(draws ? `${url}?draws=${draws}` : url);
  await page.waitForFunction(() => window.vintello && window.vintello.ready);
  await page.evaluate(() => document.fonts.ready.then(() => true));
  return {page, errors};
}

// The middle of tile `tile` (1 to board.cellCount) in stage pixels.
function tileMiddle(tile) {
  const {columns, pitch} = board;
  return {
    x: ((tile - 1) % columns) * pitch + pitch / 2,
    y: Math.floor((tile - 1) / columns) * pitch + pitch / 2,
  };
}

// The canvas's pixels of a tile's cell, less the 4-pixel margin where neighbours may overlap it.
async function tilePixels(page, tile) {
  const {x, y} = tileMiddle(tile);
  const side = board.pitch - 8;
  return page.$eval('[data-name="动画框1"]', (canvas, [left, top, width]) =>
    Array.from(canvas.getContext('2d').getImageData(left, top, width, width).data),
  [x - side / 2, y - side / 2, side]);
}

// The board's cells, as the game holds them.
function cells(page) {
  return page.evaluate((count) => Array.from({length: count}, (_, i) => vintello.cell(i + 1)),
      board.cellCount);
}

// The RGBA pixels of a PNG: {width, height, at(x, y) -> [r, g, b]}.
function decodePng(bytes) {
  const png = PNG.sync.read(bytes);
  return {
    width: png.width,
    height: png.height,
    at(x, y) {
      const i = (y * png.width + x) * 4;
      return [png.data[i], png.data[i + 1], png.data[i + 2]];
    },
  };
}

module.exports = {
  repo, siteDir, ENGINES, cannot, startServer, launchBrowser, openGame, board, tileMiddle, tilePixels,
  cells, decodePng,
};
