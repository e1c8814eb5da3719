// The edges of a phone's screen: the riding start button against the fields, the safe area at the
// bottom, the home-screen icon, and the blinking prompts at their faintest.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { PNG } = require('pngjs');
const { useServerAndBrowser, helpers } = require('./chromium.js');
const { measureContrast } = require('./contrast.js');

const shared = useServerAndBrowser();

const { keyboard } = helpers;

// The two small phone sizes, each with a keyboard of about a phone's height there.
const phones = [
  { width: 320, height: 568, keyboard: 260 },
  { width: 844, height: 390, keyboard: 200 },
];

const typedWords = ['InputField_customPeople', 'InputField_customSpy'];

test('the riding 開始遊戲 covers neither the focused field nor the typed-word fields', async () => {
  for (const phone of phones) {
    const page = await shared.browser.context.newPage();
    await page.setViewportSize({ width: phone.width, height: phone.height });
    await helpers.open(page, shared.server.url);
    const fields = await page.$$eval('[data-name="Object_ready"] :is(input, select)', (nodes) => nodes.map((node) => node.dataset.name));
    assert.ok(fields.length >= 6, fields.join());
    // The keyboard opens before the focus lands (the tests' order) or after it (a phone's order).
    for (const [shrink, keyboardFirst] of [[0, true], [phone.keyboard, true], [phone.keyboard, false]]) {
      for (const field of fields) {
        await page.evaluate(() => {
          document.activeElement.blur();
          window.scrollTo(0, 0);
        });
        await keyboard(page, 0);
        if (keyboardFirst) await keyboard(page, shrink);
        await page.focus(`[data-name="${field}"]`);
        if (!keyboardFirst) await keyboard(page, shrink);
        await helpers.frames(page, 2);
        const rects = await page.evaluate((names) => {
          const rect = (name) => {
            const box = document.querySelector(`[data-name="${name}"]`).getBoundingClientRect();
            return { name, top: box.top, bottom: box.bottom, left: box.left, right: box.right };
          };
          return { button: rect('Button_start'), others: names.map(rect) };
        }, [field, ...typedWords]);
        const { button } = rects;
        for (const other of rects.others) {
          const overlaps =
            button.top < other.bottom && other.top < button.bottom && button.left < other.right && other.left < button.right;
          assert.ok(
            !overlaps,
            `${phone.width}x${phone.height}, keyboard ${shrink}px ${keyboardFirst ? 'before' : 'after'} focus on ${field}: ` +
              `開始遊戲 ${button.top}-${button.bottom} covers ${other.name} ${other.top}-${other.bottom}`,
          );
        }
      }
    }
    await page.close();
  }
});

test('the riding buttons stay above the safe area at the bottom of the screen', async () => {
  for (const phone of phones) {
    const page = await shared.browser.context.newPage();
    await page.setViewportSize({ width: phone.width, height: phone.height });
    const inset = 34;
    const session = await shared.browser.context.newCDPSession(page);
    await session.send('Emulation.setSafeAreaInsetsOverride', { insets: { bottom: inset } });
    await helpers.open(page, shared.server.url);
    const clearOfInset = async (name) => {
      const bottom = await page.$eval(`[data-name="${name}"]`, (node) => node.getBoundingClientRect().bottom);
      assert.ok(bottom <= phone.height - inset, `${name} at ${phone.width}x${phone.height} ends at ${bottom}, inside the ${inset}px inset`);
    };
    await clearOfInset('Button_start');
    await page.fill('[data-name="InputField_people"]', '3');
    await page.fill('[data-name="InputField_spy"]', '1');
    await helpers.tap(page, 'Button_start');
    await clearOfInset('Button_showHide');
    await helpers.distribute(page);
    await page.evaluate(() => window.scrollTo(0, 0));
    await clearOfInset('Button_confirm');
    await page.close();
  }
});

test('the home-screen icon for iOS is an opaque 180x180 PNG', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  const link = await page.$eval('link[rel="apple-touch-icon"]', (node) => ({ href: node.href, sizes: node.getAttribute('sizes') }));
  assert.equal(link.sizes, '180x180');
  const response = await page.request.get(link.href);
  assert.equal(response.status(), 200);
  const png = PNG.sync.read(await response.body());
  assert.deepEqual([png.width, png.height], [180, 180]);
  let seeThrough = 0;
  for (let i = 3; i < png.data.length; i += 4) if (png.data[i] !== 255) seeThrough += 1;
  assert.equal(seeThrough, 0, 'pixels not fully opaque');
  await page.close();
});

// An installed copy turns with the phone and has a full-bleed icon for launchers that cut their own shape,
// at both sizes they ask for. (Its identity, its own folder, is static_host.test.js's.)
test('the manifest leaves the orientation free and has opaque maskable icons at 192 and 512', async () => {
  const page = await shared.browser.context.newPage();
  await helpers.open(page, shared.server.url);
  const href = await page.$eval('link[rel="manifest"]', (node) => node.href);
  const manifest = await (await page.request.get(href)).json();
  assert.ok(!('orientation' in manifest) || manifest.orientation === 'any', manifest.orientation);
  const maskable = manifest.icons.filter((icon) => icon.purpose.split(' ').includes('maskable'));
  assert.deepEqual(maskable.map((icon) => icon.sizes).sort(), ['192x192', '512x512']);
  for (const icon of maskable) {
    const response = await page.request.get(new URL(icon.src, href).href);
    assert.equal(response.status(), 200, icon.src);
    const png = PNG.sync.read(await response.body());
    assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
    let seeThrough = 0;
    for (let i = 3; i < png.data.length; i += 4) if (png.data[i] !== 255) seeThrough += 1;
    assert.equal(seeThrough, 0, `${icon.src}: pixels not fully opaque`);
  }
  await page.close();
});

// Waits until the screen's blinking prompt is at the faintest it gets in one blink cycle (3 s of frames),
// then holds the game's frames so it stays there; resolves with that opacity.
function holdAtFaintest(page) {
  return page.evaluate(
    () =>
      new Promise((resolve) => {
        const caption = document.querySelector('.screen:not([hidden]) .pulse');
        const frame = window.requestAnimationFrame.bind(window);
        const started = performance.now();
        let faintest = Infinity;
        const watch = () => {
          const now = Number(getComputedStyle(caption).opacity);
          if (performance.now() - started < 3500) faintest = Math.min(faintest, now);
          else if (now === faintest) {
            const held = [];
            window.requestAnimationFrame = (callback) => held.push(callback);
            window.releaseFrames = () => {
              window.requestAnimationFrame = frame;
              held.forEach((callback) => frame(callback));
            };
            return resolve(faintest);
          }
          frame(watch);
        };
        frame(watch);
      }),
  );
}

test('each blinking prompt reads at 3:1 or better at its faintest', async () => {
  const page = await shared.browser.context.newPage();
  await page.setViewportSize({ width: 390, height: 844 });
  await helpers.open(page, shared.server.url);
  const measure = async (name) => {
    const faintest = await holdAtFaintest(page);
    assert.ok(faintest < 1, `${name} blinks`);
    // One more frame passes held, so the faintest is what is drawn; on a loaded machine a frame already
    // under way may still move it by a step, which changes the ratio by less than a hundredth.
    await page.waitForTimeout(50);
    const drawn = await page.$eval('.screen:not([hidden]) .pulse', (node) => Number(getComputedStyle(node).opacity));
    assert.ok(Math.abs(drawn - faintest) < 0.02, `${name} drawn at ${drawn}, faintest ${faintest}`);
    const rows = (await measureContrast(page, new Set(), { asShown: true })).filter((row) => row.name === name);
    assert.equal(rows.length, 1, `${name} measured`);
    assert.ok(rows[0].ratio >= 3, `${name} at opacity ${faintest}: ${rows[0].ratio.toFixed(2)}:1`);
    await page.evaluate(() => window.releaseFrames());
  };
  await measure('Button_start');
  await page.fill('[data-name="InputField_people"]', '3');
  await page.fill('[data-name="InputField_spy"]', '1');
  await helpers.tap(page, 'Button_start');
  await measure('Text_remind');
  await helpers.distribute(page);
  await measure('Button_confirm');
  await page.close();
});
