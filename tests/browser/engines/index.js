// One small adapter per browser engine, all with the same page interface, so one set of cases runs in each.
//
// engine = await launchEngine('chromium' | 'firefox' | 'webkit')
//   engine.name, engine.version, await engine.newPage(), await engine.close()
// page (the same in every engine):
//   goto(url), reload(), evaluate(fn, arg) (fn runs in the page, may return a promise),
//   click(selector), fill(selector, text), select(selector, value), problems(), close(),
//   bringToFront() (not in webkit, which drives one window)
// problems() lists the warnings and errors the page has logged and its uncaught errors so far.
'use strict';

const adapters = {
  chromium: () => require('./chromium.js'),
  firefox: () => require('./firefox.js'),
  webkit: () => require('./webkit.js'),
};

async function launchEngine(name) {
  const adapter = adapters[name];
  if (!adapter) throw new Error(`no engine named ${name}`);
  return adapter().launch();
}

// Waits until fn(arg), run in the page, returns something truthy; resolves with it.
async function waitFor(page, fn, arg, timeout = 15000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(fn, arg);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${fn}`);
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
}

module.exports = { launchEngine, waitFor, engines: Object.keys(adapters) };
