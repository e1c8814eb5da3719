// The page's side of the contract: the DOM built from the scene, what is shown, colours, scrolling, idle frames.
'use strict';

const { test, before, after } = require('./clock');
const assert = require('node:assert/strict');
const { launch, serve, helpers } = require('./chromium.js');

let server;
let browser;
let page;

before(async () => {
  server = await serve();
  browser = await launch();
  page = await browser.context.newPage();
  await helpers.open(page, server.url);
});

after(async () => {
  await browser?.close();
  await server?.stop();
});

test('the DOM follows the scene: names, element kinds, keypads, language', async () => {
  assert.equal(await page.getAttribute('html', 'lang'), 'zh-Hant-TW');
  const tag = (name) => page.$eval(`[data-name="${name}"]`, (node) => node.tagName.toLowerCase());
  const cases = [
    ['Button_start', 'button'],
    ['Button_custom4', 'button'],
    ['InputField_people', 'input'],
    ['InputField_discuss', 'input'],
    ['Dropdown_puzzle', 'select'],
    ['Object_customing', 'div'],
  ];
  for (const [name, expected] of cases) assert.equal(await tag(name), expected, name);

  for (const name of ['InputField_people', 'InputField_spy', 'InputField_whiteboard', 'InputField_discuss']) {
    assert.equal(await page.getAttribute(`[data-name="${name}"]`, 'inputmode'), 'numeric', name);
  }
  assert.equal(await page.getAttribute('[data-name="InputField_customPeople"]', 'inputmode'), null);

  const options = await page.$$eval('[data-name="Dropdown_puzzle"] option', (nodes) => nodes.map((node) => node.textContent));
  assert.deepEqual(options, ['謎組一', '謎組二', '謎組三', '謎組四', '自訂一', '自訂二', '自訂三', '自訂四']);

  // Children nest as in the scene: the rows container inside the editor's viewport.
  assert.equal(
    await page.$eval('[data-name="Rows"]', (node) => node.parentElement.dataset.name),
    'Customing_viewport',
  );
  assert.equal(await page.$$eval('[data-name="Rows"] > *', (nodes) => nodes.length), 45);
});

test('only the current screen is shown', async () => {
  const shown = async () => {
    const screens = ['Object_ready', 'Object_distribute', 'Object_discuss', 'Object_introduction', 'Object_custom', 'Object_customing'];
    const result = [];
    for (const name of screens) if (await helpers.shown(page, name)) result.push(name);
    return result;
  };
  assert.deepEqual(await shown(), ['Object_ready']);
  await helpers.tap(page, 'Button_option');
  assert.deepEqual(await shown(), ['Object_custom']);
  await helpers.tap(page, 'Button_custom1');
  assert.deepEqual(await shown(), ['Object_customing']);
  await helpers.tap(page, 'Button_toCustom');
  await helpers.tap(page, 'Button_toReady');
  assert.deepEqual(await shown(), ['Object_ready']);
});

// The editor keeps its boxes while it is away, so it opens quickly again: none of it may show, take a
// tap, take focus or be read out while another screen is up.
test('the editor left is not drawn, under a tap, reached by Tab or read out', async () => {
  await helpers.tap(page, 'Button_option');
  await helpers.tap(page, 'Button_custom1');
  await page.fill('[data-name="Rows"] > :first-child > input:first-child', '月亮');
  await helpers.tap(page, 'Button_save');
  await helpers.tap(page, 'Button_toCustom');
  const editor = '[data-name="Object_customing"]';
  assert.deepEqual(await page.$$eval(`${editor} *`, (nodes) => nodes.filter((node) => node.checkVisibility()).map((node) => node.dataset.name || node.tagName)), []);
  const hit = await page.evaluate((selector) => {
    const away = document.querySelector(selector);
    const found = [];
    for (let x = 2; x < innerWidth; x += 24) for (let y = 2; y < innerHeight; y += 24) if (away.contains(document.elementFromPoint(x, y))) found.push(`${x},${y}`);
    return found;
  }, editor);
  assert.deepEqual(hit, []);
  const focused = [];
  for (let press = 0; press < 12; press += 1) {
    await page.keyboard.press('Tab');
    focused.push(await page.evaluate((selector) => document.querySelector(selector).contains(document.activeElement), editor));
  }
  assert.deepEqual(focused, Array(12).fill(false));
  const read = await page.locator('body').ariaSnapshot();
  assert.ok(read.includes('自訂一'), read);
  assert.ok(!read.includes('月亮') && !read.includes('第1對'), read);
  await helpers.tap(page, 'Button_toReady');
});

test('every opening of the introduction and the editor starts at the top', async () => {
  const cases = [
    { open: ['Button_introduction'], viewport: 'Introduction_viewport', back: ['Button_introductionBack'] },
    { open: ['Button_option', 'Button_custom1'], viewport: 'Customing_viewport', back: ['Button_toCustom', 'Button_toReady'] },
  ];
  for (const c of cases) {
    const viewport = `[data-name="${c.viewport}"]`;
    for (const name of c.open) await helpers.tap(page, name);
    await page.$eval(viewport, (node) => { node.scrollTop = 600; });
    assert.ok((await page.$eval(viewport, (node) => node.scrollTop)) > 0, `${c.viewport} scrolls`);
    for (const name of c.back) await helpers.tap(page, name);
    for (const name of c.open) await helpers.tap(page, name);
    assert.equal(await page.$eval(viewport, (node) => node.scrollTop), 0, c.viewport);
    for (const name of c.back) await helpers.tap(page, name);
  }
});

test('each custom list is edged in its own colour of the palette', async () => {
  const edges = await page.evaluate(() => {
    const probe = document.createElement('div');
    document.body.append(probe);
    const colour = (value) => {
      probe.style.color = value;
      return getComputedStyle(probe).color;
    };
    const edge = (name) => getComputedStyle(document.querySelector(`[data-name="${name}"]`)).borderTopColor;
    const pairs = [
      [edge('Button_custom1'), colour('var(--civilian)')],
      [edge('Button_custom2'), colour('var(--spy)')],
      [edge('Button_custom3'), colour('var(--blank)')],
      [edge('Button_custom4'), colour('#d35cff')],
    ];
    probe.remove();
    return pairs;
  });
  for (const [edge, colour] of edges) assert.equal(edge, colour);
});

test('the pulsing caption is drawn with its alpha held between 0.75 and 1', async () => {
  // About 40 frames in, the start caption's alpha is below 0; the page draws it at the floor, still readable.
  const seen = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const caption = document.querySelector('[data-name="Button_start"] .caption');
        const values = [];
        const started = performance.now();
        const sample = () => {
          values.push(caption.style.opacity === '' ? 1 : Number(caption.style.opacity));
          if (performance.now() - started < 4000) requestAnimationFrame(sample);
          else resolve(values);
        };
        requestAnimationFrame(sample);
      }),
  );
  assert.ok(seen.every((value) => value >= 0.75 && value <= 1), 'opacity within [0.75, 1]');
  assert.ok(seen.includes(0.75), 'at the floor while the alpha is at or below 0');
  assert.ok(seen.includes(1), 'fully drawn between pulses');
});

test('an idle frame on the introduction screen changes nothing in the DOM', async () => {
  await helpers.tap(page, 'Button_introduction');
  await helpers.frames(page, 5);
  const mutations = await page.evaluate(
    () =>
      new Promise((resolve) => {
        let count = 0;
        const observer = new MutationObserver((records) => { count += records.length; });
        observer.observe(document.documentElement, { subtree: true, childList: true, attributes: true, characterData: true });
        const start = window.wordmole.frames;
        const wait = () => {
          if (window.wordmole.frames - start >= 60) {
            observer.disconnect();
            resolve(count);
          } else {
            requestAnimationFrame(wait);
          }
        };
        requestAnimationFrame(wait);
      }),
  );
  assert.equal(mutations, 0);
  await helpers.tap(page, 'Button_introductionBack');
});
