// The set-up screen the build writes into the page: it is what the game builds, it looks the same once
// the game takes it over, and what a player does before that is not lost.
'use strict';

const { test } = require('./clock');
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
  let closed = null;
  page.close = () => (closed ??= browser.close());
  return page;
}

// Pixels of two screenshots that differ by more than a rasteriser's rounding (a few levels where a
// translucent edge is drawn again, seen up to 8): what a player could see change.
async function visibleDifferences(before, after) {
  const page = await shared.browser.context.newPage();
  try {
    return await page.evaluate(
      async ([a, b]) => {
        const pixels = async (png) => {
          const image = new Image();
          image.src = `data:image/png;base64,${png}`;
          await image.decode();
          const canvas = document.createElement('canvas');
          canvas.width = image.width;
          canvas.height = image.height;
          const context = canvas.getContext('2d');
          context.drawImage(image, 0, 0);
          return context.getImageData(0, 0, image.width, image.height).data;
        };
        const [x, y] = [await pixels(a), await pixels(b)];
        if (x.length !== y.length) return Infinity;
        let count = 0;
        for (let i = 0; i < x.length; i += 4) {
          if (Math.max(Math.abs(x[i] - y[i]), Math.abs(x[i + 1] - y[i + 1]), Math.abs(x[i + 2] - y[i + 2])) > 24) count += 1;
        }
        return count;
      },
      [before.toString('base64'), after.toString('base64')],
    );
  } finally {
    await page.close();
  }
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

test('the page taken over is the tree the game builds without the written copy', async (t) => {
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
    t.after(() => written.close());
    const built = await freshPage();
    t.after(() => built.close());
    const fromWritten = await treeAtHandOver(written, shared.server.url);
    const fromScratch = await treeAtHandOver(built, unwritten.url);
    assert.equal(JSON.stringify(fromScratch).includes('Button_start'), true);
    assert.deepEqual(fromWritten, fromScratch);
  } finally {
    await unwritten.stop();
    fs.rmSync(root, { recursive: true, force: true });
  }
});

test('the set-up screen is there before the module and looks the same after the hand-over', async (t) => {
  const page = await freshPage();
  t.after(() => page.close());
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
  await page.close();
  assert.equal(await visibleDifferences(before, after), 0, 'the screen changed at the hand-over');
});

test('typing, choosing and a tap before the hand-over reach the game in order', async (t) => {
  const page = await freshPage();
  t.after(() => page.close());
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
});

test('a tap on 開始遊戲 before the hand-over shows at once that it waits, on a slow phone and link', async (t) => {
  const browser = await launch({ hasTouch: true, isMobile: true });
  t.after(() => browser.close());
  const page = await browser.context.newPage();
  const session = await page.context().newCDPSession(page);
  await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', {
    offline: false,
    latency: 400,
    downloadThroughput: (400 * 1024) / 8,
    uploadThroughput: (400 * 1024) / 8,
  });
  // When the tap came, and the first frame drawn after the button said it waits.
  await page.addInitScript(() => {
    document.addEventListener('click', (event) => (window.tappedAt ??= event.timeStamp), true);
    new MutationObserver(() => {
      if (window.waitingAt === undefined && document.querySelector('[data-name="Button_start"].waiting'))
        requestAnimationFrame(() => (window.waitingAt ??= performance.now()));
    }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
  });
  const release = await holdModule(page);
  await page.goto(shared.server.url);
  await page.fill('[data-name="InputField_people"]', '3');
  await page.fill('[data-name="InputField_spy"]', '1');
  await page.tap('[data-name="Button_start"]');
  await page.waitForFunction(() => window.waitingAt !== undefined, null, { timeout: 10_000 });
  const early = await page.evaluate(() => ({
    ms: window.waitingAt - window.tappedAt,
    label: document.querySelector('[data-name="Button_start"]').textContent,
    busy: document.querySelector('[data-name="Button_start"]').getAttribute('aria-busy'),
    ready: document.documentElement.classList.contains('ready'),
  }));
  console.log(`browser timing: an early tap's waiting state drawn ${early.ms.toFixed(1)} ms after the tap, CPU x4, slow link`);
  assert.deepEqual({ label: early.label, busy: early.busy, ready: early.ready }, { label: '準備中…', busy: 'true', ready: false });
  assert.ok(early.ms < 100, `${early.ms} ms`);
  release();
  await page.waitForSelector('html.ready');
  await helpers.frames(page);
  // The game answered the tap with what was typed: four players get a word, and the button is its own again.
  assert.equal(await helpers.shown(page, 'Object_distribute'), true);
  assert.equal((await helpers.distribute(page)).length, 4);
  await helpers.tap(page, 'Button_end');
  assert.equal(await helpers.text(page, 'Button_start'), '開始遊戲');
  assert.equal(await page.getAttribute('[data-name="Button_start"]', 'aria-busy'), null);
  assert.equal(await page.evaluate(() => document.querySelector('[data-name="Button_start"]').classList.contains('waiting')), false);
});
