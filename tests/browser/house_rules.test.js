// The house rules on the page: the discussion timer on the page's clock (pause, the floor, the alarm's
// vibration and tone, its choice kept across a reload), the blank's last guess (a switch on set-up, the
// question that names no word, a wrong and a right guess) and the light touch at each reveal and hide.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { useServerAndBrowser, helpers } = require('./chromium.js');

const shared = useServerAndBrowser();
const by = (name) => `[data-name="${name}"]`;

// navigator.vibrate as a recorder, where the browser has one or not.
function recordVibrations(page) {
  return page.evaluate(() => {
    navigator.vibrate = () => true;
  });
}

async function deal(page, people, spies, blanks = '') {
  await page.fill(by('InputField_people'), people);
  await page.fill(by('InputField_spy'), spies);
  await page.fill(by('InputField_whiteboard'), blanks);
  await helpers.tap(page, 'Button_start');
  return helpers.distribute(page);
}

test('the timer counts down on the page clock, pauses, gives the floor and runs out with a vibration and a tone', async () => {
  const page = await shared.browser.context.newPage();
  // The page's sound is made for the first tone, not by a tap (making it is slow on a cheap phone).
  await page.addInitScript(() => {
    window.soundsMade = 0;
    const Made = window.AudioContext;
    window.AudioContext = class extends Made {
      constructor(...options) {
        super(...options);
        window.soundsMade += 1;
      }
    };
  });
  await helpers.open(page, shared.server.url);
  const chooser = page.getByRole('combobox', { name: '討論計時' });
  assert.equal(await chooser.inputValue(), '不計時');
  await chooser.selectOption('每人 30 秒');
  await helpers.frames(page);
  await page.reload();
  await page.waitForSelector('html.ready');
  assert.equal(await page.getByRole('combobox', { name: '討論計時' }).inputValue(), '每人 30 秒');

  await recordVibrations(page);
  const seen = await deal(page, '3', '1');
  // One light touch per word shown and per word hidden.
  assert.equal((await page.evaluate(() => window.wordmole.played)).filter((cue) => cue === 'vibrate:15').length, 2 * seen.length);
  assert.equal(await helpers.text(page, 'Text_timer'), '0:30');
  assert.equal(await page.evaluate(() => window.soundsMade), 0, 'a sound made by a tap');
  const first = await helpers.text(page, 'Text_timerSpeaker');
  assert.match(first, /^輪到 [1-4]號 發言$/);

  await helpers.later(page, 10_000);
  assert.equal(await helpers.text(page, 'Text_timer'), '0:20');
  await helpers.tap(page, 'Button_timerPause');
  assert.equal(await helpers.text(page, 'Button_timerPause'), '繼續');
  await helpers.later(page, 60_000);
  assert.equal(await helpers.text(page, 'Text_timer'), '0:20');
  await helpers.tap(page, 'Button_timerPause');
  await helpers.later(page, 21_000);
  assert.equal(await helpers.text(page, 'Text_timer'), '0:00');
  assert.equal(await helpers.shown(page, 'Text_timerDone'), true);
  await page.waitForFunction(() => window.wordmole.played.includes('tone:880'));
  const played = await page.evaluate(() => window.wordmole.played);
  assert.deepEqual(played.slice(-2), ['vibrate:200,100,200', 'tone:880']);
  assert.equal(await page.evaluate(() => window.soundsMade), 1);

  await helpers.tap(page, 'Button_timerNext');
  assert.notEqual(await helpers.text(page, 'Text_timerSpeaker'), first);
  assert.equal(await helpers.text(page, 'Text_timer'), '0:30');
  assert.equal(await helpers.shown(page, 'Text_timerDone'), false);
  await page.close();
});

test('under reduced motion nothing vibrates, and muted the alarm makes no tone', async () => {
  const page = await shared.browser.context.newPage();
  await page.emulateMedia({ reducedMotion: 'reduce' });
  await helpers.open(page, shared.server.url);
  await page.getByRole('combobox', { name: '討論計時' }).selectOption('每輪描述共 3 分鐘');
  await helpers.frames(page);
  await recordVibrations(page);
  await deal(page, '3', '1');
  assert.equal(await helpers.shown(page, 'Button_timerNext'), false);
  assert.equal(await helpers.shown(page, 'Text_timerSpeaker'), false);
  const sound = page.getByRole('switch', { name: '提示音' });
  assert.equal(await sound.getAttribute('aria-checked'), 'true');
  await helpers.tap(page, 'Button_timerMute');
  assert.equal(await sound.getAttribute('aria-checked'), 'false');
  await helpers.later(page, 181_000);
  assert.equal(await helpers.shown(page, 'Text_timerDone'), true);
  assert.deepEqual(await page.evaluate(() => window.wordmole.played), []);
  await page.close();
});

test('the blank asked for the word without it, a wrong guess goes on, a right one wins for the blanks', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  const rule = page.getByRole('switch', { name: '白板猜詞' });
  assert.equal(await rule.getAttribute('aria-checked'), 'false');
  await helpers.tap(page, 'Button_blankGuessRule');
  await page.reload();
  await page.waitForSelector('html.ready');
  assert.equal(await page.getByRole('switch', { name: '白板猜詞' }).getAttribute('aria-checked'), 'true');

  const seen = await deal(page, '4', '1', '1');
  const blank = seen.indexOf('白板加油') + 1;
  const counts = new Map();
  for (const word of seen) counts.set(word, (counts.get(word) || 0) + 1);
  const civilians = [...counts].find(([, count]) => count === 4)[0];

  const vote = async (seat) => {
    await page.fill(by('InputField_discuss'), String(seat));
    await helpers.tap(page, 'Button_confirm');
  };
  await vote(blank);
  const field = page.getByRole('textbox', { name: `${blank}號是白板！猜一次平民的詞，猜中就是白板贏` });
  assert.equal(await field.getAttribute('data-name'), 'InputField_blankGuess');
  assert.ok(!(await page.locator(by('Object_discuss')).innerText()).includes(civilians), 'the question names no word');

  await field.fill(`${civilians}？`);
  await helpers.tap(page, 'Button_guessWord');
  assert.equal(await helpers.text(page, 'Text_blankGuessResult'), `${blank}號猜錯了，遊戲繼續`);
  assert.equal(await helpers.text(page, 'Text_discuss'), '找出臥底與白板');
  assert.equal(await helpers.shown(page, 'Group_blankGuess'), false);

  // Taken back and voted out again, he guesses again, with full-width spaces, and Enter sends it.
  await helpers.tap(page, 'Button_undoVote');
  await vote(blank);
  await field.fill(`\u3000${civilians} `);
  await field.press('Enter');
  await helpers.frames(page);
  assert.equal(await helpers.text(page, 'Text_blankGuessResult'), '白板猜中了！白板勝利');
  assert.equal(await page.locator(`${by('Text_blankGuessResult')} .run`).evaluate((run) => getComputedStyle(run).color), 'rgb(248, 255, 129)');
  assert.equal(await helpers.shown(page, 'Text_seats'), true);
  await page.close();
});
