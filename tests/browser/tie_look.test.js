// A tie settled and a second look, by touch on a phone's screen: the tied seats picked on the seat
// buttons and told to speak again, then a player's word shown again over the whole screen and hidden,
// the recap telling who looked.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { launch, serve, helpers } = require('./chromium.js');

const by = (name) => `[data-name="${name}"]`;
const shots = process.env.WORDMOLE_SHOTS;

// A player's deliberate touch (not the tail of the last one), and the frames of what it brought up.
const touch = (page, name) => helpers.touch(page, name);

async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, { recursive: true });
  await page.screenshot({ path: path.join(shots, `${name}.png`) });
}

// The element a finger at the middle of `name` lands on belongs to it.
function onTop(page, name) {
  return page.evaluate((selector) => {
    const node = document.querySelector(selector);
    const box = node.getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return Boolean(hit) && node.contains(hit);
  }, by(name));
}

test('a tie is settled and a player looks at his word again, by touch at 390x844', async () => {
  const server = await serve();
  const browser = await launch({ hasTouch: true, isMobile: true });
  try {
    const page = await browser.context.newPage();
    await helpers.open(page, server.url);
    await page.fill(by('InputField_people'), '4');
    await page.fill(by('InputField_spy'), '1');
    await touch(page, 'Button_start');
    const seen = await helpers.distribute(page);

    await touch(page, 'Button_tie');
    await touch(page, 'Button_voteSeat2');
    await touch(page, 'Button_voteSeat5');
    assert.equal(await helpers.text(page, 'Button_voteSeat5'), '✓ 5號');
    assert.equal(await onTop(page, 'Button_tieDone'), true);
    await shot(page, 'tie-choosing');
    await touch(page, 'Button_tieDone');
    assert.equal(await helpers.text(page, 'Text_tie'), '平手：2號、5號 再各說一次，再投一次');
    assert.equal(await helpers.text(page, 'Text_survival'), '平民：4   臥底：1   白板：0');
    assert.equal(await page.inputValue(by('InputField_discuss')), '');
    await shot(page, 'tie-settled');

    await touch(page, 'Button_look');
    await touch(page, 'Button_voteSeat3');
    assert.equal(await helpers.text(page, 'Text_lookHandover'), '請把手機交給 3號');
    // The look covers the screen: the vote bar under it takes no finger.
    assert.equal(await onTop(page, 'Button_confirm'), false);
    assert.equal(await onTop(page, 'Button_lookShowHide'), true);
    await shot(page, 'look-handover');
    await new Promise((resolve) => setTimeout(resolve, 650));
    await touch(page, 'Button_lookShowHide');
    assert.equal(await helpers.text(page, 'Text_lookWord'), seen[2]);
    await shot(page, 'look-shown');
    await new Promise((resolve) => setTimeout(resolve, 650));
    await touch(page, 'Button_lookShowHide');
    assert.equal(await helpers.shown(page, 'Group_look'), false);
    assert.equal(await helpers.shown(page, 'Text_tie'), true);

    // Playing on to a verdict: the recap tells who looked again.
    const spy = seen.findIndex((word) => seen.filter((other) => other === word).length === 1) + 1;
    await page.fill(by('InputField_discuss'), String(spy));
    await touch(page, 'Button_confirm');
    assert.equal(await helpers.shown(page, 'Text_tie'), false);
    assert.match(await helpers.text(page, 'Text_recap'), /再看了一次詞：3號$/);
    await shot(page, 'look-recap');
    await page.close();
  } finally {
    await browser.close();
    await server.stop();
  }
});
