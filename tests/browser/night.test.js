// A game night on the page: names typed in the 玩家名字 panel and kept in their own key, the deal and
// the vote naming the seats, scores after each verdict kept over a reload, and 重新計分 asking twice.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { useServerAndBrowser, helpers } = require('./chromium.js');

const shared = useServerAndBrowser();
const by = (name) => `[data-name="${name}"]`;

const storedKey = (page, file) =>
  page.evaluate((name) => {
    const key = Object.keys(localStorage).find((each) => each.endsWith(name));
    return key ? localStorage.getItem(key) : null;
  }, file);

test('the names panel opens from its button, has a field per seat read by its seat, and keeps the names over a reload', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  assert.equal(await helpers.shown(page, 'Group_nameFields'), false);
  assert.equal(await page.getAttribute(by('Button_names'), 'aria-expanded'), 'false');
  await helpers.tap(page, 'Button_names');
  assert.equal(await page.getAttribute(by('Button_names'), 'aria-expanded'), 'true');

  await page.fill(by('InputField_people'), '3');
  await page.fill(by('InputField_spy'), '1');
  await page.fill(by('InputField_whiteboard'), '1');
  await helpers.frames(page);
  const fields = await page.$$eval('[data-name^="InputField_name"]', (nodes) =>
    nodes.filter((node) => node.getClientRects().length > 0).map((node) => node.getAttribute('aria-label')),
  );
  assert.deepEqual(fields, ['1號玩家的名字', '2號玩家的名字', '3號玩家的名字', '4號玩家的名字', '5號玩家的名字']);

  await page.fill(by('InputField_name1'), '  小明 ');
  await page.fill(by('InputField_name3'), '<b>阿華</b>');
  // A backslash, which the page's messages must escape for the page to start again after the reload.
  await page.fill(by('InputField_name4'), 'C:\\阿強');
  await helpers.frames(page);
  assert.deepEqual(JSON.parse(await storedKey(page, 'Names.json')).names.slice(0, 4), ['小明', '', '<b>阿華</b>', 'C:\\阿強']);
  assert.equal(await storedKey(page, 'Data.json').then((text) => text.includes('小明')), false);

  await page.reload();
  await page.waitForSelector('html.ready');
  assert.equal(await page.inputValue(by('InputField_name1')), '小明');
  assert.equal(await page.inputValue(by('InputField_name3')), '<b>阿華</b>');
  assert.equal(await page.inputValue(by('InputField_name4')), 'C:\\阿強');
  await page.close();
});

test('a named round: the deal asks for the player, the seat buttons fill the vote, the verdict shows recap, points and table', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  await helpers.tap(page, 'Button_names');
  await page.fill(by('InputField_people'), '2');
  await page.fill(by('InputField_spy'), '1');
  await helpers.frames(page);
  await page.fill(by('InputField_name1'), '小明');
  await page.fill(by('InputField_name2'), '<img src=x>');
  await helpers.tap(page, 'Button_start');

  assert.equal(await helpers.text(page, 'Text_seatName'), '請把手機交給 小明');
  await helpers.tap(page, 'Button_showHide');
  assert.equal(await helpers.text(page, 'Text_seatName'), '小明（1號）');
  await helpers.distribute(page);

  // Three seats, all living: the buttons carry number and name, and a tap only fills the field.
  const captions = await page.$$eval('[data-name^="Button_voteSeat"]', (nodes) =>
    nodes.filter((node) => node.getClientRects().length > 0).map((node) => node.textContent),
  );
  assert.deepEqual(captions, ['1號 小明', '2號 <img src=x>', '3號']);
  await helpers.tap(page, 'Button_voteSeat1');
  assert.equal(await page.inputValue(by('InputField_discuss')), '1');
  assert.equal(await helpers.shown(page, 'Text_recap'), false);
  await helpers.tap(page, 'Button_confirm');

  // One vote in three seats always decides: a civilian out is the spies' win, the spy out the civilians'.
  const heading = await helpers.text(page, 'Text_discuss');
  assert.match(heading, /^(平民|臥底)勝利$/);
  assert.equal(await helpers.shown(page, 'Button_voteSeat1'), false);
  // Under the game's 1號玩家是…, who that is.
  assert.equal(await helpers.shown(page, 'Text_identityName'), true);
  assert.match(await helpers.text(page, 'Text_identityName'), /^1號 小明 是(平民|臥底)$/);
  assert.match(await helpers.text(page, 'Text_recap'), /^第1位出局：1號 小明（(平民|臥底)）\n平民的詞：.+　臥底的詞：.+$/);
  const points = await helpers.text(page, 'Text_roundPoints');
  assert.ok(points.startsWith(`本局得分　${heading}`), points);
  const scores = JSON.parse(await storedKey(page, 'Scores.json'));
  assert.equal(scores.rounds, 1);
  assert.equal(scores.points.reduce((sum, each) => sum + each, 0), heading === '平民勝利' ? 4 : 1);
  const table = (await helpers.text(page, 'Text_roundScores')).split('\n');
  assert.equal(table[0], '積分（1 局）');
  assert.ok(table.some((line) => /^(★ )?1號 小明　[012] 分$/.test(line)), table.join('|'));
  assert.ok(table.some((line) => /^(★ )?2號 <img/.test(line)), table.join('|'));
  assert.equal(await page.evaluate(() => document.querySelectorAll('#game img, #game b, #game script').length), 0);

  // 結束這局 after a verdict takes one tap; the set-up keeps the table, over a reload too.
  await helpers.tap(page, 'Button_end');
  assert.equal(await helpers.shown(page, 'Group_scores'), true);
  await page.reload();
  await page.waitForSelector('html.ready');
  assert.equal(await helpers.shown(page, 'Group_scores'), true);
  assert.match(await helpers.text(page, 'Text_scores'), /^積分（1 局）\n(.*\n)*(★ )?1號 小明/);

  await helpers.tap(page, 'Button_resetScores');
  assert.equal(await page.evaluate(() => window.wordmole.lastTap), 'Armed');
  assert.equal(await helpers.shown(page, 'Text_resetScoresArmed'), true);
  assert.equal(await helpers.shown(page, 'Group_scores'), true);
  await helpers.tap(page, 'Button_resetScores');
  assert.equal(await helpers.shown(page, 'Group_scores'), false);
  assert.deepEqual(JSON.parse(await storedKey(page, 'Scores.json')), { format: 1, points: [], rounds: 0 });
  await page.close();
});
