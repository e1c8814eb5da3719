// Times the two commands that save in headless Chromium and prints them: Startgame with a built-in list and getCustom with 45 filled rows;
// and the editor's opening, to its screen shown, with its longest frame.
// The timings are printed, never asserted (the goals, under 5 ms and under 50 ms, are for a person to read).
// WORDMOLE_PERF_CPU=4 slows the page's CPU that many times (Chromium's throttling), as a cheap phone.
'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const { useServerAndBrowser, helpers } = require('./chromium.js');

const repetitions = Number(process.env.WORDMOLE_PERF_REPETITIONS || 7);
const cpu = Number(process.env.WORDMOLE_PERF_CPU || 1);

const shared = useServerAndBrowser();

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// A tap's command runs inside the click handler, saves included; the screen
// changes at later frames. So the time of the click is the command's time.
function timeClick(page, name) {
  return page.evaluate((selector) => {
    const button = document.querySelector(selector);
    const start = performance.now();
    button.click();
    return performance.now() - start;
  }, `[data-name="${name}"]`);
}

function report(what, goal, times) {
  const shown = times.map((time) => time.toFixed(2)).join(' ');
  console.log(
    `browser timing: ${what}: median ${median(times).toFixed(2)} ms (goal < ${goal} ms) over ${times.length} runs, CPU x${cpu}: ${shown}`,
  );
}

async function openPage() {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  if (cpu !== 1) {
    const session = await page.context().newCDPSession(page);
    await session.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  }
  return page;
}

test('Startgame with a built-in list, timed', async () => {
  const page = await openPage();
  await page.selectOption('[data-name="Dropdown_puzzle"]', '謎組一');
  await page.fill('[data-name="InputField_people"]', '2');
  await page.fill('[data-name="InputField_spy"]', '1');
  const times = [];
  for (let run = 0; run < repetitions; run += 1) {
    times.push(await timeClick(page, 'Button_start'));
    await helpers.frames(page);
    // The round really started; play it through to be back on the set-up screen.
    assert.equal(await helpers.shown(page, 'Object_distribute'), true);
    await helpers.distribute(page);
    // No verdict: 結束這局 asks for a second tap.
    await helpers.tap(page, 'Button_end');
    await helpers.tap(page, 'Button_end');
  }
  report('Startgame with built-in list 1', 5, times);
  await page.close();
});

test('getCustom with 45 filled rows, timed', async () => {
  const page = await openPage();
  await helpers.tap(page, 'Button_option');
  await helpers.tap(page, 'Button_custom1');
  const rows = page.locator('[data-name="Rows"] input');
  assert.equal(await rows.count(), 90);
  const times = [];
  for (let run = 0; run < repetitions; run += 1) {
    // New words every run, so every row is really written again.
    for (let field = 0; field < 90; field += 1) await rows.nth(field).fill(`詞${run}-${field}`);
    times.push(await timeClick(page, 'Button_save'));
  }
  const saved = await page.evaluate(() =>
    Object.keys(localStorage)
      .filter((key) => key.endsWith('Data.json'))
      .map((key) => localStorage.getItem(key)),
  );
  assert.equal(saved.length, 1);
  assert.match(saved[0], new RegExp(`"puzzle_custom_1":\\["詞${repetitions - 1}-0","詞${repetitions - 1}-1"`));
  report('getCustom with 45 filled rows', 50, times);
  await page.close();
});

// From the tap on a list's button to the first frame that shows the editor (the two frames of the
// screen's promotion included), and the longest frame on the way.
test('the editor opening, timed', async () => {
  const page = await openPage();
  await helpers.tap(page, 'Button_option');
  const times = [];
  const frames = [];
  for (let run = 0; run < repetitions; run += 1) {
    const opening = await page.evaluate(
      () =>
        new Promise((resolve) => {
          const editor = document.querySelector('[data-name="Object_customing"]');
          const start = performance.now();
          let last = start;
          let longest = 0;
          const look = (now) => {
            longest = Math.max(longest, now - last);
            last = now;
            if (editor.hidden) requestAnimationFrame(look);
            else resolve({ shown: performance.now() - start, longest: Math.max(longest, performance.now() - last) });
          };
          document.querySelector('[data-name="Button_custom1"]').click();
          requestAnimationFrame(look);
        }),
    );
    // Its first frame painted, then back to the menu for the next run.
    await helpers.frames(page, 2);
    assert.equal(await helpers.shown(page, 'Object_customing'), true);
    times.push(opening.shown);
    frames.push(opening.longest);
    await helpers.tap(page, 'Button_toCustom');
  }
  report('the editor opened', 50, times);
  report('the longest frame while it opened', 50, frames);
  await page.close();
});
