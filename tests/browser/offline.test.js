// After one visit the service worker keeps the app shell: the game loads and plays with the network off.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { useServerAndBrowser, launch, serve, nextBuild, helpers, dist } = require('./chromium.js');

const shared = useServerAndBrowser();

test('the page loads again and plays with the network off', async () => {
  const { context } = shared.browser;
  const page = await context.newPage();
  await helpers.open(page, shared.server.url);
  // Installed and active: every file of the shell is in its cache.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cached = await page.evaluate(async () => {
    const keys = await caches.keys();
    const cache = await caches.open(keys.find((key) => key.startsWith('wordmole-')));
    return (await cache.keys()).map((request) => new URL(request.url).pathname);
  });
  for (const file of ['/', '/app.js', '/wordmole.js', '/wordmole.wasm']) {
    assert.ok(cached.includes(file), `${file} is cached: ${cached.join(' ')}`);
  }
  // The icons wait for a round: none moves beside the first load, all are kept once one has started.
  assert.deepEqual(cached.filter((file) => file.startsWith('/icons/')), []);
  await page.fill('[data-name="InputField_people"]', '3');
  await page.fill('[data-name="InputField_spy"]', '1');
  await helpers.tap(page, 'Button_start');
  const icons = () =>
    page.evaluate(async () => {
      const cache = await caches.open((await caches.keys()).find((key) => key.startsWith('wordmole-')));
      return (await cache.keys()).filter((request) => request.url.includes('/icons/')).length;
    });
  for (let tries = 0; tries < 100 && (await icons()) < 6; tries += 1) await page.waitForTimeout(100);
  assert.equal(await icons(), 6);
  // Back at set-up, the round just started forgotten.
  await helpers.open(page, shared.server.url);

  await context.setOffline(true);
  try {
    await page.reload();
    await page.waitForSelector('html.ready');
    assert.equal(await helpers.shown(page, 'Object_ready'), true);

    // A fresh tab offline, too, and the game runs in it (the first one closed: one table per browser).
    await page.close();
    const second = await context.newPage();
    await helpers.open(second, shared.server.url);
    await helpers.tap(second, 'Button_introduction');
    assert.equal(await helpers.shown(second, 'Object_introduction'), true);
    await second.close();
    // Any address of the game's folder opens it offline, not only the one the shell cached.
    for (const address of ['index.html', '?source=homescreen', 'index.html#top', 'play']) {
      const other = await context.newPage();
      await helpers.open(other, shared.server.url + address);
      assert.equal(await helpers.shown(other, 'Object_ready'), true, address);
      await other.close();
    }
  } finally {
    await context.setOffline(false);
  }
});

test('the server itself is gone and the page still loads', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const url = shared.server.url;
  await shared.server.stop();
  shared.server = null;
  await page.goto(url);
  await page.waitForSelector('html.ready');
  assert.equal(await helpers.shown(page, 'Object_ready'), true);
  await page.close();
});

test('a new build replaces the offline copy once the players take it', async () => {
  // A copy of the build that the test can change as a new release would.
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'wordmole-dist-'));
  fs.cpSync(dist, root, { recursive: true });
  const updated = await serve(root);
  const fresh = await launch();
  try {
    const page = await fresh.context.newPage();
    await helpers.open(page, updated.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cachesNow = () => page.evaluate(() => caches.keys());
    const [first] = await cachesNow();
    assert.match(first, /^wordmole-\d+\.\d+\.\d+-[0-9a-f]{16} \/$/);

    const next = nextBuild(root, first);
    const index = path.join(root, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<meta name="release" content="next">\n  <title>'));

    // The next visit finds the new worker; it caches the new shell beside the old one, which it still
    // serves until the players take the new build at the set-up screen.
    await page.reload();
    await page.evaluate(async (next) => {
      const registration = await navigator.serviceWorker.ready;
      await registration.update();
      for (let i = 0; i < 100 && !(await caches.keys()).includes(next); i += 1) await new Promise((resolve) => setTimeout(resolve, 100));
    }, next);
    assert.deepEqual((await cachesNow()).sort(), [first, next].sort());
    await page.reload();
    await page.waitForSelector('html.ready');
    assert.equal(await page.$('meta[name="release"]'), null, 'the played build until it is taken');
    await page.waitForSelector('[data-name="Button_update"]', { state: 'visible' });
    await helpers.deliberate(page);
    await Promise.all([page.waitForEvent('load'), page.click('[data-name="Button_update"]')]);
    await page.waitForSelector('html.ready');
    assert.deepEqual(await cachesNow(), [next]);
    await fresh.context.setOffline(true);
    await page.reload();
    await page.waitForSelector('html.ready');
    assert.equal(await page.getAttribute('meta[name="release"]', 'content'), 'next');
  } finally {
    await fresh.close();
    await updated.stop();
    fs.rmSync(root, { recursive: true, force: true });
  }
});
