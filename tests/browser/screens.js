// A walk through every screen and every state a screen shows, for the checks that look at each
// (accessibility, contrast). visit(label, focus) is called at each stop; focus names what should hold focus
// after the screen change that led there ('h1' for the page's title), or null where no screen changed.
'use strict';

const { helpers } = require('./chromium.js');

async function tour(page, url, visit) {
  await helpers.open(page, url);
  await visit('set-up', null);
  await helpers.tap(page, 'Button_introduction');
  await visit('introduction', 'Text_introductionTitle');
  await helpers.tap(page, 'Button_introductionBack');
  await visit('set-up, returned to', 'h1');
  await helpers.tap(page, 'Button_option');
  await visit('custom-list menu', 'Text_customTitle');
  await helpers.tap(page, 'Button_custom1');
  await visit('custom-list editor', 'Text_customingPart');
  await page.fill('[data-name="Rows"] > :first-child > input:first-child', '珍珠奶茶');
  await visit('custom-list editor, a word typed', null);
  await page.fill('[data-name="Rows"] > :first-child > input:first-child', '');
  await helpers.tap(page, 'Button_toCustom');
  await helpers.tap(page, 'Button_toReady');

  await page.fill('[data-name="InputField_people"]', '3');
  await page.fill('[data-name="InputField_spy"]', '1');
  await helpers.tap(page, 'Button_start');
  await visit('distribution, word hidden', 'Text_playerNumber');
  await helpers.tap(page, 'Button_showHide');
  await visit('distribution, word shown', null);
  await helpers.distribute(page);
  await visit('discussion', 'Text_discuss');
  await page.fill('[data-name="InputField_discuss"]', '1');
  await helpers.tap(page, 'Button_confirm');
  await helpers.tap(page, 'Button_answer');
  await visit('discussion, verdict and answer shown', null);
}

module.exports = { tour };
