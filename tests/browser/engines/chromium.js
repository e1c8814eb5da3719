// Chromium through playwright-core: the system's chromium, as the Chromium-only tests use it.
'use strict';

const { execFileSync } = require('node:child_process');
const { launch: launchChromium, chromiumPath } = require('../chromium.js');

function wrap(page) {
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'warning' || message.type() === 'error') problems.push(`${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  return {
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    click: (selector) => page.click(selector),
    fill: (selector, text) => page.fill(selector, text),
    select: (selector, value) => page.selectOption(selector, value).then(() => undefined),
    problems: () => [...problems],
    bringToFront: () => page.bringToFront(),
    close: () => page.close(),
  };
}

async function launch() {
  const browser = await launchChromium();
  const version = execFileSync(chromiumPath(), ['--version'], { encoding: 'utf8' }).trim();
  return {
    name: 'chromium',
    version,
    newPage: async () => wrap(await browser.context.newPage()),
    close: () => browser.close(),
  };
}

module.exports = { launch };
