// A custom list edited in the page, saved to localStorage, and played after the page is loaded again.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { useServerAndBrowser, helpers } = require('./chromium.js');

const shared = useServerAndBrowser();

test('a saved custom list survives a reload and deals its words', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);

  await helpers.tap(page, 'Button_option');
  assert.equal(await helpers.shown(page, 'Object_custom'), true);
  await helpers.tap(page, 'Button_custom2');
  assert.equal(await helpers.shown(page, 'Object_customing'), true);
  assert.equal(await helpers.text(page, 'Text_customingPart'), '自訂二');
  const rows = page.locator('[data-name="Rows"] input');
  await rows.nth(0).fill('珍珠奶茶');
  await rows.nth(1).fill('木瓜牛奶');
  await helpers.tap(page, 'Button_save');

  const saved = await page.evaluate(() =>
    Object.keys(localStorage)
      .filter((key) => key.endsWith('Data.json'))
      .map((key) => localStorage.getItem(key)),
  );
  assert.equal(saved.length, 1, 'one save file');
  assert.match(saved[0], /"puzzle_custom_2":\["珍珠奶茶","木瓜牛奶"/);

  await page.reload();
  await page.waitForSelector('html.ready');

  // The editor shows the stored pair again after the reload.
  await helpers.tap(page, 'Button_option');
  await helpers.tap(page, 'Button_custom2');
  assert.equal(await rows.nth(0).inputValue(), '珍珠奶茶');
  assert.equal(await rows.nth(1).inputValue(), '木瓜牛奶');
  await helpers.tap(page, 'Button_toCustom');
  await helpers.tap(page, 'Button_toReady');

  await page.selectOption('[data-name="Dropdown_puzzle"]', '自訂二');
  await page.fill('[data-name="InputField_people"]', '2');
  await page.fill('[data-name="InputField_spy"]', '1');
  await helpers.tap(page, 'Button_start');
  const seen = await helpers.distribute(page);
  assert.equal(seen.length, 3);
  assert.deepEqual([...new Set(seen)].sort(), ['木瓜牛奶', '珍珠奶茶'].sort());
  await page.close();
});
