// The page's look: 自動 follows the phone's setting, 深色 and 淺色 from the set-up card's switch hold
// whatever the phone says, and the choice is kept over a reload.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { useServerAndBrowser, helpers } = require('./chromium.js');

const shared = useServerAndBrowser();

// The page's ground in each look (style.css's --bg).
const ground = { dark: 'rgb(18, 13, 38)', light: 'rgb(244, 240, 251)' };

const look = (page) =>
  page.evaluate(() => ({
    theme: document.documentElement.dataset.theme,
    ground: getComputedStyle(document.body).backgroundColor,
    scheme: getComputedStyle(document.documentElement).colorScheme,
  }));

test('the theme switch picks the look over the phone setting, and the choice outlives a reload', async () => {
  const cases = [
    { system: 'dark', taps: 0, theme: 'auto', shows: 'dark', name: '外觀 自動' },
    { system: 'light', taps: 0, theme: 'auto', shows: 'light', name: '外觀 自動' },
    { system: 'light', taps: 1, theme: 'dark', shows: 'dark', name: '外觀 深色' },
    { system: 'dark', taps: 2, theme: 'light', shows: 'light', name: '外觀 淺色' },
    { system: 'light', taps: 3, theme: 'auto', shows: 'light', name: '外觀 自動' },
  ];
  const page = await shared.browser.context.newPage();
  for (const c of cases) {
    const label = `${c.system}, ${c.taps} taps`;
    await page.emulateMedia({ colorScheme: c.system });
    await helpers.open(page, shared.server.url);
    for (let tap = 0; tap < c.taps; tap += 1) await helpers.tap(page, 'Button_theme');
    const expected = { theme: c.theme, ground: ground[c.shows], scheme: c.shows };
    assert.deepEqual(await look(page), expected, label);
    assert.equal(await page.getByRole('button', { name: c.name, exact: true }).count(), 1, label);
    await page.reload();
    await page.waitForSelector('html.ready');
    assert.deepEqual(await look(page), expected, `${label}, reloaded`);
  }
  await page.close();
});
