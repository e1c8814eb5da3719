// The set-up screen's help on the page: the chosen list's line follows the chooser and the pairs a round uses,
// − and + write the count fields (typing still works) under their spoken names with 共 N 人 under them, and
// the texts beside the specified ones: 場上還有 over the survivor line, the notes after the introduction.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { useServerAndBrowser, helpers } = require('./chromium.js');

const shared = useServerAndBrowser();

const field = (page, name) => page.inputValue(`[data-name="${name}"]`);

// The pairs the list line says are left.
async function pairsLeft(page) {
  const line = await helpers.text(page, 'Text_listLine');
  const match = line.match(/還有 (\d+) 對沒出過/);
  assert.ok(match, line);
  return Number(match[1]);
}

test('the list line names the chosen list and counts down the pairs its rounds use', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  assert.match(await helpers.text(page, 'Text_listLine'), /^謎組一（食物、用品與職業‧中等）\n還有 \d+ 對沒出過，出完會從頭再來$/);
  for (const [caption, line] of [
    ['謎組二', /^謎組二（自然、人物與節慶‧困難）\n/],
    ['謎組三', /^謎組三（親子‧簡單）\n/],
    ['謎組四', /^謎組四（台灣生活‧中等）\n/],
    ['自訂四', /^自訂四還沒有詞，開局會改用謎組一的詞$/],
    ['謎組三', /^謎組三（親子‧簡單）\n/],
  ]) {
    await page.selectOption('[data-name="Dropdown_puzzle"]', caption);
    await helpers.frames(page, 2);
    assert.match(await helpers.text(page, 'Text_listLine'), line, caption);
  }
  const before = await pairsLeft(page);
  await page.fill('[data-name="InputField_people"]', '2');
  await page.fill('[data-name="InputField_spy"]', '1');
  await helpers.tap(page, 'Button_start');
  await helpers.distribute(page);
  // 結束這局 asks for a second tap while the round is undecided.
  await helpers.tap(page, 'Button_end');
  if (await helpers.shown(page, 'Button_end')) await helpers.tap(page, 'Button_end');
  assert.equal(await helpers.shown(page, 'Object_ready'), true);
  assert.equal(await pairsLeft(page), before === 1 ? 100 : before - 1);
  await page.close();
});

test('− and + step the counts by their spoken names, typing still works, and 共 N 人 follows both', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  const button = (name) => page.getByRole('button', { name, exact: true });
  // The first + on an empty field gives the fewest of that role a round takes: 2 civilians.
  for (let i = 0; i < 2; i += 1) await button('平民加一').click();
  await button('臥底加一').click();
  await button('白板加一').click();
  await button('白板減一').click();
  await helpers.frames(page, 2);
  assert.deepEqual(
    [await field(page, 'InputField_people'), await field(page, 'InputField_spy'), await field(page, 'InputField_whiteboard')],
    ['3', '1', '0'],
  );
  assert.equal(await helpers.text(page, 'Text_countTotal'), '共 4 人');
  await page.fill('[data-name="InputField_people"]', '6');
  await helpers.frames(page, 2);
  assert.equal(await helpers.text(page, 'Text_countTotal'), '共 7 人');
  await button('平民減一').click();
  await helpers.frames(page, 2);
  assert.equal(await field(page, 'InputField_people'), '5');
  // The set-up reads what the buttons wrote, as it reads typing.
  await helpers.tap(page, 'Button_start');
  assert.equal(await helpers.shown(page, 'Object_distribute'), true);
  await page.close();
});

test('場上還有 sits over the survivor line, and the notes for a first game follow the introduction', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  await helpers.tap(page, 'Button_introduction');
  const notes = page.locator('[data-name="Text_introductionNotes"]');
  assert.equal(await notes.isVisible(), true);
  const order = await page.evaluate(() => {
    const content = document.querySelector('[data-name="Introduction_content"]');
    const added = document.querySelector('[data-name="Text_introductionNotes"]');
    return Boolean(content.compareDocumentPosition(added) & Node.DOCUMENT_POSITION_FOLLOWING) && content.parentElement === added.parentElement;
  });
  assert.equal(order, true, 'after the introduction, in the same scrolling box');
  assert.match(await notes.textContent(), /4 平民 1 臥底 1 白板時，平民每人 \+5，臥底每人 \+1，白板每人 \+2/);
  await helpers.tap(page, 'Button_introductionBack');

  await page.fill('[data-name="InputField_people"]', '2');
  await page.fill('[data-name="InputField_spy"]', '1');
  await helpers.tap(page, 'Button_start');
  await helpers.distribute(page);
  assert.equal(await helpers.text(page, 'Text_survivalCaption'), '場上還有');
  // Right over the survivor line's text, clear of it.
  const place = await page.evaluate(() => {
    const caption = document.querySelector('[data-name="Text_survivalCaption"]').getBoundingClientRect();
    const range = document.createRange();
    range.selectNodeContents(document.querySelector('[data-name="Text_survival"]'));
    const text = range.getBoundingClientRect();
    return { captionBottom: caption.bottom, textTop: text.top };
  });
  assert.ok(place.captionBottom <= place.textTop && place.textTop - place.captionBottom < 24, JSON.stringify(place));
  await page.close();
});
