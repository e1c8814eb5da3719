// The page when its storage fails: blocked or full storage, a save that cannot be read, two tabs on one
// save, leaving with unsaved rows and a save that stops halfway.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { useServerAndBrowser, helpers } = require('./chromium.js');

const shared = useServerAndBrowser();
const saveKey = '/wordmole//Data.json';

async function fill(page, values) {
  for (const [name, value] of Object.entries(values)) await page.fill(`[data-name="${name}"]`, value);
}

// A page whose storage holds nothing yet, with `init` run before the page's own scripts.
async function pageWith(init, arg) {
  const page = await shared.browser.context.newPage();
  await page.addInitScript(() => {
    if (!sessionStorage.getItem('cleared')) {
      localStorage.clear();
      sessionStorage.setItem('cleared', '1');
    }
  });
  if (init) await page.addInitScript(init, arg);
  await helpers.open(page, shared.server.url);
  return page;
}

function stored(page) {
  return page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((key) => [key, localStorage.getItem(key)])));
}

async function openEditor(page, list = 'Button_custom1') {
  await helpers.tap(page, 'Button_option');
  await helpers.tap(page, list);
  return page.locator('[data-name="Rows"] input');
}

test('storage failure: a built-in list cannot start and says why; typed-in words still play', async () => {
  const refusals = {
    'storage switched off': () => {
      Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('The operation is insecure.', 'SecurityError');
        },
      });
    },
    'every call throws': () => {
      for (const name of ['getItem', 'setItem']) {
        Storage.prototype[name] = () => {
          throw new DOMException('The operation is insecure.', 'SecurityError');
        };
      }
    },
    'full before the first visit': () => {
      Storage.prototype.setItem = () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    },
  };
  for (const [what, refuse] of Object.entries(refusals)) {
    const page = await pageWith(refuse);
    await fill(page, { InputField_people: '2', InputField_spy: '1' });
    await helpers.tap(page, 'Button_start');
    assert.equal(await helpers.shown(page, 'Object_ready'), true, what);
    assert.equal(await helpers.shown(page, 'Text_startReason'), true, what);
    assert.equal(await helpers.text(page, 'Text_startReason'), '瀏覽器不讓遊戲存檔，內建題庫無法使用；可以自己出題', what);
    assert.equal(await helpers.shown(page, 'Button_resetSave'), false, `${what}: nothing to reset`);
    if (process.env.WORDMOLE_SHOTS) await page.screenshot({ path: `${process.env.WORDMOLE_SHOTS}/storage-refused.png` });

    await fill(page, { InputField_customPeople: '拿鐵', InputField_customSpy: '卡布奇諾' });
    await helpers.frames(page);
    assert.equal(await helpers.shown(page, 'Text_startReason'), false, `${what}: the reason goes once a field changes`);
    await helpers.tap(page, 'Button_start');
    const seen = await helpers.distribute(page);
    assert.deepEqual([...new Set(seen)].sort(), ['卡布奇諾', '拿鐵'].sort(), what);
    await page.close();
  }
});

test('reset save: a save that cannot be read is kept under a key of its own, then replaced after two taps', async () => {
  const page = await pageWith();
  await page.evaluate((key) => localStorage.setItem(key, '{"version":18,"language":"Chin'), saveKey);
  await page.reload();
  await page.waitForSelector('html.ready');
  assert.equal(await helpers.shown(page, 'Button_resetSave'), true, 'offered on the set-up screen');
  await fill(page, { InputField_people: '2', InputField_spy: '1' });
  await helpers.tap(page, 'Button_start');
  assert.equal(await helpers.shown(page, 'Object_ready'), true);
  assert.equal(
    await helpers.text(page, 'Text_startReason'),
    '存檔讀不出來，內建題庫無法使用；可以自己出題，或按「重設存檔」重新開始',
  );

  // One tap only arms it; the prompt goes again after 3 s.
  await helpers.tap(page, 'Button_resetSave');
  assert.equal(await helpers.shown(page, 'Text_resetArmed'), true);
  if (process.env.WORDMOLE_SHOTS) await page.screenshot({ path: `${process.env.WORDMOLE_SHOTS}/reset-armed.png` });
  assert.equal((await stored(page))[saveKey], '{"version":18,"language":"Chin');
  await page.waitForTimeout(3200);
  await helpers.frames(page);
  assert.equal(await helpers.shown(page, 'Text_resetArmed'), false, 'disarmed after 3 s');
  await helpers.tap(page, 'Button_resetSave');
  assert.equal((await stored(page))[saveKey], '{"version":18,"language":"Chin', 'a late second tap only arms again');

  await helpers.tap(page, 'Button_resetSave');
  const after = await stored(page);
  const backups = Object.keys(after).filter((key) => after[key] === '{"version":18,"language":"Chin');
  assert.equal(backups.length, 1, 'the old value kept once');
  assert.equal(backups[0].endsWith('Data.json'), false, 'under a key of its own');
  assert.equal(JSON.parse(after[saveKey]).version, 18, 'a new save');
  assert.equal(await helpers.shown(page, 'Button_resetSave'), false);
  assert.equal(await helpers.text(page, 'Text_startReason'), '已重設存檔，舊存檔另外留了一份');
  if (process.env.WORDMOLE_SHOTS) await page.screenshot({ path: `${process.env.WORDMOLE_SHOTS}/reset-done.png` });

  await helpers.tap(page, 'Button_start');
  assert.equal(await helpers.shown(page, 'Object_distribute'), true, 'the built-in list plays again');
  await page.close();
});

test('two tabs: a save changed in another tab is read again before this tab writes, and the player is told', async () => {
  const first = await pageWith();
  let rows = await openEditor(first);
  await rows.nth(0).fill('貓');
  await rows.nth(1).fill('狗');
  await helpers.tap(first, 'Button_save');
  await helpers.tap(first, 'Button_toCustom');
  await helpers.tap(first, 'Button_custom1');

  // A tab of an older build, still open after an update, takes no lock on the table: both tabs write.
  const second = await shared.browser.context.newPage();
  await second.addInitScript(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { value: { request: (name, options, granted) => Promise.resolve(granted({ name })) } });
  });
  await helpers.open(second, shared.server.url);
  const secondRows = await openEditor(second);
  assert.equal(await secondRows.nth(0).inputValue(), '貓');

  // The first tab changes row 1; the second, still showing 貓 / 狗 there, edits row 2.
  await rows.nth(0).fill('獅子');
  await rows.nth(1).fill('老虎');
  await helpers.tap(first, 'Button_save');
  await secondRows.nth(2).fill('蘋果');
  await secondRows.nth(3).fill('香蕉');
  await helpers.tap(second, 'Button_save');
  const list = async () => JSON.parse((await stored(second))[saveKey]).puzzle_custom_1.slice(0, 4);
  assert.deepEqual(await list(), ['獅子', '老虎', '', ''], 'nothing written over the other tab');
  assert.equal(await helpers.shown(second, 'Text_saveChanged'), true);
  assert.equal(await helpers.text(second, 'Text_saveChanged'), '這組詞剛在別的分頁改過，已重新讀取；你改的列還在，再按一次儲存');
  assert.equal(await secondRows.nth(0).inputValue(), '獅子', 'the other tab\'s row read again');
  assert.equal(await secondRows.nth(2).inputValue(), '蘋果', 'this tab\'s own edit kept');
  if (process.env.WORDMOLE_SHOTS) await second.screenshot({ path: `${process.env.WORDMOLE_SHOTS}/two-tabs.png` });

  await helpers.tap(second, 'Button_save');
  assert.deepEqual(await list(), ['獅子', '老虎', '蘋果', '香蕉']);
  assert.equal(await helpers.shown(second, 'Text_saveChanged'), false);
  await first.close();
  await second.close();
});

test('beforeunload: leaving with unsaved editor rows asks the browser first', async () => {
  const page = await pageWith();
  const rows = await openEditor(page);
  const asked = [];
  page.on('dialog', (dialog) => {
    asked.push(dialog.type());
    dialog.dismiss();
  });
  await rows.nth(0).fill('貓');
  await helpers.frames(page);
  await page.close({ runBeforeUnload: true });
  await helpers.frames(page);
  assert.deepEqual(asked, ['beforeunload'], 'an unsaved row asks');
  assert.equal(page.isClosed(), false, 'and staying keeps the page');

  await rows.nth(1).fill('狗');
  await helpers.tap(page, 'Button_save');
  const closed = new Promise((resolve) => page.once('close', resolve));
  await page.close({ runBeforeUnload: true });
  await closed;
  assert.deepEqual(asked, ['beforeunload'], 'saved rows leave without asking');
});

test('a failed 儲存 says which rows were kept, and leaving still asks', async () => {
  // A save file longer than `largest` is refused, as a nearly full storage refuses it.
  const page = await pageWith(() => {
    const setItem = Storage.prototype.setItem;
    window.largest = Infinity;
    Storage.prototype.setItem = function (key, value) {
      if (key.endsWith('Data.json') && value.length > window.largest) {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      }
      return setItem.call(this, key, value);
    };
  });
  const rows = await openEditor(page);
  const words = ['貓', '狗', '蘋果', '香蕉', '紅茶', '綠茶'];
  for (const [i, word] of words.entries()) await rows.nth(i).fill(word);
  // Room for the first two rows' words and no more.
  await page.evaluate(() => {
    const save = Object.keys(localStorage).find((key) => key.endsWith('Data.json'));
    window.largest = localStorage.getItem(save).length + '貓狗蘋果香蕉'.length;
  });
  await helpers.tap(page, 'Button_save');
  assert.equal(await helpers.text(page, 'Text_saveReport'), '儲存失敗：第 1、2 列已儲存，第 3 列沒有儲存；請再按一次儲存');
  if (process.env.WORDMOLE_SHOTS) await page.screenshot({ path: `${process.env.WORDMOLE_SHOTS}/save-failed.png` });
  await helpers.tap(page, 'Button_toCustom');
  assert.equal(await helpers.shown(page, 'Object_customing'), true, 'a failed save is not a saved one');
  assert.equal(await helpers.text(page, 'Text_saveReport'), '還有修改沒儲存；再按一次「返回」會放棄這些修改');

  // Asked once, then a save that fails again: leaving asks again.
  await helpers.tap(page, 'Button_save');
  assert.equal(await helpers.text(page, 'Text_saveReport'), '儲存失敗：第 1、2 列已儲存，第 3 列沒有儲存；請再按一次儲存');
  await helpers.tap(page, 'Button_toCustom');
  assert.equal(await helpers.shown(page, 'Object_customing'), true, 'asked again after the failed save');

  await page.evaluate(() => {
    window.largest = Infinity;
  });
  await helpers.tap(page, 'Button_save');
  assert.equal(await helpers.text(page, 'Text_saveReport'), '已儲存，共 3 對');
  await page.close();
});
