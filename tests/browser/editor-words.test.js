// The typed words' notice and its clear button on the set-up screen, and a row's delete control in the
// editor, played by touch at phone sizes.
'use strict';

const { test, before, after } = require('./clock');
const assert = require('node:assert/strict');
const { launch, serve, helpers } = require('./chromium.js');

// A touch screen, so the controls are tapped as a phone taps them.
const shared = { server: null, browser: null };
before(async () => {
  shared.server = await serve();
  shared.browser = await launch({ hasTouch: true });
});
after(async () => {
  await shared.browser?.close();
  await shared.server?.stop();
});
const sizes = [
  [390, 844],
  [320, 568],
];

function overlaps(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

async function bigEnough(locator, what) {
  const box = await locator.boundingBox();
  assert.ok(box && box.width >= 48 && box.height >= 48, `${what}: ${JSON.stringify(box)}`);
  return box;
}

async function storedList(page) {
  return page.evaluate(() => {
    const key = Object.keys(localStorage).find((name) => name.endsWith('Data.json'));
    return JSON.parse(localStorage.getItem(key)).puzzle_custom_1;
  });
}

test('after a round of typed words the set-up screen says so, and × empties both fields', async () => {
  for (const [width, height] of sizes) {
    const page = await shared.browser.context.newPage();
    await page.setViewportSize({ width, height });
    await helpers.open(page, shared.server.url);
    assert.equal(await helpers.shown(page, 'Group_typedWords'), false, 'no notice before any round');
    await page.fill('[data-name="InputField_people"]', '2');
    await page.fill('[data-name="InputField_spy"]', '1');
    await page.fill('[data-name="InputField_customPeople"]', '甲');
    await page.fill('[data-name="InputField_customSpy"]', '乙');
    await helpers.tap(page, 'Button_start');
    await helpers.distribute(page);
    // Undecided: the first tap on 結束這局 only arms it.
    await helpers.tap(page, 'Button_end');
    await helpers.tap(page, 'Button_end');
    assert.equal(await helpers.shown(page, 'Object_ready'), true);
    assert.equal(await helpers.shown(page, 'Group_typedWords'), true, `notice at ${width}x${height}`);
    assert.equal(await helpers.text(page, 'Text_typedWords'), '上一局用了這兩個詞');

    const clear = page.getByRole('button', { name: '清除這兩個詞' });
    const box = await bigEnough(clear, `× at ${width}x${height}`);
    for (const field of ['InputField_customPeople', 'InputField_customSpy']) {
      const fieldBox = await page.locator(`[data-name="${field}"]`).boundingBox();
      assert.ok(!overlaps(box, fieldBox), `× covers ${field}`);
      assert.ok(fieldBox.width >= 100, `${field} squeezed to ${fieldBox.width}px`);
    }
    await helpers.deliberate(page);
    await clear.tap();
    await helpers.frames(page, 2);
    assert.equal(await page.inputValue('[data-name="InputField_customPeople"]'), '');
    assert.equal(await page.inputValue('[data-name="InputField_customSpy"]'), '');
    assert.equal(await helpers.shown(page, 'Group_typedWords'), false);
    await page.close();
  }
});

test('typing in a typed word after the round takes the notice away', async () => {
  const page = await shared.browser.context.newPage();
  await page.setViewportSize({ width: 390, height: 844 });
  await helpers.open(page, shared.server.url);
  await page.fill('[data-name="InputField_people"]', '2');
  await page.fill('[data-name="InputField_spy"]', '1');
  await page.fill('[data-name="InputField_customPeople"]', '甲');
  await page.fill('[data-name="InputField_customSpy"]', '乙');
  await helpers.tap(page, 'Button_start');
  await helpers.distribute(page);
  await helpers.tap(page, 'Button_end');
  await helpers.tap(page, 'Button_end');
  assert.equal(await helpers.shown(page, 'Group_typedWords'), true);
  await page.fill('[data-name="InputField_customSpy"]', '丙');
  await helpers.frames(page, 2);
  assert.equal(await helpers.shown(page, 'Group_typedWords'), false);
  await page.close();
});

test('a row\'s delete control removes its stored pair, and report and menu give the same count', async () => {
  for (const [width, height] of sizes) {
    const page = await shared.browser.context.newPage();
    await page.setViewportSize({ width, height });
    await helpers.open(page, shared.server.url);
    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await page.waitForSelector('html.ready');
    await helpers.tap(page, 'Button_option');
    await helpers.tap(page, 'Button_custom1');
    const fields = page.locator('[data-name="Rows"] input');
    const words = ['貓', '狗', '月亮', '太陽', '茶', '咖啡'];
    for (const [index, word] of words.entries()) await fields.nth(index).fill(word);
    await helpers.tap(page, 'Button_save');
    assert.equal(await helpers.text(page, 'Text_saveReport'), '已儲存，共 3 對');
    const before = await storedList(page);

    const remove = page.getByRole('button', { name: '刪除第2對' });
    const box = await bigEnough(remove, `delete at ${width}x${height}`);
    for (const index of [2, 3]) {
      const fieldBox = await fields.nth(index).boundingBox();
      assert.ok(!overlaps(box, fieldBox), 'the delete control covers a field');
      assert.ok(fieldBox.width >= 72, `a field squeezed to ${fieldBox.width}px at ${width}x${height}`);
    }
    assert.equal(await page.getByRole('button', { name: '刪除第4對' }).isVisible(), false, 'an empty row offers a delete');
    await helpers.deliberate(page);
    await remove.tap();
    await helpers.frames(page, 2);
    assert.equal(await fields.nth(2).inputValue(), '');
    assert.equal(await fields.nth(3).inputValue(), '');
    assert.equal(await helpers.text(page, 'Text_saveReport'), '已刪除第 2 列，共 2 對');
    const after = await storedList(page);
    before[2] = '';
    before[3] = '';
    assert.deepEqual(after, before, 'only the deleted pair changed');

    await helpers.tap(page, 'Button_toCustom');
    assert.equal(await helpers.shown(page, 'Object_custom'), true, 'leaving asked about unsaved edits');
    assert.equal(await helpers.text(page, 'Text_customCount1'), '2 對');
    await page.close();
  }
});
