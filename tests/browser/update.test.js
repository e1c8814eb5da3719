// A new build deployed under a running page reaches it with one tap: 有新版本 waits for the set-up screen,
// never cuts into a round, and its button reloads into the new version.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch, serve, helpers, dist } = require('./chromium.js');

const by = (name) => `[data-name="${name}"]`;

test('a second build deployed mid-round is offered at set-up and one tap loads it', { timeout: 120000 }, async () => {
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

    const worker = path.join(root, 'sw.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(first, 'wordmole-next'));
    const index = path.join(root, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<meta name="release" content="next">\n  <title>'));
    // What the page does when it comes back to the screen, and browsers do on their own now and then.
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.waitForFunction(async () => (await caches.keys()).join() === 'wordmole-next');
    await helpers.frames(page);
    assert.equal(await helpers.shown(page, 'Group_update'), false, 'no prompt during the round');
    assert.equal(await helpers.shown(page, 'Object_distribute'), true);

    await helpers.tap(page, 'Button_redeal');
    assert.equal(await helpers.shown(page, 'Object_ready'), true);
    assert.equal(await helpers.shown(page, 'Group_update'), true);
    assert.equal(await helpers.text(page, 'Text_update'), '有新版本，按「更新」重新載入');

    await Promise.all([page.waitForEvent('load'), page.click(by('Button_update'))]);
    await page.waitForSelector('html.ready');
    assert.equal(await page.getAttribute('meta[name="release"]', 'content'), 'next');
    assert.equal(await helpers.shown(page, 'Group_update'), false);
    await page.close();
  } finally {
    await browser.close();
    await server.stop();
    fs.rmSync(root, { recursive: true, force: true });
  }
});
