// WebKitGTK through selenium-webdriver: WebKitWebDriver starts the MiniBrowser under an Xvfb of our own.
'use strict';

const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { Builder, By, Capabilities } = require('selenium-webdriver');

// $MINIBROWSER, else the one libwebkit2gtk-4.1-0 installs.
function miniBrowserPath() {
  if (process.env.MINIBROWSER) return process.env.MINIBROWSER;
  const files = execFileSync('dpkg-query', ['-L', 'libwebkit2gtk-4.1-0'], { encoding: 'utf8' }).split('\n');
  const found = files.find((file) => file.endsWith('/MiniBrowser'));
  if (!found) throw new Error('no MiniBrowser (scripts/setup installs webkit2gtk-driver)');
  return found;
}

// The display and the driver end with this process, however it ends.
const leftBehind = new Set();
process.on('exit', () => {
  for (const child of leftBehind) child.kill('SIGTERM');
});

// MiniBrowser has no headless mode: a virtual display that lives as long as the engine.
function startXvfb() {
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  leftBehind.add(child);
  child.on('exit', () => leftBehind.delete(child));
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('Xvfb printed no display')), 10000);
    child.on('error', reject);
    child.stdio[3].on('data', (data) => {
      clearTimeout(timer);
      resolve({ display: `:${String(data).trim()}`, stop: () => child.kill('SIGTERM') });
    });
  });
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function startDriver(env) {
  const port = await freePort();
  // Piped, not inherited: a helper left behind must not hold the test runner's output open.
  const child = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  child.stderr.on('data', (data) => process.stderr.write(data));
  leftBehind.add(child);
  child.on('exit', () => leftBehind.delete(child));
  const url = `http://127.0.0.1:${port}`;
  const stop = () =>
    new Promise((done) => {
      if (child.exitCode !== null || child.signalCode !== null) return done();
      child.on('exit', () => done());
      child.kill('SIGTERM');
    });
  for (let tries = 0; tries < 100; tries += 1) {
    try {
      if ((await fetch(`${url}/status`)).ok) return { url, stop };
    } catch {
      // not listening yet
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  child.kill('SIGTERM');
  throw new Error('WebKitWebDriver did not start');
}

// WebDriver classic has no console events: the page's own warnings, errors and uncaught
// errors are collected in the page from the moment the hook is put in (after each load).
const hook = () => {
  if (window.wordmoleProblems) return;
  const problems = (window.wordmoleProblems = []);
  for (const level of ['warn', 'error']) {
    const original = console[level];
    console[level] = (...args) => {
      problems.push(`${level}: ${args.join(' ')}`);
      original.apply(console, args);
    };
  }
  window.addEventListener('error', (event) => problems.push(`uncaught: ${event.message}`));
  window.addEventListener('unhandledrejection', (event) => problems.push(`uncaught: ${event.reason}`));
};

function wrap(driver) {
  const earlier = [];
  const evaluate = async (fn, arg) => {
    const answer = await driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const arg = arguments[0];
       Promise.resolve()
         .then(() => (${fn})(arg))
         .then((value) => done({ value: value === undefined ? null : value }),
               (error) => done({ error: String((error && error.stack) || error) }));`,
      arg,
    );
    if (answer.error) throw new Error(answer.error);
    return answer.value;
  };
  const keep = async () => {
    try {
      earlier.push(...((await evaluate(() => window.wordmoleProblems || [])) || []));
    } catch {
      // the page is gone already
    }
  };
  const load = async (navigate) => {
    await keep();
    await navigate();
    await evaluate(hook);
  };
  const find = (selector) => driver.findElement(By.css(selector));
  return {
    goto: (url) => load(() => driver.get(url)),
    reload: () => load(() => driver.navigate().refresh()),
    evaluate,
    click: async (selector) => (await find(selector)).click(),
    async fill(selector, text) {
      const field = await find(selector);
      await field.clear();
      if (text) await field.sendKeys(text);
      else await evaluate((name) => document.querySelector(name).dispatchEvent(new Event('input')), selector);
    },
    select: async (selector, value) => (await find(`${selector} option[value="${value}"]`)).click(),
    problems: async () => [...earlier, ...((await evaluate(() => window.wordmoleProblems || [])) || [])],
    close: () => load(() => driver.get('about:blank')),
    // The one window stands for each new page: what an earlier case's pages logged is not this one's.
    forget: () => {
      earlier.length = 0;
    },
  };
}

async function launch() {
  const binary = miniBrowserPath();
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'wordmole-webkit-'));
  // MiniBrowser's toolbar keeps its window wider than a phone; a user style shrinks it.
  fs.mkdirSync(path.join(home, 'config', 'gtk-3.0'), { recursive: true });
  fs.writeFileSync(
    path.join(home, 'config', 'gtk-3.0', 'gtk.css'),
    'toolbar, toolbar *, entry, button, image { min-width: 0; min-height: 0; padding: 0; margin: 0; font-size: 4px; -gtk-icon-transform: scale(0.3); }\n',
  );
  const xvfb = await startXvfb();
  const env = {
    ...process.env,
    DISPLAY: xvfb.display,
    XDG_CONFIG_HOME: path.join(home, 'config'),
    XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CACHE_HOME: path.join(home, 'cache'),
    LANGUAGE: 'zh_TW',
  };
  let server;
  let driver;
  try {
    server = await startDriver(env);
    const capabilities = new Capabilities();
    capabilities.set('browserName', 'MiniBrowser');
    capabilities.set('webkitgtk:browserOptions', { binary, args: ['--automation'] });
    driver = await new Builder().usingServer(server.url).withCapabilities(capabilities).build();
    await driver.manage().setTimeouts({ script: 30000 });
    // The window's size includes the toolbar: grow it until the page is a phone's 390x844.
    await driver.manage().window().setRect({ width: 390, height: 844 });
    const inner = await driver.executeScript('return innerHeight');
    await driver.manage().window().setRect({ width: 390, height: 844 + (844 - inner) });
  } catch (error) {
    await driver?.quit();
    server?.stop();
    xvfb.stop();
    throw error;
  }
  const version = `WebKitGTK ${(await driver.getCapabilities()).get('browserVersion')} (MiniBrowser)`;
  const page = wrap(driver);
  return {
    name: 'webkit',
    version,
    newPage: async () => {
      page.forget();
      return page;
    },
    close: async () => {
      await driver.quit();
      await server.stop();
      xvfb.stop();
      try {
        fs.rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
      } catch {
        // a helper process of the browser still writing as it exits: the folder stays in the temporary directory
      }
    },
  };
}

module.exports = { launch };
