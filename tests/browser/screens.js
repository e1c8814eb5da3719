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
  await tieAndLook(page, visit);
  await houseRules(page, visit);
}

// The house rules' states: the set-up card with both on, the talk timed and run out, the blank asked for
// the word, a wrong guess told and a right one won.
async function houseRules(page, visit) {
  await helpers.tap(page, 'Button_end');
  await helpers.tap(page, 'Button_end');
  await page.fill('[data-name="InputField_people"]', '4');
  await page.fill('[data-name="InputField_spy"]', '1');
  await page.fill('[data-name="InputField_whiteboard"]', '1');
  await page.selectOption('[data-name="Dropdown_timer"]', '每人 60 秒');
  await helpers.tap(page, 'Button_blankGuessRule');
  await visit('set-up, the talk timed and the blank\'s guess on', null);
  await helpers.tap(page, 'Button_start');
  const seen = await helpers.distribute(page);
  const blank = String(seen.indexOf('白板加油') + 1);
  await expectShown(page, 'Text_timer', 'Text_timerSpeaker', 'Button_timerNext');
  await visit('discussion, the talk timed per speaker', null);
  await helpers.later(page, 61_000);
  await expectShown(page, 'Text_timerDone');
  await visit('discussion, the speaker\'s time run out', null);
  await page.fill('[data-name="InputField_discuss"]', blank);
  await helpers.tap(page, 'Button_confirm');
  await expectShown(page, 'Group_blankGuess');
  await visit('discussion, the blank asked for the word', null);
  await page.fill('[data-name="InputField_blankGuess"]', '猜不到');
  await helpers.tap(page, 'Button_guessWord');
  await expectShown(page, 'Text_blankGuessResult');
  await visit('discussion, a wrong guess told', null);
  await helpers.tap(page, 'Button_undoVote');
  await page.fill('[data-name="InputField_discuss"]', blank);
  await helpers.tap(page, 'Button_confirm');
  const civilians = seen.find((word) => seen.filter((other) => other === word).length === 4);
  await page.fill('[data-name="InputField_blankGuess"]', civilians);
  await helpers.tap(page, 'Button_guessWord');
  if ((await helpers.text(page, 'Text_blankGuessResult')) !== '白板猜中了！白板勝利') throw new Error('the right guess did not win');
  await visit('discussion, the blank\'s guess won', null);


  // A game night: the seat buttons, the verdict's recap and points, the scores and names on the set-up.
  await expectShown(page, 'Group_voteSeats');
  // Whichever seat is still in: the deal is random, and the blank voted out above may have sat at 2.
  const living = await page.locator('[data-name^="Button_voteSeat"]:not([hidden])').first().getAttribute('data-name');
  await helpers.tap(page, living);
  await helpers.tap(page, 'Button_confirm');
  await expectShown(page, 'Text_recap', 'Text_roundPoints', 'Text_roundScores');
  await visit('discussion, verdict with the recap, the points and the scores', null);
  await helpers.tap(page, 'Button_end');
  await expectShown(page, 'Group_scores');
  await visit('set-up, the scores of the night', 'h1');
  await helpers.tap(page, 'Button_names');
  await page.fill('[data-name="InputField_name1"]', '小明');
  await page.fill('[data-name="InputField_name2"]', '阿華');
  await expectShown(page, 'Group_nameFields');
  await visit('set-up, the names panel open with names', null);
  await helpers.tap(page, 'Button_resetScores');
  await expectShown(page, 'Text_resetScoresArmed');
  await visit('set-up, 重新計分 armed', null);
  await helpers.tap(page, 'Button_start');
  await expectShown(page, 'Text_seatName');
  await visit('distribution, the named player\'s turn', 'Text_playerNumber');
  await helpers.tap(page, 'Button_showHide');
  await visit('distribution, the named player\'s word', null);
}

// A tie being picked and settled, and a second look handed over and shown, on an undecided discussion.
async function tieAndLook(page, visit) {
  await helpers.tap(page, 'Button_tie');
  await helpers.tap(page, 'Button_voteSeat2');
  await helpers.tap(page, 'Button_voteSeat3');
  await expectShown(page, 'Text_tieHint', 'Button_tieDone');
  await visit('discussion, tied seats being picked', null);
  await helpers.tap(page, 'Button_tieDone');
  await expectShown(page, 'Text_tie');
  await visit('discussion, a tie settled', null);
  await helpers.tap(page, 'Button_look');
  await helpers.tap(page, 'Button_voteSeat2');
  await expectShown(page, 'Text_lookHandover', 'Button_lookBack');
  await visit('discussion, a second look handed over', null);
  await new Promise((resolve) => setTimeout(resolve, 650));
  await helpers.tap(page, 'Button_lookShowHide');
  await expectShown(page, 'Text_lookWord');
  await visit('discussion, a second look shown', null);
  await new Promise((resolve) => setTimeout(resolve, 650));
  await helpers.tap(page, 'Button_lookShowHide');
}

module.exports = { tour };
