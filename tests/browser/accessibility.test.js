// Every screen for keyboard and screen-reader players: axe finds nothing, focus follows the screen, fields
// say what they are, a vote's outcome is announced, every control is big enough to tap and every text
// stands out from what lies under it (measured from pixels).
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { AxeBuilder } = require('@axe-core/playwright');
const { useServerAndBrowser, helpers } = require('./chromium.js');
const { measureContrast } = require('./contrast.js');
const { tour } = require('./screens.js');

const shared = useServerAndBrowser();

async function violations(page) {
  // With the check, off by default, that a control's name holds the text it shows.
  const result = await new AxeBuilder({ page }).options({ rules: { 'label-content-name-mismatch': { enabled: true } } }).analyze();
  return result.violations.map((violation) => `${violation.id} (${violation.impact}): ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
}

// What has focus: its data-name, or its tag for the page's own nodes.
function focused(page) {
  return page.evaluate(() => document.activeElement.dataset.name || document.activeElement.tagName.toLowerCase());
}

// Controls smaller than 48x48 CSS px among those on screen.
function smallTargets(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('#game button, #game input, #game select')]
      .filter((node) => node.checkVisibility())
      .map((node) => ({ name: node.dataset.name || node.getAttribute('aria-label'), box: node.getBoundingClientRect() }))
      .filter(({ box }) => box.width < 48 || box.height < 48)
      .map(({ name, box }) => `${name} ${Math.round(box.width)}x${Math.round(box.height)}`),
  );
}

// The texts on screen below their ratio, each with what it reached.
async function lowContrast(page, measured) {
  return (await measureContrast(page, measured))
    .filter((row) => !row.pass)
    .map((row) => `${row.name} ${row.kind} "${row.text}" ${row.ratio.toFixed(2)} < ${row.required}`);
}

test('each screen and state: no axe violations, focus on its heading, targets of 48 px, text contrast', async (t) => {
  const page = await shared.browser.context.newPage();
  const measured = new Set();
  await tour(page, shared.server.url, async (screen, expectedFocus) => {
    const found = await violations(page);
    t.diagnostic(`axe ${screen}: ${found.length} violations${found.length ? `: ${found.join('; ')}` : ''}`);
    assert.deepEqual(found, [], screen);
    assert.deepEqual(await smallTargets(page), [], screen);
    if (expectedFocus) assert.equal(await focused(page), expectedFocus, screen);
    assert.deepEqual(await lowContrast(page, measured), [], screen);
  });
  await page.close();
});

test('each screen and state in the light theme: text contrast', async () => {
  const page = await shared.browser.context.newPage();
  await page.emulateMedia({ colorScheme: 'light' });
  const measured = new Set();
  await tour(page, shared.server.url, async (screen) => {
    assert.equal(await page.evaluate(() => getComputedStyle(document.documentElement).colorScheme), 'light', screen);
    assert.deepEqual(await lowContrast(page, measured), [], screen);
  });
  await page.close();
});

test('fields are named for what they hold, row numbers included', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  for (const [name, label] of [
    ['InputField_people', '平民人數'],
    ['InputField_spy', '臥底人數'],
    ['InputField_whiteboard', '白板人數'],
    ['InputField_customPeople', '或自己出題：平民的詞'],
    ['InputField_customSpy', '或自己出題：臥底的詞'],
  ]) {
    assert.equal(await page.getByRole('textbox', { name: label, exact: true }).getAttribute('data-name'), name);
  }
  assert.equal(await page.getByRole('combobox', { name: '題庫' }).getAttribute('data-name'), 'Dropdown_puzzle');
  await helpers.tap(page, 'Button_option');
  await helpers.tap(page, 'Button_custom1');
  const rows = page.locator('[data-name="Rows"] > *');
  for (const [row, label] of [
    [0, '第1對，平民的詞'],
    [0, '第1對，臥底的詞'],
    [44, '第45對，臥底的詞'],
  ]) {
    assert.equal(await rows.nth(row).getByRole('textbox', { name: label, exact: true }).count(), 1, label);
  }
  // A row's delete button, drawn only once the row holds a pair, is read with the pair's number.
  assert.equal(await rows.nth(44).locator('button').getAttribute('aria-label'), '刪除第45對');
  await page.close();
});

test('the vote outcome, the first speaker and every refusal are announced politely', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  const said = () => page.locator('[role="status"][aria-live="polite"]').textContent();
  const announces = async (step, names) => {
    const expected = [];
    for (const name of names) expected.push(await helpers.text(page, name));
    await page.waitForFunction(() => document.querySelector('[role="status"][aria-live="polite"]').textContent);
    assert.deepEqual((await said()).split('\n').sort(), expected.sort(), step);
  };
  await helpers.tap(page, 'Button_start');
  await announces('a start refused', ['Text_startReason']);
  await page.fill('[data-name="InputField_people"]', '3');
  await page.fill('[data-name="InputField_spy"]', '1');
  await helpers.tap(page, 'Button_start');
  await helpers.distribute(page);
  await announces('the discussion opened', ['Text_firstSpeaker']);
  await page.fill('[data-name="InputField_discuss"]', '9');
  await helpers.tap(page, 'Button_confirm');
  await announces('a vote refused', ['Text_voteReason']);
  await page.fill('[data-name="InputField_discuss"]', '1');
  await helpers.tap(page, 'Button_confirm');
  await announces('a vote counted', ['Text_discuss', 'Text_identity']);
  await page.close();
});

// Every name, description and value a screen reader can reach, from Chromium's accessibility tree.
async function readable(page) {
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  return nodes
    .filter((node) => !node.ignored)
    .flatMap((node) => [node.name?.value, node.description?.value, node.value?.value])
    .filter((text) => typeof text === 'string' && text)
    .join('\n');
}

test('a deal turn: the button says what it does, the word is read only while its holder has it up', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  const status = page.locator('[role="status"][aria-live="polite"]');
  await page.fill('[data-name="InputField_people"]', '3');
  await page.fill('[data-name="InputField_spy"]', '1');
  // A count line spoken on the set-up screen stays behind it.
  await helpers.tap(page, 'Button_peopleMore');
  await page.waitForFunction(() => document.querySelector('[role="status"][aria-live="polite"]').textContent);
  await helpers.tap(page, 'Button_start');
  assert.equal(await status.textContent(), '', 'the set-up screen\'s lines on the deal screen');
  // Each turn's tree while the word is hidden and while it shows; the words are known once all are seen.
  const hidden = [];
  const turns = [];
  for (let taps = 0; taps < 80 && !(await helpers.shown(page, 'Object_discuss')); taps += 1) {
    if (await helpers.shown(page, 'Text_cipher')) {
      const word = await helpers.text(page, 'Text_cipher');
      turns.push({ word, tree: await readable(page) });
      assert.equal(await page.getByRole('button', { name: '點這裡，關閉我的暗號', description: word }).count(), 1, word);
    } else {
      hidden.push(await readable(page));
      assert.equal(await page.getByRole('button', { name: '點這裡，顯示我的暗號', exact: true }).count(), 1);
    }
    await helpers.tap(page, 'Button_showHide');
    // Taken for a double tap's tail: tap again a little later.
    if ((await page.evaluate(() => window.wordmole.lastTap)) === 'Ignored') await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.ok(turns.length >= 5, 'every player saw a word');
  const words = new Set(turns.map((turn) => turn.word));
  for (const [step, tree] of hidden.entries()) {
    for (const word of words) assert.ok(!tree.includes(word), `"${word}" readable with every word hidden (step ${step})`);
  }
  for (const { word, tree } of turns) {
    for (const other of words) if (other !== word) assert.ok(!tree.includes(other), `"${other}" readable while "${word}" shows`);
  }

  // A second look at one's word is read as at the deal: nothing before its holder shows it, then his word only.
  await helpers.tap(page, 'Button_look');
  await helpers.tap(page, 'Button_voteSeat1');
  const before = await readable(page);
  for (const word of words) assert.ok(!before.includes(word), `"${word}" readable before the second look shows it`);
  assert.equal(await page.getByRole('button', { name: '點這裡，顯示我的暗號', exact: true }).count(), 1);
  // The deal's guard: a tap this soon after the hand-over screen came up is not taken.
  await new Promise((resolve) => setTimeout(resolve, 650));
  await helpers.tap(page, 'Button_lookShowHide');
  const again = turns[0].word;
  assert.equal(await helpers.text(page, 'Text_lookWord'), again);
  assert.equal(await page.getByRole('button', { name: '點這裡，關閉我的暗號', description: again }).count(), 1);
  const shown = await readable(page);
  for (const other of words) if (other !== again) assert.ok(!shown.includes(other), `"${other}" readable while the second look shows "${again}"`);
  await page.close();
});
