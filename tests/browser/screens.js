// A walk through every screen and every state a screen shows, for the checks that look at each
// (accessibility, contrast). visit(label, focus) is called at each stop; focus names what should hold focus
// after the screen change that led there ('h1' for the page's title), or null where no screen changed.
'use strict';

const { helpers } = require('./chromium.js');

// Each stop is the state it names: what it shows is checked before it is visited.
async function expectShown(page, ...names) {
  for (const name of names) {
    if (!(await helpers.shown(page, name))) throw new Error(`${name} is not on screen`);
  }
}

async function tour(page, url, visit) {
  await helpers.open(page, url);
  await visit('set-up', null);
  await helpers.tap(page, 'Button_start');
  await expectShown(page, 'Text_startReason');
  await visit('set-up, a start refused with its reason', null);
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
  await helpers.tap(page, 'Button_save');
  await expectShown(page, 'Text_saveReport');
  await visit('custom-list editor, saved with a half-filled row', null);
  await page.fill('[data-name="Rows"] > :first-child > input:nth-of-type(2)', '木瓜牛奶');
  await helpers.tap(page, 'Button_save');
  await helpers.tap(page, 'Button_toCustom');
  await visit('custom-list menu, a list with a pair', 'Text_customTitle');
  await helpers.tap(page, 'Button_toReady');
  await page.selectOption('[data-name="Dropdown_puzzle"]', '自訂一');
  await helpers.tap(page, 'Button_peopleMore');
  await helpers.tap(page, 'Button_spyMore');
  await expectShown(page, 'Text_listLine', 'Text_countTotal');
  await visit('set-up, a custom list chosen and counts stepped', null);
  await page.selectOption('[data-name="Dropdown_puzzle"]', '謎組一');

  await page.fill('[data-name="InputField_people"]', '3');
  await page.fill('[data-name="InputField_spy"]', '1');
  await helpers.tap(page, 'Button_start');
  await visit('distribution, word hidden', 'Text_playerNumber');
  await helpers.tap(page, 'Button_showHide');
  await visit('distribution, word shown', null);
  await helpers.distribute(page);
  await expectShown(page, 'Text_firstSpeaker');
  await visit('discussion, first speaker named', 'Text_discuss');
  await page.fill('[data-name="InputField_discuss"]', '0');
  await helpers.tap(page, 'Button_confirm');
  await expectShown(page, 'Text_voteReason');
  await visit('discussion, a vote refused with its reason', null);
  await page.fill('[data-name="InputField_discuss"]', '1');
  await helpers.tap(page, 'Button_confirm');
  await expectShown(page, 'Text_identity', 'Text_seats', 'Button_undoVote');
  await visit('discussion, verdict, seat list and undo', null);
  await helpers.tap(page, 'Button_answer');
  await expectShown(page, 'Text_answerArmed');
  await visit('discussion, answer armed', null);
  await helpers.tap(page, 'Button_answer');
  await expectShown(page, 'Text_answer');
  await visit('discussion, answer shown', null);
  await helpers.tap(page, 'Button_undoVote');
  await visit('discussion, the vote taken back', null);
}

module.exports = { tour };
