// The set-up screen the build writes into the page: it is what the game builds, it looks the same once
// the game takes it over, and what a player does before that is not lost.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { useServerAndBrowser, launch, serve, helpers, dist } = require('./chromium.js');

const shared = useServerAndBrowser();

// The tree under #game as the contract sees it (tags, classes, names, hidden, texts, field values,
// colours), taken the moment the page has it ready, so two loads are compared at the same frame.
async function treeAtHandOver(page, url) {
  await page.addInitScript(() => {
    const describe = (node) => {
      if (node.nodeType === Node.TEXT_NODE) return node.data;
      const out = [node.tagName, node.className, node.dataset.name || '', node.hidden, node.style.color, node.style.opacity];
      if (node.tagName === 'INPUT' || node.tagName === 'SELECT' || node.tagName === 'OPTION') out.push(node.value);
      out.push(Array.from(node.childNodes).map(describe));
      return out;
    };
    new MutationObserver((records, observer) => {
      if (!document.documentElement.classList.contains('ready')) return;
      observer.disconnect();
      window.treeAtHandOver = describe(document.getElementById('game'));
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['class'] });
  });
  await helpers.open(page, url);
  return page.evaluate(() => window.treeAtHandOver);
}

// A page in a fresh profile, where no offline copy answers before the network; closing it closes
// the profile.
async function freshPage() {
  const browser = await launch();
  const page = await browser.context.newPage();
  page.close = browser.close;
  return page;
}

// Holds the module back until `release` is called, so the page shows only what the build wrote.
async function holdModule(page) {
  let release;
  const released = new Promise((resolve) => {
    release = resolve;
  });
  await page.route('**/wordmole.wasm', async (route) => {
    await released;
    await route.continue();
  });
  return () => release();
}

test('the page taken over is the tree the game builds without the written copy', async () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'wordmole-unwritten-'));
  fs.cpSync(dist, root, { recursive: true });
  for (const name of fs.readdirSync(root)) {
    if (/^index\.html\.(gz|br)$/.test(name)) fs.rmSync(path.join(root, name));
  }
  const index = path.join(root, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace(/<main id="game">[\s\S]*<\/main>/, '<main id="game"></main>'));
  const unwritten = await serve(root);
  try {
    const written = await freshPage();
    const built = await freshPage();
    const fromWritten = await treeAtHandOver(written, shared.server.url);
    const fromScratch = await treeAtHandOver(built, unwritten.url);
    assert.equal(JSON.stringify(fromScratch).includes('Button_start'), true);
    assert.deepEqual(fromWritten, fromScratch);
    await written.close();
    await built.close();
  } finally {
    await unwritten.stop();
    fs.rmSync(root, { recursive: true, force: true });
  }
});

test('the set-up screen is there before the module and looks the same after the hand-over', async () => {
  const page = await freshPage();
  // No game frame after the hand-over: the start label pulses from the next frame on.
  await page.addInitScript(() => {
    const request = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) =>
      document.documentElement.classList.contains('ready') ? 0 : request(callback);
  });
  const release = await holdModule(page);
  await page.goto(shared.server.url);
  assert.equal(await helpers.shown(page, 'Button_start'), true);
  assert.equal(await helpers.shown(page, 'Object_distribute'), false);
  const before = await page.screenshot({ fullPage: true });
  release();
  await page.waitForSelector('html.ready');
  const after = await page.screenshot({ fullPage: true });
  if (process.env.WORDMOLE_SHOTS) {
    fs.writeFileSync(path.join(process.env.WORDMOLE_SHOTS, 'before.png'), before);
    fs.writeFileSync(path.join(process.env.WORDMOLE_SHOTS, 'after.png'), after);
  }
  assert.ok(before.equals(after), 'the screen changed at the hand-over');
  await page.close();
});

test('typing, choosing and a tap before the hand-over reach the game in order', async () => {
  const page = await freshPage();
  const release = await holdModule(page);
  await page.goto(shared.server.url);
  await page.fill('[data-name="InputField_people"]', '3');
  await page.fill('[data-name="InputField_spy"]', '1');
  await page.selectOption('[data-name="Dropdown_puzzle"]', '謎組二');
  await page.click('[data-name="Button_start"]');
  assert.equal(await page.evaluate(() => document.documentElement.classList.contains('ready')), false);
  release();
  await page.waitForSelector('html.ready');
  await helpers.frames(page);
  // The round started with what was typed: four players get a word.
  assert.equal(await helpers.shown(page, 'Object_distribute'), true);
  assert.equal((await helpers.distribute(page)).length, 4);
  await helpers.tap(page, 'Button_end');
  assert.equal(await page.inputValue('[data-name="InputField_people"]'), '3');
  assert.equal(await page.inputValue('[data-name="Dropdown_puzzle"]'), '謎組二');
  await page.close();
});
