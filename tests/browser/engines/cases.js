// The cases every engine must pass: the deal's first tap, a double tap at the reveal, a round tapped to
// its verdict, the save surviving a reload, a custom list edited, saved and played after a reload, typed
// markup shown as text, the back gesture on every screen, 結束這局 asking for a second tap, and the
// offline reload; names and scores over a reload; the counts and the chosen list over a reload; a save
// that cannot be read, and its reset; a write the storage refuses; a list shared by link.
'use strict';

const { test, before, after } = require('../clock');
const assert = require('node:assert/strict');
const { launchEngine, waitFor } = require('./index.js');
const { serve, distributeWith, deliberate, tapped } = require('../chromium.js');

const by = (name) => `[data-name="${name}"]`;

const helpers = {
  async open(page, url) {
    await page.goto(url);
    await waitFor(page, () => document.documentElement.classList.contains('ready'));
    // A round an earlier case left open would come back: every case opens at the set-up screen, with
    // no names, no scores and no counts.
    const kept = await page.evaluate(() => {
      const keys = Object.keys(localStorage).filter((key) => ['Round.json', 'Names.json', 'Scores.json', 'Counts.json', 'Bag.json'].some((own) => key.endsWith(own)) && localStorage.getItem(key));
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
    await deliberate(page);
    await page.click(by(name));
    await helpers.frames(page, (await page.evaluate(() => window.wordmole.promotionSteps)) + 1);
    tapped(page);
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
    await deliberate(page);
    await page.evaluate(() => history.back());
    await waitFor(page, (count) => window.wordmole.backs > count, before);
    await helpers.frames(page, (await page.evaluate(() => window.wordmole.promotionSteps)) + 1);
    tapped(page);
  },
  lastTap: (page) => page.evaluate(() => window.wordmole.lastTap),
  // How many times the page fetched the wasm module since it loaded.
  wasmFetches(page) {
    return page.evaluate(
      () => performance.getEntriesByType('resource').filter((entry) => entry.name.endsWith('/wordmole.wasm')).length,
    );
  },
};

// Every key the browser keeps for the page, with its value.
function stored(page) {
  return page.evaluate(() => Object.fromEntries(Object.keys(localStorage).sort().map((key) => [key, localStorage.getItem(key)])));
}

// Waits through a reload the page does itself, until the game runs again and holds the table.
async function heldAfterReload(page) {
  const deadline = Date.now() + 15000;
  for (;;) {
    const held = await page.evaluate(() => document.documentElement.classList.contains('ready') && window.wordmole.tableHeld).catch(() => false);
    if (held) return;
    if (Date.now() > deadline) throw new Error('the tab never held the table after 在這裡玩');
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
}

// A house rule chosen as the page's select reports it, in any engine.
function choose(page, name, caption) {
  return page.evaluate(
    ([selector, value]) => {
      const select = document.querySelector(selector);
      select.value = value;
      select.dispatchEvent(new Event('change', { bubbles: true }));
    },
    [by(name), caption],
  );
}

// A tap made in a tab behind the notice (the browser keeps the player's own taps from reaching it).
function tapBehind(page, name) {
  return page.evaluate((selector) => document.querySelector(selector).click(), by(name));
}

// Two tabs of one browser on one kept round: the second shows the notice and writes nothing; 在這裡玩 takes
// the round over as the first kept it, and the first then writes nothing; taken back, nothing is lost and
// the verdict counts once. `openTab()` gives a new page of the same browser profile.
async function twoTabs(openTab, url) {
  const first = await openTab();
  await helpers.open(first, url);
  await first.fill(by('InputField_people'), '3');
  await first.fill(by('InputField_spy'), '1');
  // A running countdown is kept once a second: a tab that wrote after losing the table would be seen.
  await choose(first, 'Dropdown_timer', '每人 30 秒');
  await helpers.tap(first, 'Button_start');
  const seen = await helpers.distribute(first);
  // Held still while the second tab opens, so whatever changes in storage then is the second tab's.
  await helpers.tap(first, 'Button_timerPause');
  const before = await stored(first);

  const second = await openTab();
  await second.goto(url);
  await waitFor(second, () => document.documentElement.classList.contains('ready'));
  await helpers.frames(second);
  assert.equal(await helpers.shown(second, 'Object_otherTab'), true);
  assert.equal(await helpers.text(second, 'Text_otherTab'), '遊戲已在另一個分頁開啟');
  assert.equal(await helpers.text(second, 'Button_playHere'), '在這裡玩');
  assert.deepEqual(await second.evaluate(() => window.wordmole.tableHeld), false);
  assert.equal(await helpers.shown(first, 'Object_otherTab'), false);
  assert.deepEqual(await stored(second), before, 'the second tab wrote nothing');

  // The first tab plays on and keeps its countdown once a second (a tab behind another draws no frames).
  await first.bringToFront();
  await helpers.tap(first, 'Button_timerPause');
  await new Promise((resolve) => setTimeout(resolve, 1200));
  const survivors = await helpers.text(first, 'Text_survival');
  assert.notDeepEqual(await stored(first), before);

  await second.bringToFront();
  await second.click(by('Button_playHere'));
  await heldAfterReload(second);
  await helpers.frames(second);
  assert.equal(await helpers.shown(second, 'Object_discuss'), true);
  assert.equal(await helpers.text(second, 'Text_survival'), survivors);
  for (let taps = 0; taps < 2 && !(await helpers.shown(second, 'Text_answer')); taps += 1) await helpers.tap(second, 'Button_answer');
  const answer = await helpers.text(second, 'Text_answer');
  for (const word of new Set(seen)) assert.ok(answer.includes(word), `${answer} names ${word}`);

  await first.bringToFront();
  await waitFor(first, () => !window.wordmole.tableHeld);
  await helpers.frames(first);
  assert.equal(await helpers.shown(first, 'Object_otherTab'), true);
  const taken = await stored(second);
  // The first tab's countdown still runs in it, as it ran when the table went: nothing of it is kept.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  await first.evaluate((selector) => {
    const field = document.querySelector(selector);
    field.value = '1';
    field.dispatchEvent(new Event('input', { bubbles: true }));
  }, by('InputField_discuss'));
  for (const name of ['Button_confirm', 'Button_end', 'Button_end']) await tapBehind(first, name);
  await helpers.frames(first);
  assert.equal(await helpers.text(first, 'Text_survival'), survivors, 'the first tab ran no vote');
  assert.deepEqual(await stored(first), taken, 'the first tab wrote nothing');

  // The second tab reaches the verdict; taken back, the first shows it and the scores count it once.
  await second.bringToFront();
  for (let player = 1; player <= 4 && !/勝利/.test(await helpers.text(second, 'Text_discuss')); player += 1) {
    await second.fill(by('InputField_discuss'), String(player));
    await helpers.tap(second, 'Button_confirm');
  }
  const verdict = await helpers.text(second, 'Text_discuss');
  assert.match(verdict, /勝利$/);
  await first.bringToFront();
  await first.click(by('Button_playHere'));
  await heldAfterReload(first);
  await helpers.frames(first);
  assert.equal(await helpers.text(first, 'Text_discuss'), verdict);
  await waitFor(second, () => !window.wordmole.tableHeld);
  const scores = Object.entries(await stored(first)).find(([key]) => key.endsWith('Scores.json'));
  assert.equal(JSON.parse(scores[1]).rounds, 1, scores[1]);
  await choose(first, 'Dropdown_timer', '不計時');
  await helpers.frames(first);
  assert.deepEqual([...(await first.problems?.() || []), ...(await second.problems?.() || [])], []);
  await first.close();
  await second.close();
}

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
    // Past the new screen's own guard: this is the first tap on the reveal.
    await deliberate(page);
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

  test(`${name}: the counts and the chosen list come back after a reload on every screen and a return`, async () => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    const setUp = async () => [
      await helpers.value(page, by('InputField_people')),
      await helpers.value(page, by('InputField_spy')),
      await helpers.value(page, by('InputField_whiteboard')),
      await helpers.value(page, by('Dropdown_puzzle')),
    ];
    const reload = async (go = () => page.reload()) => {
      await go();
      await waitFor(page, () => document.documentElement.classList.contains('ready'));
      await helpers.frames(page, 2);
    };
    // 開始遊戲 deals the table's round: a refusal would leave the set-up screen.
    const start = async () => {
      await helpers.tap(page, 'Button_start');
      assert.equal(await helpers.shown(page, 'Object_distribute'), true);
    };
    const kept = ['4', '1', '1', '謎組三'];
    await page.fill(by('InputField_people'), '4');
    await page.fill(by('InputField_spy'), '1');
    await page.fill(by('InputField_whiteboard'), '1');
    await page.select(by('Dropdown_puzzle'), '謎組三');
    await helpers.frames(page);
    await reload();
    assert.deepEqual(await setUp(), kept, 'a reload on the set-up screen');
    await start();

    await reload();
    assert.equal(await helpers.shown(page, 'Object_distribute'), true, 'the deal resumed');
    await helpers.tap(page, 'Button_redeal');
    assert.deepEqual(await setUp(), kept, '重新設定 after a resumed deal');
    await start();

    await helpers.distribute(page);
    await reload();
    assert.equal(await helpers.shown(page, 'Object_discuss'), true, 'the discussion resumed');
    await helpers.tap(page, 'Button_end');
    await helpers.tap(page, 'Button_end');
    assert.deepEqual(await setUp(), kept, '結束這局 after a resumed discussion');

    // The introduction, the custom-list menu and the editor reload to the set-up screen.
    for (const way of [['Button_introduction'], ['Button_option'], ['Button_option', 'Button_custom1']]) {
      for (const button of way) await helpers.tap(page, button);
      await reload();
      assert.deepEqual(await setUp(), kept, `a reload after ${way.join(', ')}`);
    }

    // Left by the back gesture on the set-up screen, and opened again.
    await reload(() => page.goto('about:blank').then(() => page.goto(shared.server.url)));
    assert.deepEqual(await setUp(), kept, 'a return');
    await start();
    await helpers.tap(page, 'Button_redeal');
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
    assert.match(await helpers.text(page, 'Text_recap'), /^第1位出局：1號 小明（(平民|臥底)）\n/);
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
    [/^1號 小明　[012] 分$/, /^2號　[012] 分$/, /^3號　[012] 分$/].forEach((line, k) => assert.match(seats[k], line));
    await helpers.tap(page, 'Button_resetScores');
    assert.equal(await helpers.lastTap(page), 'Armed');
    await helpers.tap(page, 'Button_resetScores');
    assert.equal(await helpers.shown(page, 'Group_scores'), false);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test(`${name}: a save that cannot be read starts the game, says why a built-in list cannot start, and a reset plays`, async () => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    const damaged = ['garbage', '', '{"version":"x"}', '{"version":18,"language":"Chin'];
    for (const value of damaged) {
      const what = JSON.stringify(value);
      await page.evaluate((text) => {
        const key = Object.keys(localStorage).find((stored) => stored.endsWith('Data.json'));
        localStorage.setItem(key, text);
      }, value);
      await page.reload();
      await waitFor(page, () => document.documentElement.classList.contains('ready') || document.querySelector('.failed')?.textContent);
      assert.equal(await page.evaluate(() => document.querySelector('.failed')?.textContent ?? null), null, what);
      assert.equal(await helpers.shown(page, 'Button_resetSave'), true, what);
      await page.fill(by('InputField_people'), '2');
      await page.fill(by('InputField_spy'), '1');
      await helpers.tap(page, 'Button_start');
      assert.equal(await helpers.shown(page, 'Object_ready'), true, what);
      assert.equal(await helpers.text(page, 'Text_startReason'), '存檔讀不出來，內建題庫無法使用；可以自己出題，或按「重設存檔」重新開始', what);

      await helpers.tap(page, 'Button_resetSave');
      assert.equal(await helpers.lastTap(page), 'Armed', what);
      await helpers.tap(page, 'Button_resetSave');
      assert.equal(await helpers.text(page, 'Text_startReason'), '已重設存檔，舊存檔另外留了一份', what);
      assert.equal(await helpers.shown(page, 'Button_resetSave'), false, what);
      await helpers.tap(page, 'Button_start');
      const seen = await helpers.distribute(page);
      assert.equal(new Set(seen).size, 2, `${what}: a built-in pair dealt after the reset`);
      // The next value's reload must open at the set-up screen, not in this round.
      await page.evaluate(() => Object.keys(localStorage).filter((key) => key.endsWith('Round.json')).forEach((key) => localStorage.removeItem(key)));
    }
    const backups = await page.evaluate(() => Object.keys(localStorage).filter((key) => key.includes('Data.json.backup')).map((key) => localStorage.getItem(key)));
    assert.deepEqual(backups.sort(), [...damaged].sort(), 'every damaged save kept');
    await page.close();
  });

  test(`${name}: a write the storage refuses under a readable save says why, starts nothing and loses nothing; typed words play`, async () => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    // Each makes every later write of the save fail, in the page.
    const refusals = {
      // The last pair of list 1 is taken, so the list is refilled and the save grows into a full storage.
      'a full quota': () => {
        const key = Object.keys(localStorage).find((stored) => stored.endsWith('Data.json'));
        const save = JSON.parse(localStorage.getItem(key));
        save.puzzle_default_1 = save.puzzle_default_1.slice(0, 2);
        localStorage.setItem(key, `${JSON.stringify(save)}\n`);
        let chunk = 'x'.repeat(1 << 20);
        for (let n = 0; chunk.length > 0; ) {
          try {
            localStorage.setItem(`filler${n}`, chunk);
            n += 1;
          } catch {
            chunk = chunk.slice(0, chunk.length >> 1);
          }
        }
      },
      'a throwing setItem': () => {
        const setItem = Storage.prototype.setItem;
        Storage.prototype.setItem = function (key, value) {
          if (key.endsWith('Data.json')) throw new DOMException('The operation is insecure.', 'SecurityError');
          return setItem.call(this, key, value);
        };
      },
    };
    for (const [what, refuse] of Object.entries(refusals)) {
      const save = () => page.evaluate(() => localStorage.getItem(Object.keys(localStorage).find((key) => key.endsWith('Data.json'))));
      await page.evaluate(refuse);
      const before = await save();
      await page.fill(by('InputField_people'), '2');
      await page.fill(by('InputField_spy'), '1');
      await page.fill(by('InputField_customPeople'), '');
      await page.fill(by('InputField_customSpy'), '');
      await helpers.tap(page, 'Button_start');
      assert.equal(await helpers.shown(page, 'Object_ready'), true, what);
      assert.equal(await helpers.shown(page, 'Text_startReason'), true, what);
      assert.equal(await helpers.text(page, 'Text_startReason'), '瀏覽器不讓遊戲存檔，內建題庫無法使用；可以自己出題', what);
      assert.equal(await helpers.shown(page, 'Button_resetSave'), false, `${what}: the save itself reads well`);
      assert.equal(await save(), before, `${what}: the save as it was`);

      await page.fill(by('InputField_customPeople'), '拿鐵');
      await page.fill(by('InputField_customSpy'), '卡布奇諾');
      await helpers.tap(page, 'Button_start');
      const seen = await helpers.distribute(page);
      assert.deepEqual([...new Set(seen)].sort(), ['卡布奇諾', '拿鐵'].sort(), what);
      // The reload takes the refusal away; the round must not come back with it.
      await page.evaluate(() => Object.keys(localStorage).filter((key) => key.endsWith('Round.json') || key.startsWith('filler')).forEach((key) => localStorage.removeItem(key)));
      await page.reload();
      await waitFor(page, () => document.documentElement.classList.contains('ready'));
    }
    await page.close();
  });

  test(`${name}: a tie is settled on the seat buttons and a player looks at his word again, hidden after a reload`, async () => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    await page.fill(by('InputField_people'), '4');
    await page.fill(by('InputField_spy'), '1');
    await helpers.tap(page, 'Button_start');
    const seen = await helpers.distribute(page);
    for (const button of ['Button_tie', 'Button_voteSeat4', 'Button_voteSeat1', 'Button_tieDone']) await helpers.tap(page, button);
    assert.equal(await helpers.text(page, 'Text_tie'), '平手：1號、4號 再各說一次，再投一次');
    await helpers.tap(page, 'Button_look');
    await helpers.tap(page, 'Button_voteSeat2');
    await new Promise((resolve) => setTimeout(resolve, 650));
    await helpers.tap(page, 'Button_lookShowHide');
    assert.equal(await helpers.text(page, 'Text_lookWord'), seen[1]);
    assert.equal(await helpers.shown(page, 'Button_confirm'), false);
    await page.reload();
    await waitFor(page, () => document.documentElement.classList.contains('ready'));
    assert.equal(await helpers.text(page, 'Text_lookHandover'), '請把手機交給 2號');
    assert.equal(await helpers.shown(page, 'Text_lookWord'), false);
    await helpers.tap(page, 'Button_lookBack');
    assert.equal(await helpers.shown(page, 'Text_tie'), true);
    await helpers.tap(page, 'Button_end');
    await helpers.tap(page, 'Button_end');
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
    assert.match(await helpers.text(page, 'Text_timerSpeaker'), /^輪到 [1-4]號 發言$/);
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

  // The WebKit adapter drives one window only.
  if (name !== 'webkit') {
    test(`${name}: two tabs play one table: the other shows 遊戲已在另一個分頁開啟 and writes nothing until 在這裡玩`, async () => {
      await twoTabs(() => shared.engine.newPage(), shared.server.url);
    });
  }

  test(`${name}: a list shared by link shows its QR code, and the link puts its pairs into another list`, async () => {
    const page = await shared.engine.newPage();
    await helpers.open(page, shared.server.url);
    await helpers.tap(page, 'Button_option');
    await helpers.tap(page, 'Button_custom4');
    await page.fill(`${by('Row_1')} input:nth-of-type(1)`, '<b>粗</b>');
    await page.fill(`${by('Row_1')} input:nth-of-type(2)`, '細 線');
    await helpers.tap(page, 'Button_save');
    await helpers.tap(page, 'Button_share');
    await waitFor(page, (selector) => document.querySelector(selector) !== null, `${by('Group_shareCode')} canvas`);
    const link = await helpers.text(page, 'Text_shareLink');
    assert.ok(link.startsWith(shared.server.url + '#list=1.'), link);
    await helpers.tap(page, 'Button_closeShare');

    await page.goto(link);
    await waitFor(page, (selector) => document.querySelector(selector)?.getClientRects().length > 0, by('Button_import3'));
    assert.equal(await helpers.text(page, 'Text_importPairs'), '<b>粗</b>／細 線');
    assert.equal(await page.evaluate(() => location.hash), '');
    await helpers.tap(page, 'Button_import3');
    const saved = await page.evaluate(() => localStorage.getItem(Object.keys(localStorage).find((key) => key.endsWith('Data.json'))));
    assert.match(saved, /"puzzle_custom_3":\["<b>粗<\/b>","細 線",""/);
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

module.exports = { crossEngineCases, helpers, twoTabs };
