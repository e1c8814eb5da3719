// A whole game played by tapping the page: set-up, every player's word, votes, the verdict, and back.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { useServerAndBrowser, helpers } = require('./chromium.js');

const shared = useServerAndBrowser();

const roleColors = ['rgb(94, 188, 240)', 'rgb(255, 111, 111)', 'rgb(248, 255, 129)'];

test('a game tapped through from the set-up screen reaches a verdict', async () => {
  const page = await shared.browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await helpers.open(page, shared.server.url);

  await page.fill('[data-name="InputField_people"]', '3');
  await page.fill('[data-name="InputField_spy"]', '1');
  await helpers.tap(page, 'Button_start');
  assert.equal(await helpers.shown(page, 'Object_distribute'), true);
  assert.equal(await helpers.shown(page, 'Object_ready'), false);
  assert.equal(await helpers.text(page, 'Text_playerNumber'), '玩家1');

  const seen = await helpers.distribute(page);
  assert.equal(seen.length, 4, `every player sees a word once: ${JSON.stringify(seen)}`);
  assert.equal(new Set(seen).size, 2, 'three civilians share one word, the spy has the other');
  assert.equal(await helpers.text(page, 'Text_survival'), '平民：3   臥底：1   白板：0');

  // With three civilians and one spy the first vote decides the game either way.
  await page.fill('[data-name="InputField_discuss"]', '1');
  await helpers.tap(page, 'Button_confirm');
  assert.equal(await helpers.shown(page, 'Text_identity'), true);
  assert.match(await helpers.text(page, 'Text_identity'), /^1號玩家是(平民|臥底)$/);
  const verdict = await page.locator('[data-name="Text_discuss"] .run');
  assert.match(await verdict.textContent(), /^(平民|臥底)勝利$/);
  assert.ok(roleColors.includes(await verdict.evaluate((span) => getComputedStyle(span).color)));
  assert.equal(await page.inputValue('[data-name="InputField_discuss"]'), '');

  // The first tap only arms the answer, the second shows it.
  await helpers.tap(page, 'Button_answer');
  await helpers.tap(page, 'Button_answer');
  assert.equal(await helpers.shown(page, 'Text_answer'), true);
  const answer = await helpers.text(page, 'Text_answer');
  for (const word of new Set(seen)) assert.ok(answer.includes(word), `${answer} names ${word}`);

  await helpers.tap(page, 'Button_end');
  assert.equal(await helpers.shown(page, 'Object_ready'), true);
  assert.equal(await helpers.shown(page, 'Object_discuss'), false);
  assert.equal(await helpers.text(page, 'Text_discuss'), '找出臥底與白板');
  assert.deepEqual(errors, []);
  await page.close();
});

test('counts that cannot make a round keep the set-up screen', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  await page.fill('[data-name="InputField_people"]', '2');
  await page.fill('[data-name="InputField_spy"]', '2');
  await helpers.tap(page, 'Button_start');
  assert.equal(await helpers.shown(page, 'Object_ready'), true);
  assert.equal(await helpers.shown(page, 'Object_distribute'), false);
  await page.close();
});

test('a failing command is logged and the game goes on', async () => {
  // Relies on WebAssembly exceptions: the failure is caught inside the game, not by the page.
  const page = await shared.browser.context.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => errors.push(error.message));
  await helpers.open(page, shared.server.url);
  await page.fill('[data-name="InputField_people"]', '三');
  await page.fill('[data-name="InputField_spy"]', '1');
  await helpers.tap(page, 'Button_start');
  assert.ok(lines.some((line) => line.startsWith('error: ')), lines.join('\n'));
  assert.equal(await helpers.shown(page, 'Object_ready'), true);

  await page.fill('[data-name="InputField_people"]', '3');
  await helpers.tap(page, 'Button_start');
  assert.equal(await helpers.shown(page, 'Object_distribute'), true);
  assert.deepEqual(errors, []);
  await page.close();
});
