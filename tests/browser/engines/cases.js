// The cases every engine must pass: the deal's first tap, a double tap at the reveal, a round tapped to
// its verdict, the save surviving a reload, a custom list edited, saved and played after a reload, typed
// markup shown as text, the back gesture on every screen, 結束這局 asking for a second tap, and the
// offline reload; names and scores over a reload.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { launchEngine, waitFor } = require('./index.js');
const { serve, distributeWith } = require('../chromium.js');

const by = (name) => `[data-name="${name}"]`;

const helpers = {
  async open(page, url) {
    await page.goto(url);
    await waitFor(page, () => document.documentElement.classList.contains('ready'));
    // A round an earlier case left open would come back: every case opens at the set-up screen, with
    // no names and no scores.
    const kept = await page.evaluate(() => {
      const keys = Object.keys(localStorage).filter((key) => ['Round.json', 'Names.json', 'Scores.json'].some((own) => key.endsWith(own)) && localStorage.getItem(key));
      keys.forEach((key) => localStorage.removeItem(key));
      return keys.length;
    });
    if (kept) {
      await page.goto(url);
      await waitFor(page, () => document.documentElement.classList.contains('ready'));
    }
  },
  async frames(page, count = 3) {
    const start = await page.evaluate(() => window.wordmole.frames);
    await waitFor(page, (target) => window.wordmole.frames >= target, start + count);
  },
  // A player's tap, then the frames that promote the requested screen (the game says how many), and one more.
  async tap(page, name) {
    await page.click(by(name));
    await helpers.frames(page, (await page.evaluate(() => window.wordmole.promotionSteps)) + 1);
  },
  shown(page, name) {
    return page.evaluate((selector) => {
      const node = document.querySelector(selector);
      return Boolean(node) && node.getClientRects().length > 0;
    }, by(name));
  },
  text(page, name) {
    return page.evaluate((selector) => document.querySelector(selector).textContent, by(name));
  },
  value(page, selector) {
    return page.evaluate((target) => document.querySelector(target).value, selector);
  },
  distribute: (page) => distributeWith(helpers, page),
  // The back gesture, as the browser's back button gives it, and the frames that follow it.
  async back(page) {
    const before = await page.evaluate(() => window.wordmole.backs);
    await page.evaluate(() => history.back());
    await waitFor(page, (count) => window.wordmole.backs > count, before);
    await helpers.frames(page, (await page.evaluate(() => window.wordmole.promotionSteps)) + 1);
  },
  lastTap: (page) => page.evaluate(() => window.wordmole.lastTap),
  // How many times the page fetched the wasm module since it loaded.
  wasmFetches(page) {
    return page.evaluate(
      () => performance.getEntriesByType('resource').filter((entry) => entry.name.endsWith('/wordmole.wasm')).length,
    );
  },
};

function crossEngineCases(name) {
  const shared = { server: null, engine: null };
  before(async () => {
    shared.server = await serve();
    shared.engine = await launchEngine(name);
  });
  after(async () => {
    await shared.engine?.close();
    await shared.server?.stop();
  });

  test(`${name}: starts with a phone's viewport`, async (t) => {
    t.diagnostic(`engine: ${shared.engine.name}, ${shared.engine.version}`);
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    assert.deepEqual(await page.evaluate(() => [innerWidth, innerHeight]), [390, 844]);
    await page.close();
  });

  test(`${name}: a round tapped through reaches a verdict, with one wasm fetch and nothing logged amiss`, async (t) => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    // A figure, not a limit: the first visit's time to the set-up layout in this engine.
    const firstLayout = await page.evaluate(() => performance.getEntriesByName('wordmole-first-layout')[0]?.startTime);
    t.diagnostic(`${name}: first visit, set-up layout at ${Math.round(firstLayout)} ms`);
    await page.fill(by('InputField_people'), '3');
    await page.fill(by('InputField_spy'), '1');
    await helpers.tap(page, 'Button_start');
    assert.equal(await helpers.shown(page, 'Object_distribute'), true);
    assert.equal(await helpers.text(page, 'Text_playerNumber'), '玩家1');

    const seen = await helpers.distribute(page);
    assert.equal(seen.length, 4, JSON.stringify(seen));
    assert.equal(new Set(seen).size, 2);
    assert.equal(await helpers.text(page, 'Text_survival'), '平民：3   臥底：1   白板：0');

    await page.fill(by('InputField_discuss'), '1');
    await helpers.tap(page, 'Button_confirm');
    assert.match(await helpers.text(page, 'Text_identity'), /^1號玩家是(平民|臥底)$/);
    assert.match(await helpers.text(page, 'Text_discuss'), /^(平民|臥底)勝利$/);
    await helpers.tap(page, 'Button_answer');
    const answer = await helpers.text(page, 'Text_answer');
    for (const word of new Set(seen)) assert.ok(answer.includes(word), `${answer} names ${word}`);
    await helpers.tap(page, 'Button_end');
    assert.equal(await helpers.shown(page, 'Object_ready'), true);

    assert.equal(await helpers.wasmFetches(page), 1);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test(`${name}: one tap after load shows player 1's word`, async () => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    await page.fill(by('InputField_people'), '3');
    await page.fill(by('InputField_spy'), '1');
    await helpers.tap(page, 'Button_start');
    await helpers.tap(page, 'Button_showHide');
    assert.equal(await page.evaluate(() => window.wordmole.lastTap), 'Ran');
    assert.equal(await helpers.shown(page, 'Text_cipher'), true);
    assert.equal(await helpers.text(page, 'Text_playerNumber'), '玩家1');
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test(`${name}: two taps 120 ms apart leave player 1's word shown`, async () => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    await page.fill(by('InputField_people'), '3');
    await page.fill(by('InputField_spy'), '1');
    await helpers.tap(page, 'Button_start');
    await page.evaluate(async (selector) => {
      const button = document.querySelector(selector);
      button.click();
      await new Promise((resolve) => setTimeout(resolve, 120));
      button.click();
    }, by('Button_showHide'));
    await helpers.frames(page);
    assert.equal(await page.evaluate(() => window.wordmole.lastTap), 'Ignored');
    assert.equal(await helpers.shown(page, 'Text_cipher'), true);
    assert.equal(await helpers.text(page, 'Text_playerNumber'), '玩家1');
    await page.close();
  });

  test(`${name}: a custom list edited and saved survives a reload in localStorage and deals its words`, async () => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    await helpers.tap(page, 'Button_option');
    await helpers.tap(page, 'Button_custom2');
    assert.equal(await helpers.text(page, 'Text_customingPart'), '自訂二');
    const first = `${by('Row_1')} input:nth-of-type(1)`;
    const second = `${by('Row_1')} input:nth-of-type(2)`;
    await page.fill(first, '珍珠奶茶');
    await page.fill(second, '木瓜牛奶');
    await helpers.tap(page, 'Button_save');
    const saved = await page.evaluate(() =>
      Object.keys(localStorage)
        .filter((key) => key.endsWith('Data.json'))
        .map((key) => localStorage.getItem(key)),
    );
    assert.equal(saved.length, 1);
    assert.match(saved[0], /"puzzle_custom_2":\["珍珠奶茶","木瓜牛奶"/);

    await page.reload();
    await waitFor(page, () => document.documentElement.classList.contains('ready'));
    await helpers.tap(page, 'Button_option');
    await helpers.tap(page, 'Button_custom2');
    assert.equal(await helpers.value(page, first), '珍珠奶茶');
    assert.equal(await helpers.value(page, second), '木瓜牛奶');
    await helpers.tap(page, 'Button_toCustom');
    await helpers.tap(page, 'Button_toReady');

    await page.select(by('Dropdown_puzzle'), '自訂二');
    assert.equal(await helpers.value(page, by('Dropdown_puzzle')), '自訂二');
    await page.fill(by('InputField_people'), '2');
    await page.fill(by('InputField_spy'), '1');
    await helpers.tap(page, 'Button_start');
    const seen = await helpers.distribute(page);
    assert.deepEqual([...new Set(seen)].sort(), ['木瓜牛奶', '珍珠奶茶'].sort());
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test(`${name}: a reload mid-deal shows the deal at rest, one in the discussion keeps its survivors and identity line`, async () => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    // The round the custom list case left open would come back: start from the set-up screen.
    await page.evaluate(() => Object.keys(localStorage).filter((key) => key.endsWith('Round.json')).forEach((key) => localStorage.removeItem(key)));
    await page.reload();
    await waitFor(page, () => document.documentElement.classList.contains('ready'));
    await page.fill(by('InputField_people'), '3');
    await page.fill(by('InputField_spy'), '1');
    await helpers.tap(page, 'Button_start');
    let word = '';
    for (let taps = 0; taps < 3 && !word; taps += 1) {
      await helpers.tap(page, 'Button_showHide');
      if (await helpers.shown(page, 'Text_cipher')) word = await helpers.text(page, 'Text_cipher');
    }
    assert.ok(word, 'player 1 saw a word');
    await page.reload();
    await waitFor(page, () => document.documentElement.classList.contains('ready'));
    await helpers.frames(page, 2);
    assert.equal(await helpers.shown(page, 'Object_distribute'), true);
    assert.equal(await helpers.shown(page, 'Text_cipher'), false);
    assert.equal(await helpers.text(page, 'Text_cipher'), '');
    assert.equal(await helpers.text(page, 'Text_playerNumber'), '玩家1');
    const seen = await helpers.distribute(page);
    assert.equal(seen[0], word, 'player 1 sees the same word again');

    await page.fill(by('InputField_discuss'), '2');
    await helpers.tap(page, 'Button_confirm');
    const survival = await helpers.text(page, 'Text_survival');
    const identity = await helpers.text(page, 'Text_identity');
    await page.reload();
    await waitFor(page, () => document.documentElement.classList.contains('ready'));
    await helpers.frames(page, 2);
    assert.equal(await helpers.shown(page, 'Object_discuss'), true);
    assert.equal(await helpers.text(page, 'Text_survival'), survival);
    assert.equal(await helpers.shown(page, 'Text_identity'), true);
    assert.equal(await helpers.text(page, 'Text_identity'), identity);
    await helpers.tap(page, 'Button_end');
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  // Where the engine keeps the editor's boxes while it is away (app.js asks the engine), nothing of it
  // may take a tap or focus; where it cannot skip them, the editor away is not drawn at all.
  test(`${name}: the editor left, before and after its first opening, takes no tap and no focus`, async () => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    const reachable = () =>
      page.evaluate((selector) => {
        const away = document.querySelector(selector);
        const reached = [];
        for (let x = 2; x < innerWidth; x += 24) for (let y = 2; y < innerHeight; y += 24) if (away.contains(document.elementFromPoint(x, y))) reached.push(`tap ${x},${y}`);
        for (const control of away.querySelectorAll('input, button')) {
          control.focus();
          if (document.activeElement === control) reached.push(`focus ${control.getAttribute('aria-label') || control.dataset.name}`);
        }
        document.activeElement.blur();
        return reached;
      }, by('Object_customing'));
    await helpers.tap(page, 'Button_option');
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(await reachable(), []);
    await helpers.tap(page, 'Button_custom1');
    await helpers.tap(page, 'Button_toCustom');
    assert.deepEqual(await reachable(), []);
    await helpers.tap(page, 'Button_custom1');
    assert.equal(await helpers.shown(page, 'Object_customing'), true);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test(`${name}: typed markup is shown as text`, async () => {
    const civilians = '<img src=x onerror=alert(1)>';
    const spies = '<b>x</b>';
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    await page.fill(by('InputField_people'), '2');
    await page.fill(by('InputField_spy'), '1');
    await page.fill(by('InputField_customPeople'), civilians);
    await page.fill(by('InputField_customSpy'), spies);
    await helpers.tap(page, 'Button_start');
    const seen = await helpers.distribute(page);
    assert.deepEqual([...new Set(seen)].sort(), [civilians, spies].sort());
    await helpers.tap(page, 'Button_answer');
    assert.equal(await helpers.text(page, 'Text_answer'), `平民：${civilians}   臥底：${spies}`);
    assert.equal(await page.evaluate(() => document.querySelectorAll('#game img, #game b, #game script').length), 0);
    await page.close();
  });

  test(`${name}: back returns from the introduction, the custom-list menu and the editor, asking before edits go`, async () => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    await helpers.tap(page, 'Button_introduction');
    await helpers.back(page);
    assert.equal(await helpers.shown(page, 'Object_ready'), true);

    await helpers.tap(page, 'Button_option');
    await helpers.back(page);
    assert.equal(await helpers.shown(page, 'Object_ready'), true);

    await helpers.tap(page, 'Button_option');
    await helpers.tap(page, 'Button_custom1');
    await page.fill(`${by('Row_1')} input:nth-of-type(1)`, '月亮');
    await helpers.back(page);
    assert.equal(await helpers.lastTap(page), 'Asked');
    assert.equal(await helpers.shown(page, 'Object_customing'), true);
    await helpers.back(page);
    assert.equal(await helpers.shown(page, 'Object_custom'), true);
    await helpers.back(page);
    assert.equal(await helpers.shown(page, 'Object_ready'), true);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test(`${name}: 結束這局 and back in a round only arm until a second within 3 s; the deal's back arms 重新設定`, async () => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    await page.fill(by('InputField_people'), '3');
    await page.fill(by('InputField_spy'), '1');
    await helpers.tap(page, 'Button_start');
    while (!(await helpers.shown(page, 'Text_cipher'))) await helpers.tap(page, 'Button_showHide');
    await helpers.back(page);
    assert.equal(await helpers.lastTap(page), 'Armed');
    assert.equal(await helpers.text(page, 'Text_redealArmed'), '再按一次重新設定');
    assert.equal(await helpers.shown(page, 'Text_redealArmed'), true);
    assert.equal(await helpers.shown(page, 'Object_distribute'), true);
    await helpers.distribute(page);  // the next tap on the big button disarms it
    assert.equal(await helpers.shown(page, 'Object_discuss'), true);

    await helpers.tap(page, 'Button_end');
    assert.equal(await helpers.lastTap(page), 'Armed');
    assert.equal(await helpers.shown(page, 'Text_endArmed'), true);
    assert.equal(await helpers.text(page, 'Button_end'), '結束這局再按一次結束這局');
    assert.equal(await helpers.shown(page, 'Object_discuss'), true);
    await helpers.tap(page, 'Button_end');
    assert.equal(await helpers.shown(page, 'Object_ready'), true);
    assert.equal(await helpers.value(page, by('InputField_people')), '3');

    await helpers.tap(page, 'Button_start');
    await helpers.distribute(page);
    await helpers.back(page);
    assert.equal(await helpers.lastTap(page), 'Armed');
    assert.equal(await helpers.shown(page, 'Text_endArmed'), true);
    await helpers.back(page);
    assert.equal(await helpers.shown(page, 'Object_ready'), true);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test(`${name}: names beside the seats and the scores of a verdict, kept over a reload; 重新計分 asks twice`, async () => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    await helpers.tap(page, 'Button_names');
    await page.fill(by('InputField_people'), '2');
    await page.fill(by('InputField_spy'), '1');
    await helpers.frames(page);
    await page.fill(by('InputField_name1'), '小明');
    await helpers.frames(page);
    await helpers.tap(page, 'Button_start');
    assert.equal(await helpers.text(page, 'Text_seatName'), '請把手機交給 小明');
    await helpers.distribute(page);
    assert.equal(await helpers.text(page, 'Button_voteSeat1'), '1號 小明');
    await helpers.tap(page, 'Button_voteSeat1');
    assert.equal(await helpers.value(page, by('InputField_discuss')), '1');
    await helpers.tap(page, 'Button_confirm');
    // One vote in three seats always decides.
    const heading = await helpers.text(page, 'Text_discuss');
    assert.match(heading, /^(平民|臥底)勝利$/);
    assert.match(await helpers.text(page, 'Text_recap'), /^第1票 1號 小明 (平民|臥底)\n/);
    assert.ok((await helpers.text(page, 'Text_roundPoints')).startsWith(`本局得分　${heading}`));
    await helpers.tap(page, 'Button_end');

    await page.goto(shared.server.url);
    await waitFor(page, () => document.documentElement.classList.contains('ready'));
    assert.equal(await helpers.value(page, by('InputField_name1')), '小明');
    assert.equal(await helpers.shown(page, 'Group_scores'), true);
    // Ranked, the leader marked first: each seat once, in the order the round's points gave.
    const table = (await helpers.text(page, 'Text_scores')).split('\n');
    assert.equal(table[0], '積分（1 局）');
    assert.match(table[1], /^★ /);
    const seats = table.slice(1).map((line) => line.replace(/^★ /, '')).sort();
    assert.equal(seats.length, 3);
    [/^1號 小明　[013] 分$/, /^2號　[013] 分$/, /^3號　[013] 分$/].forEach((line, k) => assert.match(seats[k], line));
    await helpers.tap(page, 'Button_resetScores');
    assert.equal(await helpers.lastTap(page), 'Armed');
    await helpers.tap(page, 'Button_resetScores');
    assert.equal(await helpers.shown(page, 'Group_scores'), false);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  // Last: it stops the server.
  test(`${name}: the discussion timer counts down on the page's clock, pauses and runs out with a vibration`, async () => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    await page.fill(by('InputField_people'), '3');
    await page.fill(by('InputField_spy'), '1');
    await page.select(by('Dropdown_timer'), '每人 30 秒');
    await helpers.frames(page);
    await helpers.tap(page, 'Button_start');
    await helpers.distribute(page);
    // The page's clock moved on by `ms`, and a recorder where the engine may have no vibration.
    const later = async (ms) => {
      await page.evaluate((step) => {
        if (!window.realNow) {
          window.realNow = performance.now.bind(performance);
          window.shift = 0;
          performance.now = () => window.realNow() + window.shift;
          navigator.vibrate = () => true;
        }
        window.shift += step;
      }, ms);
      await helpers.frames(page, 2);
    };
    assert.equal(await helpers.text(page, 'Text_timer'), '0:30');
    assert.match(await helpers.text(page, 'Text_timerSpeaker'), /^[1-4]號 發言$/);
    await later(12_000);
    assert.equal(await helpers.text(page, 'Text_timer'), '0:18');
    await helpers.tap(page, 'Button_timerPause');
    await later(40_000);
    assert.equal(await helpers.text(page, 'Text_timer'), '0:18');
    await helpers.tap(page, 'Button_timerPause');
    await later(18_000);
    assert.equal(await helpers.text(page, 'Text_timer'), '0:00');
    assert.equal(await helpers.shown(page, 'Text_timerDone'), true);
    assert.ok((await page.evaluate(() => window.wordmole.played)).includes('vibrate:200,100,200'));
    // Back to an untimed talk for the cases after this one.
    await helpers.tap(page, 'Button_end');
    await helpers.tap(page, 'Button_end');
    await page.select(by('Dropdown_timer'), '不計時');
    await helpers.frames(page);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test(`${name}: with the server gone the page loads again from its offline copy`, async () => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    // The round the markup case left open would come back after the reload.
    await page.evaluate(() => Object.keys(localStorage).filter((key) => key.endsWith('Round.json')).forEach((key) => localStorage.removeItem(key)));
    await shared.server.stop();
    shared.server = null;
    await page.reload();
    await waitFor(page, () => document.documentElement.classList.contains('ready'));
    assert.equal(await helpers.shown(page, 'Object_ready'), true);
    await helpers.tap(page, 'Button_introduction');
    assert.equal(await helpers.shown(page, 'Object_introduction'), true);
    await page.close();
  });
}

module.exports = { crossEngineCases, helpers };
