// Typed text is shown as text wherever it lands: never parsed as markup, never run.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { useServerAndBrowser, helpers } = require('./chromium.js');

const shared = useServerAndBrowser();

const civilians = '<img src=x onerror=alert(1)>';
const spies = '<b>x</b>';

// Fails the test if the page opened any dialog or made an element from the text.
function watch(page) {
  const dialogs = [];
  page.on('dialog', async (dialog) => {
    dialogs.push(dialog.message());
    await dialog.dismiss();
  });
  return {
    dialogs,
    async injected() {
      return page.evaluate(() => document.querySelectorAll('#game img, #game b, #game script').length);
    },
  };
}

test('direct words reach the word label and the answer line as text', async () => {
  const page = await shared.browser.context.newPage();
  const watcher = watch(page);
  await helpers.open(page, shared.server.url);
  await page.fill('[data-name="InputField_people"]', '2');
  await page.fill('[data-name="InputField_spy"]', '1');
  await page.fill('[data-name="InputField_customPeople"]', civilians);
  await page.fill('[data-name="InputField_customSpy"]', spies);
  await helpers.tap(page, 'Button_start');

  const seen = await helpers.distribute(page);
  assert.deepEqual([...new Set(seen)].sort(), [civilians, spies].sort());
  // The first tap only arms the answer, the second shows it.
  await helpers.tap(page, 'Button_answer');
  await helpers.tap(page, 'Button_answer');
  assert.equal(await helpers.text(page, 'Text_answer'), `平民：${civilians}   臥底：${spies}`);
  const runs = await page.locator('[data-name="Text_answer"] .run').allTextContents();
  assert.deepEqual(runs, [civilians, spies]);

  assert.equal(await watcher.injected(), 0);
  assert.deepEqual(watcher.dialogs, []);
  await page.close();
});

test('custom rows keep markup as typed through a save and a reload', async () => {
  const page = await shared.browser.context.newPage();
  const watcher = watch(page);
  await helpers.open(page, shared.server.url);
  await helpers.tap(page, 'Button_option');
  await helpers.tap(page, 'Button_custom3');
  const rows = page.locator('[data-name="Rows"] input');
  await rows.nth(0).fill(civilians);
  await rows.nth(1).fill(spies);
  await helpers.tap(page, 'Button_save');

  await page.reload();
  await page.waitForSelector('html.ready');
  await helpers.tap(page, 'Button_option');
  await helpers.tap(page, 'Button_custom3');
  assert.equal(await rows.nth(0).inputValue(), civilians);
  assert.equal(await rows.nth(1).inputValue(), spies);

  // And played from that list, the word label shows them as typed.
  await helpers.tap(page, 'Button_toCustom');
  await helpers.tap(page, 'Button_toReady');
  await page.selectOption('[data-name="Dropdown_puzzle"]', '自訂三');
  await page.fill('[data-name="InputField_people"]', '2');
  await page.fill('[data-name="InputField_spy"]', '1');
  await helpers.tap(page, 'Button_start');
  const seen = await helpers.distribute(page);
  assert.deepEqual([...new Set(seen)].sort(), [civilians, spies].sort());

  assert.equal(await watcher.injected(), 0);
  assert.deepEqual(watcher.dialogs, []);
  await page.close();
});

test('a very long pasted text reaches the game whole', async () => {
  const page = await shared.browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await helpers.open(page, shared.server.url);
  // Larger than the module's 5 MiB stack would take (4 bytes reserved per character).
  const long = '長'.repeat(1500000);
  await page.fill('[data-name="InputField_people"]', '2');
  await page.fill('[data-name="InputField_spy"]', '1');
  await page.fill('[data-name="InputField_customPeople"]', long);
  await page.fill('[data-name="InputField_customSpy"]', 'x');
  await helpers.tap(page, 'Button_start');
  const seen = await helpers.distribute(page);
  assert.ok(seen.includes(long), 'the civilians see the whole word');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a lone surrogate typed in the editor is stored as U+FFFD, never as another character', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  await helpers.tap(page, 'Button_option');
  await helpers.tap(page, 'Button_custom2');
  // Half of an emoji at the end, and the other half alone before a word: as a keyboard or a cut paste leaves them.
  const typed = ['貓\uD83D', '\uDC00狗'];
  const rows = page.locator('[data-name="Rows"] input');
  for (const [at, text] of typed.entries()) {
    await rows.nth(at).evaluate((input, value) => {
      input.value = value;
      input.dispatchEvent(new Event('input', { bubbles: true }));
    }, text);
  }
  await helpers.tap(page, 'Button_save');
  const stored = await page.evaluate(() => {
    const key = Object.keys(localStorage).find((name) => name.endsWith('Data.json'));
    return JSON.parse(localStorage.getItem(key)).puzzle_custom_2.slice(0, 2);
  });
  assert.deepEqual(stored, ['貓\uFFFD', '\uFFFD狗']);
  await page.close();
});
