// Firefox ESR through puppeteer-core over WebDriver BiDi (no geckodriver): Debian's firefox-esr, headless.
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

// firefox-esr on PATH, or $FIREFOX.
function firefoxPath() {
  if (process.env.FIREFOX) return process.env.FIREFOX;
  for (const name of ['firefox-esr', 'firefox']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('no firefox-esr on PATH (scripts/setup installs it)');
}

function wrap(page) {
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'warn' || message.type() === 'error') problems.push(`${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`uncaught: ${error.message}`));
  return {
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    click: (selector) => page.click(selector),
    fill: (selector, text) => page.locator(selector).fill(text),
    select: (selector, value) => page.select(selector, value).then(() => undefined),
    problems: () => [...problems],
    bringToFront: () => page.bringToFront(),
    close: () => page.close(),
  };
}

async function launch() {
  const executable = firefoxPath();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wordmole-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: executable,
    headless: true,
    userDataDir: profile,
    defaultViewport: { width: 390, height: 844 },
    extraPrefsFirefox: { 'intl.accept_languages': 'zh-TW' },
  });
  const version = execFileSync(executable, ['--version'], { encoding: 'utf8' }).trim();
  return {
    name: 'firefox',
    version,
    newPage: async () => wrap(await browser.newPage()),
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

module.exports = { launch };
