// SPDX-License-Identifier: MIT
// Measures the page as a phone meets it, in headless Chromium as a mid-range phone (its screen,
// and the processor slowed 4 times): the bytes a first visit transfers, gzipped, and the time from
// navigation to the first drawn board, beside an empty page's time and a second visit's, which
// the service worker serves. Prints a table, and where the first visit's time went (when each of
// the page's files arrived and each stage of its start that it marks was reached), and writes
// the figures to RESULTS_DIR/web-load.json.
// Given a second site (an older build, say), loads both in turn in each run, so that the two are
// compared on the same machine under the same load.
//
// Usage: node bench/web_load.js SITE_DIR RESULTS_DIR [RUNS] [OTHER_SITE_DIR]
//        (bench/run-web runs it)
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const {createRequire} = require('node:module');

const repo = path.resolve(__dirname, '..');
// playwright-core comes with the browser tests' packages (npm ci in tests/web).
const {chromium, devices} = createRequire(path.join(repo, 'tests', 'web', 'package.json'))(
    'playwright-core');

const [siteDir, resultsDir, runsText, otherSiteDir] = process.argv.slice(2);
if (!siteDir || !resultsDir) {
  console.error('usage: node bench/web_load.js SITE_DIR RESULTS_DIR [RUNS] [OTHER_SITE_DIR]');
  process.exit(2);
}
const runs = Number(runsText || 7);
const BUDGET_BYTES = 160 * 1000;
const CPU_SLOWDOWN = 4;
const PHONE = devices['Galaxy S8'];
const BOARD_DRAWN = 'vintello-board-drawn';  // the mark the page sets when it first draws
// A page that draws nothing, marking the moment its script runs, as the game marks its board.
const EMPTY_PAGE = '<!doctype html><meta name="viewport" content="width=device-width">' +
    `<title>empty</title><script>performance.mark('${BOARD_DRAWN}')</script>`;
const EMPTY_PATH = '/empty-page-for-comparison.html';
const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.otf': 'font/otf', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves the site in `dir` gzipped (zlib's default level), as a web server would, with the
// dates that let a browser ask whether a file changed; counts the bytes of every answer's body.
function startServer(dir) {
  const sent = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    let body;
    let modified = null;
    if (name === EMPTY_PATH) {
      body = Buffer.from(EMPTY_PAGE);
    } else {
      const file = path.join(dir, name === '/' ? 'index.html' : name);
      if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
        response.writeHead(404).end();
        return;
      }
      modified = new Date(Math.floor(fs.statSync(file).mtimeMs / 1000) * 1000);
      const since = request.headers['if-modified-since'];
      if (since && new Date(since) >= modified) {
        sent.push({name, status: 304, bytes: 0});
        response.writeHead(304).end();
        return;
      }
      body = fs.readFileSync(file);
    }
    const headers = {
      'Content-Type': TYPES[path.extname(name)] || 'text/html',
      'Cache-Control': 'no-cache',
    };
    if (modified) headers['Last-Modified'] = modified.toUTCString();
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = zlib.gzipSync(body);
      headers['Content-Encoding'] = 'gzip';
    }
    sent.push({name, status: 200, bytes: body.length});
    response.writeHead(200, headers).end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}`,
    sent,
    stop: () => new Promise((done) => server.close(done)),
  })));
}

// Resolves to the mark's time once the page has set it. Asked straight through the DevTools
// protocol: playwright's own waiting first puts its script of several hundred kilobytes into the
// page, which on the slowed processor would delay the page's start by a tenth of a second.
const WHEN_MARKED = `new Promise((done) => {
  const marked = () => {
    const mark = performance.getEntriesByName('${BOARD_DRAWN}')[0];
    if (mark) done(mark.startTime);
    return Boolean(mark);
  };
  if (!marked()) new PerformanceObserver(marked).observe({type: 'mark'});
})`;

// What the page had reached by its mark, in milliseconds from navigation: its own marks of the
// start's stages, and when each of its files had arrived.
const STAGES = `Object.fromEntries([
  ...performance.getEntriesByType('mark').map((mark) => [mark.name, mark.startTime]),
  ...performance.getEntriesByType('resource').map(
      (file) => [new URL(file.name).pathname.slice(1) + ' arrived', file.responseEnd]),
])`;

// Milliseconds from navigation to the page's mark, in a page whose processor is slowed; with
// `stages`, also the times of the stages before it, as {board, stages}.
async function timeToBoard(context, page, url, {stages = false} = {}) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: CPU_SLOWDOWN});
  await page.goto(url);
  const {result, exceptionDetails} = await cdp.send(
      'Runtime.evaluate', {expression: WHEN_MARKED, awaitPromise: true, returnByValue: true});
  if (exceptionDetails) throw new Error(`no time from ${url}: ${exceptionDetails.text}`);
  if (!stages) return result.value;
  const reached = await cdp.send('Runtime.evaluate', {expression: STAGES, returnByValue: true});
  return {board: result.value, stages: reached.result.value};
}

function serviceWorkerActive(page) {
  return page.evaluate(async () => {
    const worker = (await navigator.serviceWorker.ready).active;
    while (worker.state !== 'activated') {
      await new Promise((done) => worker.addEventListener('statechange', done, {once: true}));
    }
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const sum = (items) => items.reduce((total, item) => total + item.bytes, 0);

// One site's visits: a first one with nothing kept from before, then a second one that the
// service worker serves.
async function visitSite(browser, screen, server, figures) {
  const context = await browser.newContext(screen);
  const page = await context.newPage();
  server.sent.length = 0;
  const {board, stages} = await timeToBoard(context, page, `${server.url}/`, {stages: true});
  figures.first.push(board);
  for (const [stage, time] of Object.entries(stages)) {
    (figures.stages[stage] = figures.stages[stage] || []).push(time);
  }
  await serviceWorkerActive(page);
  // The page registers its worker once the board is drawn: what came before is the page's.
  const worker = server.sent.findIndex((answer) => answer.name === '/service-worker.js');
  figures.boardBytes.push(sum(server.sent.slice(0, worker)));
  figures.visitBytes.push(sum(server.sent));
  figures.files = figures.files || server.sent.slice();
  figures.second.push(await timeToBoard(context, page, `${server.url}/`));
  await context.close();
}

function printTable(label, figures, empty) {
  const visit = median(figures.visitBytes);
  const kb = (bytes) => `${(bytes / 1000).toFixed(1)} KB`;
  const ms = (value) => `${value.toFixed(0)} ms`;
  const rows = [
    ['first visit, every file transferred (gzip)', kb(visit), `< ${kb(BUDGET_BYTES)}`,
     visit < BUDGET_BYTES ? 'met' : 'NOT met'],
    ['  of which the page until its board is drawn', kb(median(figures.boardBytes)), '', ''],
    [`navigation to the first drawn board, CPU ${CPU_SLOWDOWN} x slower (median of ${runs})`,
     ms(median(figures.first)), `empty page ${ms(median(empty))}`,
     `${(median(figures.first) / median(empty)).toFixed(1)} x (for reference)`],
    ['  second visit, from the service worker\'s cache', ms(median(figures.second)), '',
     '(for reference)'],
  ];
  const header = ['Figure', 'Measured', 'Compared with', 'Verdict'];
  const widths = header.map((_, i) => Math.max(...[header, ...rows].map((row) => row[i].length)));
  const line = (cells) => cells.map((cell, i) => cell.padEnd(widths[i])).join('  ').trimEnd();
  console.log();
  console.log(label);
  console.log(line(header));
  console.log(line(widths.map((w) => '-'.repeat(w))));
  for (const row of rows) console.log(line(row));
  console.log(`  each run, ms: first ${figures.first.map(Math.round).join(' ')}; ` +
              `second ${figures.second.map(Math.round).join(' ')}`);
  console.log();
  console.log('Where the first visit\'s time went: each stage reached, ms from navigation (median):');
  const reached = Object.entries(figures.stages)
                      .filter(([, times]) => times.length === figures.first.length)
                      .map(([stage, times]) => [stage, median(times)])
                      .sort((a, b) => a[1] - b[1]);
  let before = 0;
  for (const [stage, time] of reached) {
    console.log(`  ${ms(time).padStart(7)}  ${`+${ms(time - before)}`.padStart(8)}  ${stage}`);
    before = time;
  }
  console.log();
  console.log('Files of the first visit (gzip bytes; 304: unchanged, asked again by the worker):');
  for (const {name, status, bytes} of figures.files) console.log(`  ${name} ${status} ${bytes}`);
}

async function main() {
  const sites = [siteDir, ...(otherSiteDir ? [otherSiteDir] : [])].map((dir) => ({
    dir,
    figures: {first: [], second: [], boardBytes: [], visitBytes: [], files: null, stages: {}},
  }));
  for (const site of sites) site.server = await startServer(site.dir);
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
  const {viewport, deviceScaleFactor, isMobile, hasTouch} = PHONE;
  const screen = {viewport, deviceScaleFactor, isMobile, hasTouch};
  const empty = [];
  try {
    for (let run = 0; run < runs; ++run) {
      // Each run a browser with nothing kept from before; the sites take turns going first.
      const order = run % 2 === 0 ? sites : [...sites].reverse();
      for (const site of order) await visitSite(browser, screen, site.server, site.figures);
      const context = await browser.newContext(screen);
      empty.push(await timeToBoard(context, await context.newPage(),
                                   `${sites[0].server.url}${EMPTY_PATH}`));
      await context.close();
    }
  } finally {
    await browser.close();
    for (const site of sites) await site.server.stop();
  }

  for (const {dir, figures} of sites) {
    printTable(`${dir}: the page on a ${viewport.width} x ${viewport.height} phone screen, ` +
               'headless Chromium', figures, empty);
  }
  console.log(`  empty page, each run, ms: ${empty.map(Math.round).join(' ')}`);

  fs.mkdirSync(resultsDir, {recursive: true});
  const results = {runs, cpuSlowdown: CPU_SLOWDOWN, empty,
                   sites: sites.map(({dir, figures}) => ({dir, ...figures}))};
  fs.writeFileSync(path.join(resultsDir, 'web-load.json'), `${JSON.stringify(results, null, 2)}\n`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
