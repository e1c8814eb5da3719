// A new build deployed under a running page reaches it with one tap: 有新版本 waits for the set-up screen,
// never cuts into a round, and its button reloads into the new version.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch, serve, nextBuild, helpers, dist } = require('./chromium.js');

const by = (name) => `[data-name="${name}"]`;
// The mark the second build's page carries, or null on the first build's.
const release = (page) => page.evaluate(() => document.querySelector('meta[name="release"]')?.content ?? null);

// The first build served from a folder of its own, a page on it with a round dealt, and a second build
// deployed under it: another cache name, a marked page, and a module whose scene table differs (a label's
// text, so the round the first build keeps is not the second's to resume).
async function roundUnderASecondBuild(run) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'wordmole-deploy-'));
  fs.cpSync(dist, root, { recursive: true, preserveTimestamps: true });
  const server = await serve(root);
  const browser = await launch();
  try {
    const page = await browser.context.newPage();
    await helpers.open(page, server.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const [first] = await page.evaluate(() => caches.keys());
    assert.equal(await helpers.shown(page, 'Group_update'), false);

    // A round is on when the second build lands.
    await page.fill(by('InputField_people'), '3');
    await page.fill(by('InputField_spy'), '1');
    await helpers.tap(page, 'Button_start');
    assert.equal(await helpers.shown(page, 'Object_distribute'), true);

    const nextCache = nextBuild(root, first);
    const index = path.join(root, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<meta name="release" content="next">\n  <title>'));
    const module = path.join(root, 'wordmole.wasm');
    const bytes = fs.readFileSync(module);
    const [was, next] = [Buffer.from('討論計時'), Buffer.from('討論計秒')];
    assert.equal(bytes.indexOf(was), bytes.lastIndexOf(was), 'one copy of the label in the module');
    next.copy(bytes, bytes.indexOf(was));
    fs.writeFileSync(module, bytes);
    // What the page does when it comes back to the screen, and browsers do on their own now and then.
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    // Its worker has cached it whole and taken the page over.
    await page.waitForFunction(async (cache) => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !registration.installing && !registration.waiting && registration.active?.state === 'activated' && (await caches.keys()).includes(cache);
    }, nextCache);
    await helpers.frames(page);
    await run(page);
    await page.close();
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(root, { recursive: true, force: true });
  }
}

// 更新 on the set-up screen loads the second build, and only it is kept from then on.
async function takeTheUpdate(page) {
  assert.equal(await helpers.shown(page, 'Object_ready'), true);
  assert.equal(await helpers.shown(page, 'Group_update'), true);
  assert.equal(await helpers.text(page, 'Text_update'), '有新版本，按「更新」重新載入');
  await helpers.deliberate(page);
  await Promise.all([page.waitForEvent('load'), page.click(by('Button_update'))]);
  await page.waitForSelector('html.ready');
  assert.equal(await release(page), 'next');
  assert.equal(await helpers.text(page, 'Text_timerCaption'), '討論計秒');
  assert.equal(await helpers.shown(page, 'Group_update'), false);
  assert.deepEqual([await page.inputValue(by('InputField_people')), await page.inputValue(by('InputField_spy'))], ['3', '1'], 'the counts came along');
  assert.deepEqual(await page.evaluate(() => caches.keys()), ['wordmole-next /']);
  await page.reload();
  await page.waitForSelector('html.ready');
  assert.equal(await release(page), 'next', 'a reload stays on it');
  assert.equal(await helpers.shown(page, 'Group_update'), false);
}

test('a second build deployed mid-round is offered at set-up and one tap loads it', { timeout: 120000 }, async () => {
  await roundUnderASecondBuild(async (page) => {
    assert.equal(await helpers.shown(page, 'Group_update'), false, 'no prompt during the round');
    assert.equal(await helpers.shown(page, 'Object_distribute'), true);
    await helpers.tap(page, 'Button_redeal');
    await takeTheUpdate(page);
  });
});

test('a reload mid-round after the second build landed goes on with the first, then offers the second', { timeout: 120000 }, async () => {
  await roundUnderASecondBuild(async (page) => {
    await page.reload();
    await page.waitForSelector('html.ready');
    assert.equal(await release(page), null, 'the first build still plays');
    assert.equal(await helpers.text(page, 'Text_timerCaption'), '討論計時');
    assert.equal(await helpers.shown(page, 'Object_distribute'), true, 'the round resumed');
    await helpers.frames(page);
    assert.equal(await helpers.shown(page, 'Group_update'), false, 'no prompt during the round');
    // A second tab opened now plays the first build as well.
    const second = await page.context().newPage();
    await second.goto(page.url());
    await second.waitForSelector('html.ready');
    assert.equal(await release(second), null);
    await second.close();
    await helpers.tap(page, 'Button_redeal');
    await takeTheUpdate(page);
  });
});
