// Ways out of a round on the page: 重新設定 leaving the deal, 結束這局 asking for a second tap
// and where it sits, and the browser's back button (page.goBack) on every screen.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { useServerAndBrowser, helpers } = require('./chromium.js');

const shared = useServerAndBrowser();
const by = (name) => `[data-name="${name}"]`;

async function opened() {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  return page;
}

async function dealt(page, people = '3', spy = '1') {
  await page.fill(by('InputField_people'), people);
  await page.fill(by('InputField_spy'), spy);
  await helpers.tap(page, 'Button_start');
}

// The browser's back button, and the frames the game's answer takes to show.
async function back(page) {
  const before = await page.evaluate(() => window.wordmole.backs);
  await helpers.deliberate(page);
  await page.goBack();
  await page.waitForFunction((count) => window.wordmole.backs > count, before);
  await helpers.settled(page);
  return page.evaluate(() => window.wordmole.lastTap);
}

test('back on the set-up screen leaves the page, also after a screen was visited', async () => {
  const page = await shared.browser.context.newPage();
  await page.goto('about:blank');
  await helpers.open(page, shared.server.url);
  await helpers.tap(page, 'Button_introduction');
  assert.equal(await back(page), 'Ran');
  assert.equal(await helpers.shown(page, 'Object_ready'), true);
  await page.goBack();
  await page.waitForURL('about:blank');
  await page.close();
});

test('back from the editor goes through its question, then to the menu, then to set-up', async () => {
  const page = await opened();
  await helpers.tap(page, 'Button_option');
  await helpers.tap(page, 'Button_custom3');
  await page.fill(`${by('Row_2')} input:nth-of-type(2)`, '星星');
  assert.equal(await back(page), 'Asked');
  assert.equal(await helpers.shown(page, 'Text_saveReport'), true);
  assert.equal(await helpers.shown(page, 'Object_customing'), true);
  assert.equal(await back(page), 'Ran');
  assert.equal(await helpers.shown(page, 'Object_custom'), true);
  assert.equal(await back(page), 'Ran');
  assert.equal(await helpers.shown(page, 'Object_ready'), true);
  await page.close();
});

test('重新設定 leaves an unseen deal at once and a seen one at a second tap, with the counts kept', async () => {
  const page = await opened();
  await dealt(page, '4', '1');
  await helpers.tap(page, 'Button_redeal');
  assert.equal(await helpers.shown(page, 'Object_ready'), true);
  assert.equal(await page.inputValue(by('InputField_people')), '4');
  assert.equal(await page.inputValue(by('InputField_spy')), '1');

  await helpers.tap(page, 'Button_start');
  await helpers.tap(page, 'Button_showHide');  // the counter stands before player 1: his word shows
  assert.equal(await helpers.shown(page, 'Text_cipher'), true);
  assert.equal(await helpers.text(page, 'Text_playerNumber'), '玩家1');
  await helpers.tap(page, 'Button_redeal');
  assert.equal(await page.evaluate(() => window.wordmole.lastTap), 'Armed');
  assert.equal(await helpers.shown(page, 'Text_redealArmed'), true);
  assert.equal(await helpers.shown(page, 'Object_distribute'), true);
  await helpers.tap(page, 'Button_redeal');
  assert.equal(await helpers.shown(page, 'Object_ready'), true);
  assert.equal(await page.inputValue(by('InputField_people')), '4');

  // The next deal opens on the prompt to show a word, and back before any word leaves it at once.
  await helpers.tap(page, 'Button_start');
  assert.equal(await helpers.text(page, 'Text_remind'), '點擊顯示暗號');
  assert.equal(await helpers.shown(page, 'Text_cipher'), false);
  assert.equal(await back(page), 'Ran');
  assert.equal(await helpers.shown(page, 'Object_ready'), true);
  await page.close();
});

test('an armed 結束這局 runs out after 3 s on the page clock, and back mid-discussion arms it', async () => {
  const page = await opened();
  await dealt(page);
  await helpers.distribute(page);
  await helpers.tap(page, 'Button_end');
  assert.equal(await helpers.shown(page, 'Text_endArmed'), true);
  await page.waitForTimeout(3200);
  assert.equal(await helpers.shown(page, 'Text_endArmed'), false);
  assert.equal(await helpers.text(page, 'Button_end'), '結束這局再按一次結束這局');
  assert.equal(await back(page), 'Armed');
  assert.equal(await helpers.shown(page, 'Text_endArmed'), true);
  await helpers.tap(page, 'Button_end');
  assert.equal(await helpers.shown(page, 'Object_ready'), true);
  await page.close();
});

test('結束這局 sits in the lower part of the screen, with the heading and the vote entry on screen', async () => {
  for (const [width, height] of [
    [390, 844],
    [844, 390],
  ]) {
    const page = await shared.browser.context.newPage();
    await page.setViewportSize({ width, height });
    await helpers.open(page, shared.server.url);
    await dealt(page);
    await helpers.distribute(page);
    const place = await page.evaluate((names) => {
      const box = (name) => document.querySelector(`[data-name="${name}"]`).getBoundingClientRect();
      const end = box(names.end);
      return {
        endTop: end.top,
        endBottom: end.bottom,
        headingTop: box(names.heading).top,
        entryBottom: box(names.entry).bottom,
        entryTop: box(names.entry).top,
        height: innerHeight,
      };
    }, { end: 'Button_end', heading: 'Text_discuss', entry: 'InputField_discuss' });
    const where = `${width}x${height}: ${JSON.stringify(place)}`;
    assert.ok(place.endBottom <= place.height && place.endTop >= place.height * 0.6, where);
    assert.ok(place.headingTop >= 0 && place.entryBottom <= place.endTop, where);
    await page.close();
  }
});
