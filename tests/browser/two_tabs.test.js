// Two tabs where the browser has no Web Locks (an older browser, or plain http over the local network):
// the tabs agree over a BroadcastChannel, or over storage events where that is missing too.
'use strict';

const { test } = require('./clock');
const { useServerAndBrowser } = require('./chromium.js');
const { twoTabs } = require('./engines/cases.js');

const shared = useServerAndBrowser();

test('two tabs without Web Locks: one table, the other tab writes nothing until 在這裡玩', async (t) => {
  const missing = {
    'over a BroadcastChannel': () => {
      delete Navigator.prototype.locks;
    },
    'over storage events': () => {
      delete Navigator.prototype.locks;
      delete window.BroadcastChannel;
    },
  };
  for (const [how, remove] of Object.entries(missing)) {
    await t.test(how, async () => {
      const openTab = async () => {
        const page = await shared.browser.context.newPage();
        await page.addInitScript(remove);
        return page;
      };
      await twoTabs(openTab, shared.server.url);
    });
  }
});
