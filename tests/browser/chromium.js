// Shared by the browser tests and the measurement scripts: the system's Chromium, a fresh profile, and `wordmole serve`.
'use strict';

const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { before, after } = require('./clock');
const { chromium } = require('playwright-core');

const repository = path.resolve(__dirname, '..', '..');

// The chromium on PATH (Debian's package), or $CHROMIUM.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('no chromium on PATH (scripts/setup installs it)');
}

// A persistent context with its own throwaway profile, so every run starts
// with empty storage and no service worker.
async function launch(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wordmole-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: [
      '--headless',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: options.deviceScaleFactor || 1,
    isMobile: options.isMobile || false,
    hasTouch: options.hasTouch || false,
    locale: 'zh-TW',
    // The page's own default look; a test of the light theme asks for the phone's light setting.
    colorScheme: options.colorScheme || 'dark',
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// The web build the tests serve: $WORDMOLE_WEB_DIR, else build/web/dist.
const dist = process.env.WORDMOLE_WEB_DIR || path.join(repository, 'build', 'web', 'dist');

// Starts `wordmole serve --port 0` on `root` and resolves with its address
// once it prints it. $WORDMOLE_BIN overrides the program.
function serve(root = dist) {
  const program = process.env.WORDMOLE_BIN || path.join(repository, 'build', 'native', 'wordmole');
  const child = spawn(program, ['serve', '--port', '0', '--root', root], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => reject(new Error('wordmole serve printed no address')), 10000);
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`wordmole serve exited with ${code}`)));
    child.stdout.on('data', (data) => {
      output += data;
      const match = output.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (match) {
        clearTimeout(timer);
        resolve({
          url: match[0],
          pid: child.pid,
          stop: () =>
            new Promise((done) => {
              if (child.exitCode !== null) return done();
              child.removeAllListeners('exit');
              child.on('exit', () => done());
              child.kill('SIGTERM');
            }),
        });
      }
    });
  });
}

// The hooks most test files share: one `wordmole serve` and one browser for
// the whole file. The returned object's `server` and `browser` are set once
// the `before` hook has run.
function useServerAndBrowser() {
  const shared = { server: null, browser: null };
  before(async () => {
    shared.server = await serve();
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.stop();
  });
  return shared;
}

// A TCP relay in front of a server that counts the bytes crossing it each way (`down`: the answers),
// whoever sends them: the page or its service worker. `files` holds the answers' bytes by the path
// asked for (the server closes each connection after one answer).
function countingRelay(target) {
  const net = require('node:net');
  const counts = { up: 0, down: 0, files: {} };
  const sockets = new Set();
  const relay = net.createServer((client) => {
    const upstream = net.connect(Number(target.port), target.hostname);
    let asked = null;
    client.once('data', (data) => {
      asked = data.toString('latin1').match(/^[A-Z]+ (\S+)/)?.[1] || '?';
    });
    upstream.on('data', (data) => {
      const file = asked || '?';
      counts.files[file] = (counts.files[file] || 0) + data.length;
    });
    for (const socket of [client, upstream]) {
      socket.setNoDelay(true);
      sockets.add(socket);
      socket.on('close', () => sockets.delete(socket));
    }
    client.on('data', (data) => {
      counts.up += data.length;
      upstream.write(data);
    });
    upstream.on('data', (data) => {
      counts.down += data.length;
      client.write(data);
    });
    client.on('end', () => upstream.end());
    upstream.on('end', () => client.end());
    client.on('error', () => upstream.destroy());
    upstream.on('error', () => client.destroy());
  });
  return new Promise((resolve) => {
    relay.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${relay.address().port}/`,
        counts,
        close: () =>
          new Promise((done) => {
            for (const socket of sockets) socket.destroy();
            relay.close(done);
          }),
      });
    });
  });
}

// Makes the service worker in `root` another build than the one whose cache is `cache` (the build, a
// space, the scope), as a new release would be; resolves with the cache name that build will use.
function nextBuild(root, cache) {
  const [build, scope] = cache.split(' ');
  const worker = path.join(root, 'sw.js');
  const text = fs.readFileSync(worker, 'utf8');
  if (!text.includes(`'${build} '`)) throw new Error(`${worker} does not name the build ${build}`);
  fs.writeFileSync(worker, text.replace(`'${build} '`, "'wordmole-next '"));
  return `wordmole-next ${scope}`;
}

module.exports = { launch, serve, countingRelay, useServerAndBrowser, nextBuild, chromiumPath, repository, dist };

// The game takes a tap this soon after the last one, or after the screen that one brought up,
// for the tail of a nervous double tap: the helpers' taps are a player's deliberate ones,
// counted from when the last one's screen was up.
const tapIntentMs = 300;
const lastTaps = new WeakMap();
async function deliberate(page) {
  const wait = (lastTaps.get(page) ?? -Infinity) + tapIntentMs + 20 - Date.now();
  if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
}
// The last tap's screen is up (its frames have run).
function tapped(page) {
  lastTaps.set(page, Date.now());
}
async function settled(page) {
  await helpers.frames(page, (await page.evaluate(() => window.wordmole.promotionSteps)) + 1);
  tapped(page);
}

// Page helpers shared by the tests.
const helpers = {
  // Loads the game and waits until the set-up layout has been applied.
  async open(page, url) {
    await page.goto(url);
    await page.waitForSelector('html.ready');
    // A round an earlier test left open would come back: every test opens at the set-up screen, with
    // no names and no scores.
    const kept = await page.evaluate(() => {
      try {
        const keys = Object.keys(localStorage).filter((key) => ['Round.json', 'Names.json', 'Scores.json', 'Counts.json', 'Bag.json'].some((own) => key.endsWith(own)) && localStorage.getItem(key));
        keys.forEach((key) => localStorage.removeItem(key));
        return keys.length;
      } catch {
        return 0;  // storage the test itself switched off keeps no round either
      }
    });
    // So do the house rules and the look: the talk untimed, the blank's guess off, the look 自動, as a
    // new table has them.
    const rules = await page.evaluate(() => {
      try {
        const keys = Object.keys(localStorage).filter((key) => ['Timer.json', 'BlankGuess.json', 'Theme.json'].some((own) => key.endsWith(own)));
        keys.forEach((key) => localStorage.removeItem(key));
        return keys.length;
      } catch {
        return 0;
      }
    });
    if (kept || rules) {
      await page.reload();
      await page.waitForSelector('html.ready');
    }
  },
  // Waits until `count` more game frames have run.
  async frames(page, count = 3) {
    const start = await page.evaluate(() => window.wordmole.frames);
    await page.waitForFunction((target) => window.wordmole.frames >= target, start + count);
  },
  // A player's tap, then the frames that promote the requested screen (the
  // game says how many), and one more.
  async tap(page, name) {
    await deliberate(page);
    await page.click(`[data-name="${name}"]`);
    await settled(page);
  },
  // For a tap the page makes of something else (the back gesture): wait as a player would
  // before it, and count from when its screen was up after.
  deliberate: (page) => deliberate(page),
  settled: (page) => settled(page),
  // The same by a finger on a touch screen.
  async touch(page, name) {
    await deliberate(page);
    await page.tap(`[data-name="${name}"]`);
    await settled(page);
  },
  shown(page, name) {
    return page.isVisible(`[data-name="${name}"]`);
  },
  text(page, name) {
    return page.textContent(`[data-name="${name}"]`);
  },
  distribute: (page) => distributeWith(helpers, page),
  // Listens for Content-Security-Policy violations (into window.violations) before any of the page's own
  // scripts run. The returned function resolves with each one heard so far ("directive blocked-uri sample").
  async watchViolations(page) {
    await page.addInitScript(() => {
      window.violations = [];
      document.addEventListener('securitypolicyviolation', (event) =>
        window.violations.push(`${event.effectiveDirective} ${event.blockedURI} ${event.sample}`),
      );
    });
    return () => page.evaluate(() => window.violations);
  },
  // An on-screen keyboard as an overlaying browser reports it: the visual viewport shrinks by
  // `height`, the layout viewport stays; 0 closes it.
  keyboard(page, height) {
    return page.evaluate((shrink) => {
      const viewport = window.visualViewport;
      if (shrink) Object.defineProperty(viewport, 'height', { configurable: true, get: () => window.innerHeight - shrink });
      else delete viewport.height;
      viewport.dispatchEvent(new Event('resize'));
    }, height);
  },
  // The page's clock moved on by `ms` (performance.now is what the page tells the game), then two frames.
  async later(page, ms) {
    await page.evaluate((step) => {
      if (!window.realNow) {
        window.realNow = performance.now.bind(performance);
        window.shift = 0;
        performance.now = () => window.realNow() + window.shift;
      }
      window.shift += step;
    }, ms);
    await helpers.frames(page, 2);
  },
};

// Taps through the distribution until the discussion screen is up, with any
// engine's page helpers (`shown`, `tap`, `text`); returns the word every
// player saw, in order.
async function distributeWith(pageHelpers, page) {
  const seen = [];
  for (let taps = 0; taps < 400 && !(await pageHelpers.shown(page, 'Object_discuss')); taps += 1) {
    await pageHelpers.tap(page, 'Button_showHide');
    // Taken for a double tap's tail: tap again a little later.
    if ((await page.evaluate(() => window.wordmole.lastTap)) === 'Ignored') {
      await new Promise((resolve) => setTimeout(resolve, 100));
      continue;
    }
    if (await pageHelpers.shown(page, 'Text_cipher')) seen.push(await pageHelpers.text(page, 'Text_cipher'));
  }
  return seen;
}

module.exports.helpers = helpers;
module.exports.deliberate = deliberate;
module.exports.tapped = tapped;
module.exports.distributeWith = distributeWith;
