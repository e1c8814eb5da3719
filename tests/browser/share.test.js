// A custom list sent to another phone: the QR code read back by a scanner (Debian's zbarimg) gives the
// link, the link in a fresh profile adds the same pairs, a damaged one changes nothing.
'use strict';

const { test, before, after } = require('./clock');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch, serve, helpers } = require('./chromium.js');

const phone = { hasTouch: true, isMobile: true, deviceScaleFactor: 2 };
let server;
before(async () => {
  server = await serve();
});
after(async () => {
  await server?.stop();
});

// A player's deliberate touch (not the tail of the last one), and the frames of what it brought up.
const touch = (page, name) => helpers.touch(page, name);

function saves(page) {
  return page.evaluate(() => Object.keys(localStorage).filter((key) => key.endsWith('Data.json')).map((key) => localStorage.getItem(key)));
}

const pairs = [
  ['珍珠奶茶', '木瓜牛奶'],
  ['<b>粗</b>', '細 線'],
  ['捷運', '公車'],
];

test('the QR code scans to the link, and the link fills a list on another phone', async () => {
  const first = await launch(phone);
  const second = await launch(phone);
  try {
    const page = await first.context.newPage();
    const asked = [];
    page.on('request', (request) => asked.push(new URL(request.url()).pathname));
    await helpers.open(page, server.url);
    await touch(page, 'Button_option');
    await touch(page, 'Button_custom2');
    const rows = page.locator('[data-name="Rows"] input');
    for (const [k, [people, spy]] of pairs.entries()) {
      await rows.nth(2 * k).fill(people);
      await rows.nth(2 * k + 1).fill(spy);
    }
    await touch(page, 'Button_save');
    assert.ok(!asked.some((url) => url.endsWith('/qrcode.js')), 'no QR library before the share sheet');
    await touch(page, 'Button_share');
    await page.waitForSelector('[data-name="Group_shareCode"] canvas');
    const link = await helpers.text(page, 'Text_shareLink');
    assert.ok(link.startsWith(server.url + '#list=1.'), link);

    const shot = path.join(os.tmpdir(), `wordmole-share-${process.pid}.png`);
    await page.screenshot({ path: shot });
    const scanned = execFileSync('zbarimg', ['--raw', '-q', shot], { encoding: 'utf8' }).trim();
    assert.equal(scanned, link);
    fs.rmSync(shot, { force: true });

    const other = await second.context.newPage();
    await other.goto(scanned);
    await other.waitForSelector('html.ready');
    await helpers.frames(other, 2);
    assert.equal(await helpers.shown(other, 'Object_import'), true);
    assert.equal(await helpers.text(other, 'Text_importPairs'), pairs.map((pair) => pair.join('／')).join('\n'));
    assert.equal(new URL(other.url()).hash, '', 'the list leaves the address once read');
    await touch(other, 'Button_import1');
    assert.equal(await helpers.text(other, 'Text_importLine'), '已把 3 對詞放進自訂一');
    const [save] = await saves(other);
    assert.match(save, new RegExp(`"puzzle_custom_1":\\[${pairs.flat().map((word) => JSON.stringify(word)).join(',')},""`));
    await touch(other, 'Button_closeImport');
    assert.equal(await helpers.shown(other, 'Object_import'), false);
  } finally {
    await first.close();
    await second.close();
  }
});

test('a damaged link is refused with a line and changes nothing', async () => {
  const browser = await launch(phone);
  try {
    const page = await browser.context.newPage();
    await helpers.open(page, server.url);
    const before = await saves(page);
    // Opened in a tab that already plays: only the fragment changes.
    await page.goto(server.url + '#list=1.6JiL5p6cCemmmeiViQ.00000000');
    await helpers.frames(page, 2);
    assert.equal(await helpers.text(page, 'Text_importLine'), '這個分享連結不完整或被改過，沒有加入任何詞');
    assert.equal(await helpers.shown(page, 'Button_import1'), false);
    assert.deepEqual(await saves(page), before);
  } finally {
    await browser.close();
  }
});
