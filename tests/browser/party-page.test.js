// Table play on the page itself: the main action on screen at every phone size and
// keyboard, Enter in the fields, reduced motion and the screen kept awake.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { useServerAndBrowser, helpers } = require('./chromium.js');

const shared = useServerAndBrowser();

const { keyboard } = helpers;

// Whether the element lies wholly inside what the visual viewport shows.
function insideViewport(page, name) {
  return page.evaluate((target) => {
    const rect = document.querySelector(`[data-name="${target}"]`).getBoundingClientRect();
    const height = window.visualViewport.height;
    return rect.top >= 0 && rect.bottom <= height && rect.left >= 0 && rect.right <= window.innerWidth && rect.height > 0;
  }, name);
}

test('the main action of each screen is on screen at four sizes, with and without a keyboard', async () => {
  const sizes = [
    [320, 568],
    [390, 844],
    [844, 390],
    [768, 1024],
  ];
  for (const [width, height] of sizes) {
    const page = await shared.browser.context.newPage();
    await page.setViewportSize({ width, height });
    await helpers.open(page, shared.server.url);
    const check = async (action) => {
      for (const shrink of [0, 300]) {
        await keyboard(page, shrink);
        await helpers.frames(page, 2);
        assert.ok(await insideViewport(page, action), `${action} at ${width}x${height}, keyboard ${shrink}px`);
      }
      await keyboard(page, 0);
    };
    await page.fill('[data-name="InputField_people"]', '3');
    await page.fill('[data-name="InputField_spy"]', '1');
    await check('Button_start');
    await helpers.tap(page, 'Button_start');
    await check('Button_showHide');
    await helpers.distribute(page);
    await check('Button_confirm');
    await page.close();
  }
});

test('Enter moves through the count fields, starts the game from the last and votes', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  await page.focus('[data-name="InputField_people"]');
  await page.keyboard.type('3');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.name), 'InputField_spy');
  await page.keyboard.type('1');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.name), 'InputField_whiteboard');
  await page.keyboard.press('Enter');
  await helpers.frames(page);
  assert.equal(await helpers.shown(page, 'Object_distribute'), true);

  await helpers.distribute(page);
  await page.focus('[data-name="InputField_discuss"]');
  await page.keyboard.type('1');
  // Enter votes as a tap on 投票出局 does, so not in the moment the screen came up.
  await helpers.deliberate(page);
  await page.keyboard.press('Enter');
  await helpers.frames(page);
  assert.match(await helpers.text(page, 'Text_identity'), /^1號玩家是/);
  await page.close();
});

test('under reduced motion the prompt holds still', async () => {
  const page = await shared.browser.context.newPage();
  await page.emulateMedia({ reducedMotion: 'reduce' });
  await helpers.open(page, shared.server.url);
  const opacities = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const caption = document.querySelector('[data-name="Button_start"] .caption');
        const seen = new Set();
        const started = performance.now();
        const sample = () => {
          seen.add(caption.style.opacity);
          if (performance.now() - started < 2500) requestAnimationFrame(sample);
          else resolve([...seen]);
        };
        requestAnimationFrame(sample);
      }),
  );
  assert.deepEqual(opacities, ['']);
  await page.close();
});

test('the screen is kept awake during a round and let go after it', async () => {
  const page = await shared.browser.context.newPage();
  await page.addInitScript(() => {
    // A stand-in for the Screen Wake Lock API that records what the page asks.
    const events = [];
    const held = new Set();
    window.wakeEvents = events;
    window.dropWakeLocks = () => {
      for (const lock of held) lock.drop();
    };
    Object.defineProperty(navigator, 'wakeLock', {
      value: {
        request: async (type) => {
          events.push(`request ${type}`);
          const listeners = [];
          const lock = {
            released: false,
            addEventListener: (name, listener) => name === 'release' && listeners.push(listener),
            drop() {
              if (lock.released) return;
              lock.released = true;
              held.delete(lock);
              listeners.forEach((listener) => listener());
            },
            release: async () => {
              events.push('release');
              lock.drop();
            },
          };
          held.add(lock);
          return lock;
        },
      },
    });
  });
  await helpers.open(page, shared.server.url);
  await page.fill('[data-name="InputField_people"]', '2');
  await page.fill('[data-name="InputField_spy"]', '1');
  assert.deepEqual(await page.evaluate(() => window.wakeEvents), []);
  await helpers.tap(page, 'Button_start');
  assert.deepEqual(await page.evaluate(() => window.wakeEvents), ['request screen']);
  await helpers.distribute(page);
  assert.deepEqual(await page.evaluate(() => window.wakeEvents), ['request screen'], 'held through the discussion');

  // The browser lets the lock go while the page is hidden; coming back takes it again.
  await page.evaluate(() => {
    window.dropWakeLocks();
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await helpers.frames(page);
  assert.deepEqual(await page.evaluate(() => window.wakeEvents), ['request screen', 'request screen']);

  // No verdict: 結束這局 asks for a second tap.
  await helpers.tap(page, 'Button_end');
  await helpers.tap(page, 'Button_end');
  assert.deepEqual(await page.evaluate(() => window.wakeEvents), ['request screen', 'request screen', 'release']);
  await page.close();
});
