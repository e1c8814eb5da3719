// Times the two commands that save in headless Chromium and prints them: Startgame with a built-in list and getCustom with 45 filled rows;
// and the editor's opening, to its screen shown, with its longest frame.
// The timings are printed, never asserted (the goals, under 5 ms and under 50 ms, are for a person to read).
// WORDMOLE_PERF_CPU=4 slows the page's CPU that many times (Chromium's throttling), as a cheap phone.
'use strict';

const { test } = require('./clock');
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
// changes at later frames. So the time of the click is the command's time. The
// click comes as a player's deliberate tap, not the tail of the one before.
async function timeClick(page, name) {
  await helpers.deliberate(page);
  const time = await page.evaluate((selector) => {
    const button = document.querySelector(selector);
    const start = performance.now();
    button.click();
    return performance.now() - start;
  }, `[data-name="${name}"]`);
  await helpers.settled(page);
  return time;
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

// The editor's opening with 45 filled rows: from the tap on a list's button to the end of the first
// frame that shows the editor, drawn (its style, layout and paint done on the page's thread), and the
// longest frame on the way, as the time from the end of one frame (or the tap) to the end of the next.
// The game shows the editor two frames after the tap (its screen promotion), so an opening takes at
// least the wait for those frames (17 to 33 ms at 60 Hz) besides the drawing. Beside them: the
// browser's own count of frames over 50 ms (long-animation-frame entries) and where the page's thread
// spent the time (Chromium's metrics).
// Its tap comes as a player's deliberate one too, not the tail of the tap that closed the editor.
async function timeOpening(page, session, list) {
  const metrics = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map(({ name, value }) => [name, value]));
  await helpers.deliberate(page);
  return metrics().then(async (before) => {
    const opening = await page.evaluate(
      (name) =>
        new Promise((resolve) => {
          const editor = document.querySelector('[data-name="Object_customing"]');
          const long = [];
          const observer = new PerformanceObserver((entries) => long.push(...entries.getEntries()));
          observer.observe({ type: 'long-animation-frame' });
          // A task posted from a frame's animation callbacks runs once that frame is drawn.
          const afterDrawing = (then) => {
            const channel = new MessageChannel();
            channel.port1.onmessage = () => then(performance.now());
            channel.port2.postMessage(null);
          };
          const start = performance.now();
          const intervals = [];
          let previous = start;
          const look = () => {
            const shown = !editor.hidden;
            afterDrawing((end) => {
              intervals.push(end - previous);
              previous = end;
              if (!shown) {
                requestAnimationFrame(look);
                return;
              }
              // Long frames are reported a little after they end.
              setTimeout(() => {
                long.push(...observer.takeRecords());
                observer.disconnect();
                resolve({ shown: end - start, longest: Math.max(...intervals), long: long.filter((entry) => entry.startTime >= start).length });
              }, 100);
            });
          };
          document.querySelector(`[data-name="${name}"]`).click();
          requestAnimationFrame(look);
        }),
      list,
    );
    const after = await metrics();
    await helpers.settled(page);
    const spent = (name) => (after[name] - before[name]) * 1000;
    return { ...opening, style: spent('RecalcStyleDuration'), layout: spent('LayoutDuration'), script: spent('ScriptDuration') };
  });
}

test('the editor opening with 45 filled rows, timed: the first after a load, the same list again, another list', async () => {
  const page = await openPage();
  await helpers.tap(page, 'Button_option');
  const rows = page.locator('[data-name="Rows"] input');
  for (const [list, word] of [['Button_custom1', '詞'], ['Button_custom2', '字']]) {
    await helpers.tap(page, list);
    assert.equal(await rows.count(), 90);
    for (let field = 0; field < 90; field += 1) await rows.nth(field).fill(`${word}-${field}`);
    await helpers.tap(page, 'Button_save');
    await helpers.tap(page, 'Button_toCustom');
  }
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const kinds = { 'first after a load': [], 'the same list again': [], 'another list': [] };
  for (let run = 0; run < repetitions; run += 1) {
    await page.reload();
    await page.waitForSelector('html.ready');
    await session.send('Emulation.setCPUThrottlingRate', { rate: cpu });
    await helpers.tap(page, 'Button_option');
    // A player reads the menu before tapping a list.
    await page.waitForTimeout(500);
    for (const [kind, list, last] of [
      ['first after a load', 'Button_custom1', '詞-89'],
      ['the same list again', 'Button_custom1', '詞-89'],
      ['another list', 'Button_custom2', '字-89'],
    ]) {
      kinds[kind].push(await timeOpening(page, session, list));
      assert.equal(await helpers.shown(page, 'Object_customing'), true);
      assert.equal(await rows.nth(89).inputValue(), last);
      await helpers.tap(page, 'Button_toCustom');
    }
  }
  for (const [kind, openings] of Object.entries(kinds)) {
    report(`the editor opened (${kind}), to its first frame drawn`, 50, openings.map((opening) => opening.shown));
    report(`the longest frame while it opened (${kind})`, 50, openings.map((opening) => opening.longest));
    const medianOf = (key) => median(openings.map((opening) => opening[key])).toFixed(1);
    console.log(
      `browser timing: the editor opened (${kind}): frames over 50 ms (long-animation-frame) per run ${openings.map((opening) => opening.long).join(' ')}; ` +
        `medians of the page's thread: style ${medianOf('style')} ms, layout ${medianOf('layout')} ms, script ${medianOf('script')} ms`,
    );
  }
  await page.close();
});
