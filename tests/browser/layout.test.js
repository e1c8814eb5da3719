// Every screen a game night shows, at four phone sizes with eight players of the longest names, the
// keyboard down and up: no control a finger can aim at lies under a riding bar, and nothing runs
// past the right edge.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { useServerAndBrowser, helpers } = require('./chromium.js');

const shared = useServerAndBrowser();
const by = (name) => `[data-name="${name}"]`;

// Each size with a keyboard of about a phone's height there.
const sizes = [
  { width: 320, height: 568, keyboard: 260 },
  { width: 360, height: 640, keyboard: 280 },
  { width: 390, height: 844, keyboard: 300 },
  { width: 844, height: 390, keyboard: 200 },
];

// Twelve characters, the most a name keeps: wide ideographs, wide Latin letters, a mix.
const names = ['一二三四五六七八九十百千', 'WWWWWWWWWWWW', '小明小明小明小明小明小明', 'MMMMMMMMMMMM', '阿華阿華阿華阿華阿華阿華', '龍龍龍龍龍龍龍龍龍龍龍龍', 'ＷＷＷＷＷＷＷＷＷＷＷＷ', '八號八號八號八號八號八號'];

// The bars that ride at the bottom of the visual viewport (style.css), and what a finger can tap.
const bars = ['Button_start', 'Button_showHide', 'Group_vote'];

// What is wrong on the screen as it stands: a control the player sees that a riding bar covers, wholly
// or in part (the tap meant for it lands on the bar), and a page wider than the screen.
function faults(page) {
  return page.evaluate((riding) => {
    const found = [];
    const viewportHeight = window.visualViewport.height;
    const screen = document.querySelector('.screen:not([hidden])');
    const shownBars = riding.map((name) => document.querySelector(`[data-name="${name}"]`)).filter((node) => node && screen.contains(node) && node.checkVisibility());
    const label = (node) => node.dataset.name || node.getAttribute('aria-label') || node.textContent.trim().slice(0, 12) || node.tagName;
    for (const control of screen.querySelectorAll('button, input, select')) {
      if (!control.checkVisibility() || shownBars.some((bar) => bar.contains(control))) continue;
      const box = control.getBoundingClientRect();
      if (box.bottom <= 0 || box.top >= viewportHeight) continue;
      for (const bar of shownBars) {
        const over = bar.getBoundingClientRect();
        if (over.top < box.bottom && box.top < over.bottom && over.left < box.right && box.left < over.right) {
          found.push(`${label(control)} ${Math.round(box.top)}-${Math.round(box.bottom)} under ${bar.dataset.name} ${Math.round(over.top)}-${Math.round(over.bottom)}`);
        }
      }
    }
    const wide = document.documentElement.scrollWidth;
    if (wide > window.innerWidth) found.push(`the page is ${wide}px wide in ${window.innerWidth}`);
    return found;
  }, bars);
}

// The screen as it comes up, then each field with focus, the keyboard down and up (opening after the
// focus lands, as on a phone; the page scrolls the field into view).
async function checkScreen(page, size, stop, problems, positions) {
  // Every field on screen, by a selector; of the editor's 45 rows the first three (the rest are alike).
  const fields = await page.$$eval('.screen:not([hidden]) :is(input, select)', (nodes) =>
    nodes
      .filter((node) => node.checkVisibility())
      .map((node) => {
        if (node.dataset.name) return `[data-name="${node.dataset.name}"]`;
        const row = node.closest('[data-name="Rows"] > *');
        const k = [...row.parentElement.children].indexOf(row) + 1;
        return k <= 3 ? `[data-name="Rows"] > :nth-child(${k}) > input:nth-of-type(${[...row.querySelectorAll('input')].indexOf(node) + 1})` : null;
      })
      .filter(Boolean),
  );
  await page.evaluate(() => window.scrollTo(0, 0));
  await helpers.keyboard(page, 0);
  await helpers.frames(page, 2);
  const count = () => {
    positions[stop] = positions[stop] || {};
    positions[stop][size.width] = (positions[stop][size.width] || 0) + 1;
  };
  count();
  for (const fault of await faults(page)) problems.push(`${size.width}x${size.height} ${stop}, as it comes up: ${fault}`);
  for (const shrink of [0, size.keyboard]) {
    for (const field of fields) {
      await page.evaluate(() => {
        document.activeElement?.blur();
        window.scrollTo(0, 0);
      });
      await helpers.keyboard(page, 0);
      await page.focus(field);
      await helpers.keyboard(page, shrink);
      await helpers.frames(page, 2);
      count();
      for (const fault of await faults(page)) problems.push(`${size.width}x${size.height} ${stop}, keyboard ${shrink}px, ${field} focused: ${fault}`);
    }
  }
  await page.evaluate(() => document.activeElement?.blur());
  await helpers.keyboard(page, 0);
}

// The night the layout is tried on: eight seats of long names, the timer and the blank's guess on.
async function setUpTheNight(page) {
  await page.fill(by('InputField_people'), '6');
  await page.fill(by('InputField_spy'), '1');
  await page.fill(by('InputField_whiteboard'), '1');
  await page.selectOption(by('Dropdown_timer'), '每人 60 秒');
  await helpers.tap(page, 'Button_blankGuessRule');
  await helpers.tap(page, 'Button_names');
  for (const [seat, name] of names.entries()) await page.fill(by(`InputField_name${seat + 1}`), name);
}

async function night(page, visit) {
  await helpers.open(page, shared.server.url);
  await visit('set-up');
  await setUpTheNight(page);
  await helpers.frames(page);
  await visit('set-up, eight names');
  await helpers.tap(page, 'Button_introduction');
  await visit('introduction');
  await helpers.tap(page, 'Button_introductionBack');
  await helpers.tap(page, 'Button_option');
  await visit('custom-list menu');
  await helpers.tap(page, 'Button_custom1');
  await visit('custom-list editor');
  await helpers.tap(page, 'Button_toCustom');
  await helpers.tap(page, 'Button_toReady');
  await helpers.tap(page, 'Button_start');
  await visit('distribution, a named turn');
  await helpers.tap(page, 'Button_showHide');
  await visit('distribution, a named word');
  const seen = [await helpers.text(page, 'Text_cipher'), ...(await helpers.distribute(page))];
  await visit('discussion, eight seats and the timer');
  await helpers.tap(page, 'Button_tie');
  await helpers.tap(page, 'Button_voteSeat2');
  await helpers.tap(page, 'Button_voteSeat7');
  await visit('discussion, named tied seats being picked');
  await helpers.tap(page, 'Button_tieDone');
  await helpers.tap(page, 'Button_look');
  await helpers.tap(page, 'Button_voteSeat7');
  await visit('discussion, a second look handed to a named seat');
  await new Promise((resolve) => setTimeout(resolve, 650));
  await helpers.tap(page, 'Button_lookShowHide');
  await visit('discussion, a second look shown');
  await new Promise((resolve) => setTimeout(resolve, 650));
  await helpers.tap(page, 'Button_lookShowHide');
  const blank = seen.indexOf('白板加油') + 1;
  await helpers.tap(page, `Button_voteSeat${blank}`);
  await helpers.tap(page, 'Button_confirm');
  await visit('discussion, the blank asked');
  const civilians = seen.find((word) => seen.filter((other) => other === word).length === 6);
  await page.fill(by('InputField_blankGuess'), civilians);
  await helpers.tap(page, 'Button_guessWord');
  await helpers.tap(page, 'Button_answer');
  await helpers.tap(page, 'Button_answer');
  await visit('discussion, the blank\'s guess won, recap, scores and answer');
  await helpers.tap(page, 'Button_end');
  await visit('set-up, the scores of the night');
}

test('no control under a riding bar and no sideways scroll, on every screen at four sizes, keyboard down and up', async (t) => {
  const problems = [];
  // What was looked at, told in the test's output: the positions checked per screen and size.
  const positions = {};
  for (const size of sizes) {
    const page = await shared.browser.context.newPage();
    await page.setViewportSize({ width: size.width, height: size.height });
    await night(page, (stop) => checkScreen(page, size, stop, problems, positions));
    await page.close();
  }
  t.diagnostic(`positions checked | ${sizes.map((size) => `${size.width}x${size.height}`).join(' | ')}`);
  for (const [stop, counts] of Object.entries(positions)) t.diagnostic(`${stop} | ${sizes.map((size) => counts[size.width] || 0).join(' | ')}`);
  assert.deepEqual(problems, []);
});

// Eight seats of long names and the timer push the blank's question below the fold of every phone.
async function blankVotedOut(page, size, shrink) {
  await page.setViewportSize({ width: size.width, height: size.height });
  await helpers.open(page, shared.server.url);
  await setUpTheNight(page);
  await helpers.tap(page, 'Button_start');
  const blank = (await helpers.distribute(page)).indexOf('白板加油') + 1;
  // The vote typed with the keyboard up, or a seat button tapped with it down.
  if (shrink) {
    await page.focus(by('InputField_discuss'));
    await helpers.keyboard(page, shrink);
    await page.keyboard.type(String(blank));
    // Enter votes as a tap on 投票出局 does, so not in the moment the screen came up.
    await helpers.deliberate(page);
    await page.keyboard.press('Enter');
  } else {
    await helpers.tap(page, `Button_voteSeat${blank}`);
    await helpers.tap(page, 'Button_confirm');
  }
  await helpers.frames(page, 2);
}

test('the blank\'s question comes into view above the keyboard and the vote, its field in focus', async () => {
  for (const size of sizes.filter((each) => each.height > each.width)) {
    for (const shrink of [0, size.keyboard]) {
      const page = await shared.browser.context.newPage();
      await blankVotedOut(page, size, shrink);
      const where = `${size.width}x${size.height}, keyboard ${shrink}px`;
      const seen = await page.evaluate(() => {
        const box = document.querySelector('[data-name="Group_blankGuess"]').getBoundingClientRect();
        const bar = document.querySelector('[data-name="Group_vote"]').getBoundingClientRect();
        return { top: box.top, bottom: box.bottom, height: window.visualViewport.height, barTop: bar.top, barBottom: bar.bottom, focused: document.activeElement.dataset.name };
      });
      assert.equal(seen.focused, 'InputField_blankGuess', where);
      assert.ok(seen.top >= 0 && seen.bottom <= seen.height, `${where}: the question at ${seen.top}-${seen.bottom} of ${seen.height}`);
      assert.ok(seen.bottom <= seen.barTop || seen.top >= seen.barBottom, `${where}: the question under the vote ${seen.barTop}-${seen.barBottom}`);
      await page.close();
    }
  }
});

// Text that does not fit where it stands: wider than its box (cut at the edge), or two characters and
// more in a box narrower than one and a half of them (one character a line).
function cutText(page) {
  return page.evaluate(() => {
    const screen = document.querySelector('.screen:not([hidden])');
    const found = [];
    for (const node of screen.querySelectorAll('button, input, select, .is-text')) {
      if (!node.checkVisibility()) continue;
      // A field scrolls what is typed in it: only its placeholder must fit.
      const text = (node.tagName === 'INPUT' ? (node.value ? '' : node.placeholder) : node.textContent).trim();
      if (!text) continue;
      const em = parseFloat(getComputedStyle(node).fontSize);
      const label = node.dataset.name || node.getAttribute('aria-label') || text.slice(0, 12);
      if (node.scrollWidth > node.clientWidth + 1) found.push(`${label} cut: ${node.scrollWidth}px in ${node.clientWidth}px`);
      else if ([...text].length > 1 && node.getBoundingClientRect().width < 1.5 * em) found.push(`${label} one character a line`);
    }
    return found;
  });
}

// The font size of each text and control on the screen, by its name or text.
function textSizes(page) {
  return page.evaluate(() => {
    const nodes = [...document.querySelectorAll('.screen:not([hidden]) :is(button, input, select, .is-text)')].filter((node) => node.checkVisibility());
    return Object.fromEntries(nodes.map((node) => [node.dataset.name || node.textContent.trim().slice(0, 12), parseFloat(getComputedStyle(node).fontSize)]));
  });
}

test('at 200 % zoom and with a default font of 9, 16 and 32 px every screen fits: no sideways scroll, nothing cut', async (t) => {
  const problems = [];
  const sizes = {};
  // A phone of 390x844 zoomed to 200 % lays out as one of 195x422.
  for (const setting of [
    { name: '200 % zoom', width: 195, height: 422 },
    { name: 'font 9 px', width: 390, height: 844, font: 9 },
    { name: 'font 16 px', width: 390, height: 844, font: 16 },
    { name: 'font 32 px', width: 390, height: 844, font: 32 },
  ]) {
    const page = await shared.browser.context.newPage();
    await page.setViewportSize({ width: setting.width, height: setting.height });
    if (setting.font) {
      const session = await page.context().newCDPSession(page);
      await session.send('Page.setFontSizes', { fontSizes: { standard: setting.font } });
    }
    await night(page, async (stop) => {
      if (stop === 'set-up') sizes[setting.name] = await textSizes(page);
      await page.evaluate(() => window.scrollTo(0, 0));
      await helpers.frames(page, 2);
      for (const fault of [...(await faults(page)), ...(await cutText(page))]) problems.push(`${setting.name} ${stop}: ${fault}`);
    });
    await page.close();
  }
  // Every text of the set-up screen grows with the default font: twice the font, half again at least (a
  // narrow screen's rules and a title's width bound take some back).
  const unscaled = Object.entries(sizes['font 32 px']).filter(([label, size]) => size < 1.5 * sizes['font 16 px'][label]);
  assert.deepEqual(unscaled, []);
  assert.deepEqual(problems, [], problems.join('\n'));
});
