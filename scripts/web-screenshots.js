#!/usr/bin/env node
// Screenshots of the six screens and the table-play states at 390x844 (one landscape; the game night's
// also at 320x568) into docs/screenshots/, played through the real page.
// Needs the native and web builds (cmake --preset native, and web as in the README) and a CJK font
// (Debian: fonts-noto-cjk).
// Run: node scripts/web-screenshots.js [output folder]
'use strict';
require('./lib/help.js')(__filename);

const fs = require('node:fs');
const path = require('node:path');
const { launch, serve, repository, helpers } = require('../tests/browser/chromium.js');

const output = path.resolve(process.argv[2] || path.join(repository, 'docs', 'screenshots'));

async function settle(page, frames = 4) {
  const start = await page.evaluate(() => window.wordmole.frames);
  await page.waitForFunction((target) => window.wordmole.frames >= target, start + frames);
}

async function main() {
  fs.mkdirSync(output, { recursive: true });
  const server = await serve();
  const { context, close } = await launch();
  const page = await context.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') console.log('page:', message.text());
  });
  const shot = async (name) => {
    // Between the blink's fades, so the pulsing captions are fully drawn.
    await page.waitForFunction(
      () => ![...document.querySelectorAll('#game [style*="opacity"]')].some((node) => node.checkVisibility()),
      null,
      { timeout: 10000 },
    );
    await page.screenshot({ path: path.join(output, `${name}.png`) });
    console.log(`wrote ${name}.png`);
  };
  // A player's deliberate tap: one within 300 ms of the last screen would be taken for a double tap's tail.
  const tap = (name) => helpers.tap(page, name);

  // After a tap that showed or hid a word the page ignores taps for a moment (a double tap's tail).
  const tapAndWait = async (name) => {
    await tap(name);
    await page.waitForTimeout(650);
  };

  // The same state on a small phone (320x568), then back to 390x844.
  const shotSmall = async (name, scrollTo) => {
    await page.setViewportSize({ width: 320, height: 568 });
    await settle(page);
    if (scrollTo) await page.locator(`[data-name="${scrollTo}"]`).scrollIntoViewIfNeeded();
    await shot(name);
    await page.setViewportSize({ width: 390, height: 844 });
    await settle(page);
  };

  await page.goto(server.url);
  await page.waitForSelector('html.ready');
  await page.fill('[data-name="InputField_people"]', '4');
  await page.fill('[data-name="InputField_spy"]', '1');
  await page.fill('[data-name="InputField_whiteboard"]', '1');
  await settle(page);
  await shot('1-setup');
  // The list's line under the chooser, − and + beside the counts with 共 N 人 under them.
  await page.selectOption('[data-name="Dropdown_puzzle"]', '謎組三');
  await page.click('[data-name="Button_whiteboardMore"]');
  await page.click('[data-name="Button_whiteboardLess"]');
  await settle(page);
  await shot('setup-help');
  await page.evaluate(() => window.scrollTo(0, 0));
  await shotSmall('setup-help-320');
  await shotSmall('setup-list-320', 'Text_listLine');
  await page.selectOption('[data-name="Dropdown_puzzle"]', '謎組一');
  await page.evaluate(() => window.scrollTo(0, 0));

  await page.fill('[data-name="InputField_spy"]', '4');
  await tap('Button_start');
  await shot('7-refusal');
  await page.fill('[data-name="InputField_spy"]', '1');

  await tap('Button_start');
  // One tap shows player 1's word.
  for (let i = 0; i < 3 && !(await page.isVisible('[data-name="Text_cipher"]')); i += 1) {
    await tapAndWait('Button_showHide');
  }
  await shot('2-distribution');
  await page.setViewportSize({ width: 844, height: 390 });
  await settle(page);
  await shot('12-landscape');
  await page.setViewportSize({ width: 390, height: 844 });
  // A word has been seen: 重新設定 asks for a second tap (the next tap on the big button disarms it).
  await tap('Button_redeal');
  await shot('15-redeal');

  // Hide, then show and hide for every other player until the discussion opens.
  await tapAndWait('Button_showHide');
  for (let i = 0; i < 20 && !(await page.isVisible('[data-name="Object_discuss"]')); i += 1) {
    await tapAndWait('Button_showHide');
  }
  await settle(page);
  await shot('8-first-speaker');
  await page.fill('[data-name="InputField_discuss"]', '2');
  await tap('Button_confirm');
  await shot('9-undo');
  await tap('Button_answer');
  await shot('10-armed-answer');
  await tap('Button_answer');
  await shot('3-discussion');
  await shotSmall('discussion-320');
  await tap('Button_answer');
  // No verdict yet: 結束這局 asks for a second tap (the next vote disarms it).
  await tap('Button_end');
  await shot('14-armed-end');

  // Vote on until a verdict: the seat list shows who was what.
  for (let number = 1; number <= 6 && !(await page.textContent('[data-name="Text_discuss"]')).includes('勝利'); number += 1) {
    await page.fill('[data-name="InputField_discuss"]', String(number));
    await tap('Button_confirm');
  }
  await shot('11-seat-list');

  await tap('Button_end');
  await tap('Button_introduction');
  await shot('4-introduction');
  // The notes for a first game, after the introduction's own text.
  await page.locator('[data-name="Text_introductionNotes"]').scrollIntoViewIfNeeded();
  await settle(page);
  await shot('introduction-notes');
  await shotSmall('introduction-notes-320', 'Text_introductionNotes');

  await tap('Button_introductionBack');
  await tap('Button_option');
  await shot('5-custom-menu');

  await tap('Button_custom1');
  const rows = page.locator('[data-name="Rows"] input');
  await rows.nth(0).fill('珍珠奶茶');
  await rows.nth(1).fill('木瓜牛奶');
  await rows.nth(2).fill('夜市');
  await rows.nth(3).fill('廟會');
  await settle(page);
  await shot('6-custom-editor');

  await rows.nth(4).fill('只填一格');
  await tap('Button_save');
  await shot('13-editor-report');

  // A row's delete control: the pair goes from the list at once.
  await page.click('[data-name="Rows"] > :nth-child(2) > .row-delete');
  await settle(page);
  await shot('16-delete-pair');

  // A round of two typed words: the set-up screen says so beside them, with × to empty both.
  await tap('Button_toCustom');
  await tap('Button_toReady');
  await page.fill('[data-name="InputField_people"]', '2');
  await page.fill('[data-name="InputField_spy"]', '1');
  await page.fill('[data-name="InputField_whiteboard"]', '');
  await page.fill('[data-name="InputField_customPeople"]', '火鍋');
  await page.fill('[data-name="InputField_customSpy"]', '麻辣燙');
  await tap('Button_start');
  while (!(await page.isVisible('[data-name="Object_discuss"]'))) await tapAndWait('Button_showHide');
  // Undecided: 結束這局 takes a second tap.
  await tap('Button_end');
  await tap('Button_end');
  // Undecided, 結束這局 asks for a second tap.
  if (await page.isVisible('[data-name="Button_end"]')) await tap('Button_end');
  await page.locator('[data-name="Group_typedWords"]').scrollIntoViewIfNeeded();
  await settle(page);
  await shot('17-typed-words');

  // The house rules, at a phone's size and at the smallest: the set-up card, the timer running and run
  // out, the blank asked for the word, a wrong guess and a right one.
  for (const [width, height, suffix] of [[390, 844, ''], [320, 568, '-320']]) {
    await houseRules(server.url, { width, height }, (name) => `${name}${suffix}`);
  }

  await nightShots(page, server, shot, tap, tapAndWait);

  await close();
  await server.stop();
}

// Each size in a browser of its own, from a new table's storage.
async function houseRules(url, viewport, named) {
  const { context, close } = await launch();
  const page = await context.newPage();
  await page.setViewportSize(viewport);
  const by = (name) => `[data-name="${name}"]`;
  const tap = (name) => helpers.tap(page, name);
  const shot = async (name, focus) => {
    if (focus) await page.locator(by(focus)).scrollIntoViewIfNeeded();
    await settle(page);
    await page.waitForFunction(
      () => ![...document.querySelectorAll('#game [style*="opacity"]')].some((node) => node.checkVisibility()),
      null,
      { timeout: 10000 },
    );
    await page.screenshot({ path: path.join(output, `${named(name)}.png`) });
    console.log(`wrote ${named(name)}.png`);
  };
  // The page's clock moved on: the countdown runs without waiting for it.
  const later = (ms) =>
    page.evaluate((step) => {
      if (!window.realNow) {
        window.realNow = performance.now.bind(performance);
        window.shift = 0;
        performance.now = () => window.realNow() + window.shift;
      }
      window.shift += step;
    }, ms);

  await page.goto(url);
  await page.waitForSelector('html.ready');
  await page.fill(by('InputField_people'), '4');
  await page.fill(by('InputField_spy'), '1');
  await page.fill(by('InputField_whiteboard'), '1');
  await page.selectOption(by('Dropdown_timer'), '每人 60 秒');
  await tap('Button_blankGuessRule');
  await shot('rules-setup', 'Group_houseRules');

  await tap('Button_start');
  const seen = [];
  for (let i = 0; i < 40 && !(await page.isVisible(by('Object_discuss'))); i += 1) {
    await tap('Button_showHide');
    await page.waitForTimeout(650);
    if (await page.isVisible(by('Text_cipher'))) seen.push(await page.textContent(by('Text_cipher')));
  }
  const blank = seen.indexOf('白板加油') + 1;
  const civilians = seen.find((word) => seen.filter((other) => other === word).length === 4);
  await later(15_000);
  await shot('timer-running', 'Text_discuss');
  await later(50_000);
  await shot('timer-out', 'Text_discuss');

  await page.fill(by('InputField_discuss'), String(blank));
  await tap('Button_confirm');
  await shot('guess-asked', 'Group_blankGuess');
  await page.fill(by('InputField_blankGuess'), '我猜不到');
  await tap('Button_guessWord');
  await shot('guess-wrong', 'Text_blankGuessResult');
  await tap('Button_undoVote');
  await page.fill(by('InputField_discuss'), String(blank));
  await tap('Button_confirm');
  await page.fill(by('InputField_blankGuess'), civilians);
  await tap('Button_guessWord');
  await shot('guess-won', 'Text_blankGuessResult');
  await close();
}

// A game night at 390x844 and 320x568: the names panel, the named deal, the seat buttons, the verdict's
// recap with the points and the scores, the scores on the set-up screen and 重新計分 armed.
async function nightShots(page, server, shot, tap, tapAndWait) {
  for (const [width, height, suffix] of [
    [390, 844, ''],
    [320, 568, '-320'],
  ]) {
    await page.setViewportSize({ width, height });
    await page.goto(server.url);
    await page.waitForSelector('html.ready');
    // A night of its own: no round, names or scores left by the shots before.
    await page.evaluate(() => {
      for (const key of Object.keys(localStorage)) {
        if (['Round.json', 'Names.json', 'Scores.json', 'Counts.json', 'Bag.json'].some((own) => key.endsWith(own))) localStorage.removeItem(key);
      }
    });
    await page.reload();
    await page.waitForSelector('html.ready');
    await page.fill('[data-name="InputField_people"]', '3');
    await page.fill('[data-name="InputField_spy"]', '1');
    await page.fill('[data-name="InputField_whiteboard"]', '1');
    await page.fill('[data-name="InputField_customPeople"]', '');
    await page.fill('[data-name="InputField_customSpy"]', '');
    await tap('Button_names');
    for (const [seat, name] of [[1, '小明'], [2, '阿華'], [3, '美美'], [5, '大雄']]) {
      await page.fill(`[data-name="InputField_name${seat}"]`, name);
    }
    await settle(page);
    await page.locator('[data-name="Group_names"]').scrollIntoViewIfNeeded();
    await shot(`18-names${suffix}`);

    await tap('Button_start');
    await shot(`19-named-turn${suffix}`);
    await tapAndWait('Button_showHide');
    await shot(`20-named-word${suffix}`);
    await tapAndWait('Button_showHide');
    while (!(await page.isVisible('[data-name="Object_discuss"]'))) await tapAndWait('Button_showHide');
    await tap('Button_voteSeat2');
    await shot(`21-vote-seats${suffix}`);

    // Vote on, seat by seat, until a verdict: the round told back, its points and the table.
    for (let seat = 2; seat <= 5 && !(await page.isVisible('[data-name="Text_recap"]')); seat += 1) {
      await tap(`Button_voteSeat${seat}`);
      await tap('Button_confirm');
    }
    await page.locator('[data-name="Text_roundScores"]').scrollIntoViewIfNeeded();
    await settle(page);
    await shot(`22-recap${suffix}`);

    await tap('Button_end');
    await page.locator('[data-name="Group_scores"]').scrollIntoViewIfNeeded();
    await settle(page);
    await shot(`23-scores${suffix}`);
    await tap('Button_resetScores');
    await shot(`24-reset-armed${suffix}`);
  }
  await page.setViewportSize({ width: 390, height: 844 });
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
