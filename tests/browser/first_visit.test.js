// A first visit moves the shell once: the service worker's copy revalidates what the page already loaded.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { launch, serve, countingRelay, helpers, dist } = require('./chromium.js');

test('the offline copy is made without downloading the shell again', async (t) => {
  const server = await serve();
  t.after(() => server.stop());
  const relay = await countingRelay(new URL(server.url));
  t.after(() => relay.close());
  const browser = await launch();
  t.after(() => browser.close());
  const page = await browser.context.newPage();
  await page.goto(relay.url);
  await page.waitForSelector('html.ready');
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cached = await page.evaluate(async () => {
    const cache = await caches.open((await caches.keys()).find((key) => key.startsWith('wordmole-')));
    return (await cache.keys()).length;
  });
  // The page, its three scripts, the module and the manifest; the icons come once a round has started.
  assert.ok(cached >= 6, `${cached} files in the offline copy`);
  // The module alone, sent compressed, is most of a visit: a second download would double it. The
  // rest is the other files and every answer's headers (the security headers some 0.5 KB each).
  const wasm = fs.statSync(path.join(dist, 'wordmole.wasm.br')).size;
  assert.ok(relay.counts.down < 1.75 * wasm, `${relay.counts.down} bytes answered, the module is ${wasm}`);
  // And the copy is whole: the game starts from it with the network off.
  await browser.context.setOffline(true);
  await page.reload();
  await page.waitForSelector('html.ready');
  assert.equal(await helpers.shown(page, 'Button_start'), true);
});
