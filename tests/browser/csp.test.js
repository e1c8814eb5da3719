// The page under the Content-Security-Policy `wordmole serve` sends: a round plays to its verdict, the
// offline copy installs, and the browser reports no violation (listened for, and proved to be heard).
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { useServerAndBrowser, helpers } = require('./chromium.js');

const shared = useServerAndBrowser();

test('a round plays under the policy the server sends, with no violation reported', async () => {
  const page = await shared.browser.context.newPage();
  const console = [];
  page.on('console', (message) => console.push(message.text()));
  const violations = await helpers.watchViolations(page);
  const response = await page.goto(shared.server.url);
  const policy = response.headers()['content-security-policy'];
  assert.match(policy, /script-src 'self' 'wasm-unsafe-eval' 'sha256-/);
  await page.waitForSelector('html.ready');
  // The head script ran: the module came through its early fetch.
  assert.equal(await page.evaluate(() => typeof window.wordmoleEarly), 'object');

  await page.fill('[data-name="InputField_people"]', '3');
  await page.fill('[data-name="InputField_spy"]', '1');
  await helpers.tap(page, 'Button_start');
  const seen = await helpers.distribute(page);
  assert.equal(seen.length, 4);
  await page.fill('[data-name="InputField_discuss"]', '1');
  await helpers.tap(page, 'Button_confirm');
  assert.match(await helpers.text(page, 'Text_discuss'), /^(平民|臥底)勝利$/);
  await helpers.tap(page, 'Button_answer');
  await helpers.tap(page, 'Button_end');
  assert.equal(await helpers.shown(page, 'Object_ready'), true);
  await page.evaluate(() => navigator.serviceWorker.ready);

  assert.deepEqual(await violations(), []);
  assert.deepEqual(console.filter((text) => /Content Security Policy/i.test(text)), []);

  // The listener hears a violation: an inline style attribute, as the page must never write one.
  await page.evaluate(() => {
    document.body.insertAdjacentHTML('beforeend', '<p style="color: red">x</p>');
  });
  await page.waitForFunction(() => window.violations.length > 0);
  assert.match((await violations())[0], /^style-src-attr /);
  await page.close();
});
