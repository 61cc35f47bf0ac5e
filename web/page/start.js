// SPDX-License-Identifier: MIT
// The page's start: the program that the page's head began to compile, the window built from
// its description, the game started, Esc to end it; and the page's own words, in the player's
// language, for a game closed or one that cannot start.
import {listenForEscape} from './keys.js';
import {drawOn} from './picture.js';
import * as program from './program.js';
import * as reader from './reader.js';
import * as ring from './ring.js';
import {buildWindow, faceColour, showCaption} from './window.js';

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

// A page cannot close itself: the window goes and a line says that the game has ended. The line
// takes the focus, which had nowhere left to be. Orca moves its own focus to the line in silence
// as the control that had the focus goes, and says it as an alert.
function close() {
  if (!program.isRunning()) return;
  program.close();
  const note = document.createElement('p');
  note.id = 'closed';
  note.setAttribute('role', 'alert');
  note.tabIndex = -1;
  note.textContent = say('closed');
  document.body.replaceChildren(note);
  note.focus();
}

// After the first visit the page starts without a network: the service worker keeps this
// build's files.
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

// The program's module, its instance made by instantiateProgram; rejects when that fails. The
// game calls the page back through the functions given here.
function createModule() {
  return new Promise((resolve, reject) => {
    createVintello({
      showCaption,
      keepTicking(needed) {
        program.keepTicking(needed);
        reader.dropletsFlying(needed);
      },
      nameTile: reader.nameTile,
      // `box` is the tile's place on the stage: {left, top, width, height}.
      showCursor(cell, shown, box) {
        reader.showCurrentTile(cell);
        ring.showCursor(shown, box);
      },
      announce: reader.announce,
      instantiateWasm(imports, receive) {
        instantiateProgram(imports).then(({instance, module}) => receive(instance, module), reject);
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
  const module = await createModule();
  program.attach(module);
  // Marks of the start's stages, for measuring where its time goes (bench/run-web).
  performance.mark('vintello-program-ready');
  const layout = JSON.parse(module.UTF8ToString(module._vintello_layout_json()));
  await loadEmbeddedFaces(layout).catch(() => {});
  const {win, stage} = buildWindow(layout);
  performance.mark('vintello-window-built');
  drawOn(stage);
  if (!program.start(faceColour(win))) {
    problem(say('notStarted'));
    return;
  }
  performance.mark('vintello-game-started');
  listenForEscape(close);
  program.drawStage();
  // When the first board is drawn, for measuring how long the page takes to start.
  performance.mark('vintello-board-drawn');
  keepForOffline();
  window.vintello = program.testHooks;
}

start().catch((error) => problem(`${say('notStarted')} ${error}`));
