// Table play on the page: the deal's first tap, the double tap, taking votes back, the armed answer, the first
// speaker, the seat list and the refusal reasons.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { useServerAndBrowser, helpers, launch } = require('./chromium.js');

const shared = useServerAndBrowser();

async function fill(page, values) {
  for (const [name, value] of Object.entries(values)) await page.fill(`[data-name="${name}"]`, value);
}

// A new page on the set-up screen with a round of these counts started.
async function round(counts) {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  await fill(page, counts);
  await helpers.tap(page, 'Button_start');
  return page;
}

async function discussion(counts) {
  const page = await round(counts);
  // A word shown and hidden, or hidden and the next one shown, at once would be a double tap: wait between taps.
  for (let taps = 0; taps < 40 && !(await helpers.shown(page, 'Object_discuss')); taps += 1) {
    await helpers.tap(page, 'Button_showHide');
    await page.waitForTimeout(650);
  }
  assert.equal(await helpers.shown(page, 'Object_discuss'), true);
  return page;
}

async function vote(page, number) {
  await page.fill('[data-name="InputField_discuss"]', String(number));
  await helpers.tap(page, 'Button_confirm');
}

// Every element of the discussion screen: its name, what it shows and whether it shows.
function discussionScreen(page) {
  return page.evaluate(() =>
    Array.from(document.querySelectorAll('[data-name="Object_discuss"] [data-name]')).map((node) => [
      node.dataset.name,
      node.textContent,
      node.value ?? null,
      node.closest('[hidden]') === null,
    ]),
  );
}

// A page on a touch screen of its own, closed with its browser.
async function withTouchPage(run) {
  const browser = await launch({ hasTouch: true });
  try {
    const page = await browser.context.newPage();
    await helpers.open(page, shared.server.url);
    await run(page);
  } finally {
    await browser.close();
  }
}

test('one tap shows player 1\'s word, after a load and after 結束這局 and a new round', () =>
  withTouchPage(async (page) => {
    for (const deal of ['after a load', 'after 結束這局']) {
      await fill(page, { InputField_people: '2', InputField_spy: '1' });
      await helpers.touch(page, 'Button_start');
      await helpers.touch(page, 'Button_showHide');
      assert.equal(await page.evaluate(() => window.wordmole.lastTap), 'Ran', deal);
      assert.equal(await helpers.shown(page, 'Text_cipher'), true, deal);
      assert.equal(await helpers.text(page, 'Text_playerNumber'), '玩家1', deal);
      for (let taps = 0; taps < 10 && !(await helpers.shown(page, 'Object_discuss')); taps += 1) {
        await page.waitForTimeout(650);
        await helpers.touch(page, 'Button_showHide');
      }
      // Undecided: the first tap on 結束這局 only arms it.
      await helpers.touch(page, 'Button_end');
      await helpers.touch(page, 'Button_end');
      assert.equal(await helpers.shown(page, 'Object_ready'), true, deal);
    }
  }));

test('two taps 120 ms apart at the reveal leave player 1\'s word shown', () =>
  withTouchPage(async (page) => {
    await fill(page, { InputField_people: '3', InputField_spy: '1' });
    await helpers.touch(page, 'Button_start');
    // Past the new screen's own guard: this is the first tap on the reveal.
    await page.waitForTimeout(400);
    await page.tap('[data-name="Button_showHide"]');
    await page.waitForTimeout(120);
    await helpers.touch(page, 'Button_showHide');
    assert.equal(await page.evaluate(() => window.wordmole.lastTap), 'Ignored');
    assert.equal(await helpers.shown(page, 'Text_cipher'), true);
    assert.equal(await helpers.text(page, 'Text_playerNumber'), '玩家1');
    // A tap once the guard is over hides it and names player 2.
    await page.waitForTimeout(650);
    await helpers.touch(page, 'Button_showHide');
    assert.equal(await helpers.shown(page, 'Text_cipher'), false);
    assert.equal(await helpers.text(page, 'Text_playerNumber'), '玩家2');
  }));

test('a double tap that hides a word never shows the next player\'s word', async () => {
  for (const gap of [20, 50, 80]) {
    const page = await round({ InputField_people: '3', InputField_spy: '1' });
    await helpers.tap(page, 'Button_showHide');
    assert.equal(await helpers.shown(page, 'Text_cipher'), true, 'player 1 sees his word');
    await page.waitForTimeout(650);
    await page.evaluate(async (ms) => {
      const button = document.querySelector('[data-name="Button_showHide"]');
      button.click();
      await new Promise((resolve) => setTimeout(resolve, ms));
      button.click();
    }, gap);
    await helpers.frames(page);
    assert.equal(await helpers.shown(page, 'Text_cipher'), false, `${gap} ms apart`);
    assert.equal(await helpers.text(page, 'Text_playerNumber'), '玩家2');
    await page.close();
  }
});

test('undo after 1, 2 and 3 votes restores the discussion screen exactly', async () => {
  const page = await discussion({ InputField_people: '4', InputField_spy: '1', InputField_whiteboard: '1' });
  assert.equal(await helpers.shown(page, 'Button_undoVote'), false);
  const before = [];
  for (const number of [1, 2, 3]) {
    before.push(await discussionScreen(page));
    await vote(page, number);
    assert.equal(await helpers.shown(page, 'Button_undoVote'), true);
  }
  while (before.length) {
    await helpers.tap(page, 'Button_undoVote');
    assert.deepEqual(await discussionScreen(page), before.pop(), `after taking back vote ${before.length + 1}`);
  }
  assert.equal(await helpers.shown(page, 'Button_undoVote'), false);
  await page.close();
});

test('看答案 shows the answer only at a second tap within 3 s', async () => {
  const page = await discussion({ InputField_people: '2', InputField_spy: '1' });
  await helpers.tap(page, 'Button_answer');
  assert.equal(await helpers.shown(page, 'Text_answer'), false);
  assert.equal(await page.innerText('[data-name="Button_answer"]'), '再按一次看答案');
  // The page reads what the tap came to by the game's own codes.
  assert.equal(await page.evaluate(() => window.wordmole.lastTap), 'Armed');
  await page.waitForTimeout(3200);
  await helpers.frames(page);
  assert.equal(await page.innerText('[data-name="Button_answer"]'), '看答案', 'the arming runs out');

  await helpers.tap(page, 'Button_answer');
  await helpers.tap(page, 'Button_answer');
  assert.equal(await helpers.shown(page, 'Text_answer'), true);
  assert.equal(await page.evaluate(() => window.wordmole.lastTap), 'Ran');
  await helpers.tap(page, 'Button_answer');
  assert.equal(await helpers.shown(page, 'Text_answer'), false, 'one tap hides it');
  await page.close();
});

test('the first speaker is a living player', async () => {
  const page = await discussion({ InputField_people: '3', InputField_spy: '1', InputField_whiteboard: '1' });
  const line = await helpers.text(page, 'Text_firstSpeaker');
  const match = line.match(/^由 (\d+)號 先描述$/);
  assert.ok(match, line);
  assert.ok(Number(match[1]) >= 1 && Number(match[1]) <= 5, line);
  await page.close();
});

test('the first speaker line hides once he is out or the round decided, and a take-back brings it again', async () => {
  const page = await discussion({ InputField_people: '2', InputField_spy: '1' });
  const speaker = Number((await helpers.text(page, 'Text_firstSpeaker')).match(/^由 (\d+)號/)[1]);
  // Any vote of three players decides the round.
  for (const [number, why] of [
    [(speaker % 3) + 1, 'the round decided'],
    [speaker, 'he is out'],
  ]) {
    assert.equal(await helpers.shown(page, 'Text_firstSpeaker'), true, why);
    await vote(page, number);
    assert.equal(await helpers.shown(page, 'Text_firstSpeaker'), false, why);
    await helpers.tap(page, 'Button_undoVote');
    assert.equal(await helpers.shown(page, 'Text_firstSpeaker'), true, why);
  }
  await page.close();
});

test('after a spies\' win the seat list shows who the spy was', async () => {
  const page = await discussion({ InputField_people: '2', InputField_spy: '1' });
  await vote(page, 1);
  // Player 1 may be the spy himself: take the vote back and vote out a civilian.
  if ((await helpers.text(page, 'Text_identity')).includes('臥底')) {
    await helpers.tap(page, 'Button_undoVote');
    await vote(page, 2);
  }
  assert.equal(await helpers.text(page, 'Text_discuss'), '臥底勝利');
  assert.equal(await helpers.shown(page, 'Text_seats'), true);
  const seats = await page.locator('[data-name="Text_seats"] .run').allTextContents();
  assert.equal(seats.length, 3);
  assert.equal(seats.filter((seat) => seat.includes('臥底')).length, 1);
  assert.equal(seats.filter((seat) => seat.includes('（出局）')).length, 1);
  const spy = page.locator('[data-name="Text_seats"] .run', { hasText: '臥底' });
  assert.equal(await spy.evaluate((span) => getComputedStyle(span).color), 'rgb(255, 111, 111)');
  await page.close();
});

test('every refused tap says why on its screen', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  const starts = [
    [{ InputField_people: '', InputField_spy: '' }, '請填平民和臥底人數'],
    [{ InputField_people: '三', InputField_spy: '1' }, '人數請填半形數字的整數'],
    [{ InputField_people: '３', InputField_spy: '1' }, '人數請填半形數字的整數'],
    [{ InputField_people: '2.5', InputField_spy: '1' }, '人數請填半形數字的整數'],
    [{ InputField_people: '0', InputField_spy: '1' }, '平民至少要 2 人，而且要比臥底多'],
    [{ InputField_people: '1', InputField_spy: '1' }, '平民至少要 2 人，而且要比臥底多'],
    [{ InputField_people: '3', InputField_spy: '3' }, '平民至少要 2 人，而且要比臥底多'],
    [{ InputField_people: '3', InputField_spy: '0' }, '臥底至少要 1 人'],
    [{ InputField_people: '3', InputField_spy: '-1' }, '臥底至少要 1 人'],
    [{ InputField_people: '4', InputField_spy: '1', InputField_whiteboard: '2' }, '白板不能比臥底多'],
    [{ InputField_people: '3', InputField_spy: '1', InputField_whiteboard: '-1' }, '白板人數不能是負數'],
    [{ InputField_people: '90', InputField_spy: '5', InputField_whiteboard: '5' }, '最多 99 位玩家'],
  ];
  for (const [counts, reason] of starts) {
    await fill(page, { InputField_whiteboard: '', ...counts });
    await helpers.tap(page, 'Button_start');
    assert.equal(await helpers.shown(page, 'Object_ready'), true);
    assert.equal(await helpers.text(page, 'Text_startReason'), reason, JSON.stringify(counts));
    assert.equal(await helpers.shown(page, 'Text_startReason'), true);
  }
  await page.fill('[data-name="InputField_people"]', '5');
  await helpers.frames(page);
  assert.equal(await helpers.shown(page, 'Text_startReason'), false, 'cleared by the next change');
  await page.close();

  const table = await discussion({ InputField_people: '2', InputField_spy: '1' });
  for (const entry of ['0', '4', 'abc']) {
    await vote(table, entry);
    assert.equal(await helpers.text(table, 'Text_voteReason'), '請輸入 1 到 3 的號碼', entry);
    assert.equal(await helpers.shown(table, 'Text_voteReason'), true);
  }
  await table.close();
});

// Two touches 80 ms apart on the same spot, as a nervous finger gives them.
async function nervousDoubleTap(page, name) {
  await page.waitForTimeout(400);
  const box = await page.locator(`[data-name="${name}"]`).boundingBox();
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
  await page.touchscreen.tap(x, y);
  await page.waitForTimeout(80);
  await page.touchscreen.tap(x, y);
  await helpers.frames(page, (await page.evaluate(() => window.wordmole.promotionSteps)) + 1);
}

test('a nervous double tap on an action that asks twice only arms it', () =>
  withTouchPage(async (page) => {
    const toDiscussion = async () => {
      await fill(page, { InputField_people: '2', InputField_spy: '1' });
      await helpers.touch(page, 'Button_start');
      for (let taps = 0; taps < 10 && !(await helpers.shown(page, 'Object_discuss')); taps += 1) {
        await page.waitForTimeout(650);
        await helpers.touch(page, 'Button_showHide');
      }
    };
    const armedOnly = async (what, button, line, screen) => {
      await nervousDoubleTap(page, button);
      assert.equal(await page.evaluate(() => window.wordmole.lastTap), 'Ignored', what);
      assert.equal(await helpers.shown(page, line), true, what);
      assert.equal(await helpers.shown(page, screen), true, what);
    };
    await toDiscussion();
    await armedOnly('看答案', 'Button_answer', 'Text_answerArmed', 'Object_discuss');
    assert.equal(await helpers.shown(page, 'Text_answer'), false, 'the answer stays hidden');
    await armedOnly('結束這局', 'Button_end', 'Text_endArmed', 'Object_discuss');

    // A decided round, ended: the table has scores to reset.
    await page.fill('[data-name="InputField_discuss"]', '1');
    await helpers.touch(page, 'Button_confirm');
    await helpers.touch(page, 'Button_end');
    await armedOnly('重新計分', 'Button_resetScores', 'Text_resetScoresArmed', 'Object_ready');
    assert.equal(await helpers.shown(page, 'Group_scores'), true, 'the scores stay');

    await fill(page, { InputField_people: '2', InputField_spy: '1' });
    await helpers.touch(page, 'Button_start');
    await page.waitForTimeout(650);
    await helpers.touch(page, 'Button_showHide');
    assert.equal(await helpers.shown(page, 'Text_cipher'), true, 'a word was seen');
    await armedOnly('重新設定', 'Button_redeal', 'Text_redealArmed', 'Button_showHide');

    // A save that cannot be read, opened on the set-up screen (the deal left open is dropped).
    const saveKey = '/wordmole//Data.json';
    await page.evaluate((key) => localStorage.setItem(key, 'not a record'), saveKey);
    await helpers.open(page, shared.server.url);
    await page.reload();
    await page.waitForSelector('html.ready');
    await armedOnly('重設存檔', 'Button_resetSave', 'Text_resetArmed', 'Object_ready');
    assert.equal(await page.evaluate((key) => localStorage.getItem(key), saveKey), 'not a record', 'the save stays');
  }));
