// A reload in the middle of a round: the page comes back to the same screen and round, never with a word up.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const path = require('node:path');
const os = require('node:os');
const { useServerAndBrowser, helpers } = require('./chromium.js');

const shared = useServerAndBrowser();

// Every stored key but the save file's, and the save file itself.
function storage(page) {
  return page.evaluate(() => {
    const keys = Object.keys(localStorage);
    return {
      save: keys.filter((key) => key.endsWith('Data.json')).map((key) => localStorage.getItem(key)),
      round: keys.filter((key) => key.endsWith('Round.json')).map((key) => localStorage.getItem(key)),
    };
  });
}

async function reload(page) {
  await page.reload();
  await page.waitForSelector('html.ready');
  await helpers.frames(page, 2);
}

async function newRound(page) {
  await page.setViewportSize({ width: 390, height: 844 });
  await helpers.open(page, shared.server.url);
  // A round another test left kept would come back: start from the set-up screen.
  await page.evaluate(() => Object.keys(localStorage).filter((key) => key.endsWith('Round.json')).forEach((key) => localStorage.removeItem(key)));
  await reload(page);
  await page.fill('[data-name="InputField_people"]', '3');
  await page.fill('[data-name="InputField_spy"]', '1');
  await page.fill('[data-name="InputField_whiteboard"]', '1');
  await helpers.tap(page, 'Button_start');
}

test('a reload while a word is up comes back to the deal at rest, and the same seat sees the same word', async () => {
  const page = await shared.browser.context.newPage();
  await newRound(page);
  // Player 1 sees and hides his word, player 2 sees his.
  const seen = [];
  for (let taps = 0; seen.length < 2 && taps < 10; taps += 1) {
    await helpers.tap(page, 'Button_showHide');
    await page.waitForTimeout(650);  // past the double-tap guard, so each tap counts
    if (await helpers.shown(page, 'Text_cipher')) seen.push(await helpers.text(page, 'Text_cipher'));
  }
  assert.equal(await helpers.text(page, 'Text_playerNumber'), '玩家2');
  const before = await storage(page);
  assert.equal(before.round.length, 1);
  assert.match(before.round[0], /"screen":"distribute"/);

  await reload(page);
  assert.equal(await helpers.shown(page, 'Object_distribute'), true);
  assert.equal(await helpers.shown(page, 'Object_ready'), false);
  assert.equal(await helpers.shown(page, 'Text_cipher'), false);
  assert.equal(await page.locator('[data-name="Text_cipher"]').textContent(), '', 'no word in the page at all');
  assert.equal(await helpers.text(page, 'Text_playerNumber'), '玩家2');
  assert.equal(await helpers.text(page, 'Text_remind'), '點擊顯示暗號');
  await page.screenshot({ path: path.join(os.tmpdir(), 'wordmole-resume-deal.png') });
  assert.deepEqual((await storage(page)).save, before.save, 'the save file is as it was');

  await helpers.tap(page, 'Button_showHide');
  assert.equal(await helpers.shown(page, 'Text_cipher'), true);
  assert.equal(await helpers.text(page, 'Text_cipher'), seen[1]);
  await page.close();
});

test('a reload in the discussion comes back to it as it was: verdict, survivors, identity line, votes, first speaker', async () => {
  const page = await shared.browser.context.newPage();
  await newRound(page);
  await helpers.distribute(page);
  await page.fill('[data-name="InputField_discuss"]', '1');
  await helpers.tap(page, 'Button_confirm');
  await page.fill('[data-name="InputField_discuss"]', '2');
  await helpers.tap(page, 'Button_confirm');
  await helpers.tap(page, 'Button_answer');
  const names = ['Text_discuss', 'Text_survival', 'Text_identity', 'Text_answer', 'Text_firstSpeaker', 'Button_undoVote', 'Button_confirm', 'InputField_discuss'];
  const look = async () => {
    const seen = {};
    for (const name of names) seen[name] = [await helpers.shown(page, name), await page.locator(`[data-name="${name}"]`).textContent()];
    return seen;
  };
  const before = await look();
  assert.equal(before.Text_identity[0], true);
  assert.equal(before.Button_undoVote[0], true);

  await reload(page);
  assert.equal(await helpers.shown(page, 'Object_discuss'), true);
  assert.deepEqual(await look(), before);
  await page.screenshot({ path: path.join(os.tmpdir(), 'wordmole-resume-discussion.png') });

  // The votes counted before the reload are taken back after it.
  await helpers.tap(page, 'Button_undoVote');
  await helpers.tap(page, 'Button_undoVote');
  assert.equal(await helpers.text(page, 'Text_survival'), '平民：3   臥底：1   白板：1');
  // Undecided again: the first tap on 結束這局 only arms it.
  await helpers.tap(page, 'Button_end');
  await helpers.tap(page, 'Button_end');
  assert.deepEqual((await storage(page)).round, [''], 'end clears the kept round');
  await reload(page);
  assert.equal(await helpers.shown(page, 'Object_ready'), true);
  await page.close();
});
