// After one visit the service worker keeps the app shell: the game loads and plays with the network off.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { launch, serve, helpers } = require('./chromium.js');

let server;
let browser;

before(async () => {
  server = await serve();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

test('the page loads again and plays with the network off', async () => {
  const { context } = browser;
  const page = await context.newPage();
  await helpers.open(page, server.url);
  // Installed and active: every file of the shell is in its cache.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cached = await page.evaluate(async () => {
    const keys = await caches.keys();
    const cache = await caches.open(keys.find((key) => key.startsWith('wordmole-')));
    return (await cache.keys()).map((request) => new URL(request.url).pathname);
  });
  for (const file of ['/', '/index.html', '/app.js', '/style.css', '/wordmole.js', '/wordmole.wasm']) {
    assert.ok(cached.includes(file), `${file} is cached: ${cached.join(' ')}`);
  }

  await context.setOffline(true);
  try {
    await page.reload();
    await page.waitForSelector('html.ready');
    assert.equal(await helpers.shown(page, 'Object_ready'), true);

    // A fresh tab offline, too, and the game runs in it.
    const second = await context.newPage();
    await helpers.open(second, server.url);
    await helpers.tap(second, 'Button_introduction');
    assert.equal(await helpers.shown(second, 'Object_introduction'), true);
    await second.close();
  } finally {
    await context.setOffline(false);
  }
  await page.close();
});

test('the server itself is gone and the page still loads', async () => {
  const page = await browser.context.newPage();
  await helpers.open(page, server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const url = server.url;
  await server.stop();
  server = null;
  await page.goto(url);
  await page.waitForSelector('html.ready');
  assert.equal(await helpers.shown(page, 'Object_ready'), true);
  await page.close();
});
