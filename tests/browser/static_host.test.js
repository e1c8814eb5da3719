// The site as any static host serves it: copied (cp -a) under /wordmole/ of Python's http.server, it plays,
// installs its offline copy for that subpath and loads with the network off; a host that sends the module
// with another type than application/wasm still gets a working game; the headers the README prints give a
// styled page with no policy violation; two copies on one origin keep their offline copies and identities
// apart.
'use strict';

const { test, before, after } = require('./clock');
const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch, helpers, dist, repository } = require('./chromium.js');

const by = (name) => `[data-name="${name}"]`;

// python3 -m http.server's handler on `folder`, which holds the site at wordmole/: `wasmType` replaces the
// type it sends for .wasm, `headers` ([name, value] pairs) go on every answer. Resolves with the site's
// address and the origin's once the server says its port.
function pythonServer(folder, { wasmType = null, headers = [] } = {}) {
  const program = `
import http.server as h, json, sys
wasm_type, headers = json.loads(sys.argv[1]), json.loads(sys.argv[2])
class Handler(h.SimpleHTTPRequestHandler):
    def end_headers(self):
        for name, value in headers:
            self.send_header(name, value)
        super().end_headers()
if wasm_type:
    Handler.extensions_map = {**Handler.extensions_map, '.wasm': wasm_type}
h.test(HandlerClass=Handler, port=0, bind='127.0.0.1')
`;
  const args = ['-u', '-c', program, JSON.stringify(wasmType), JSON.stringify(headers)];
  const child = spawn('python3', args, { cwd: folder, stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    let output = '';
    child.on('exit', (code) => reject(new Error(`http.server exited with ${code}`)));
    child.stdout.on('data', (data) => {
      output += data;
      const match = output.match(/port (\d+)/);
      if (match) {
        child.removeAllListeners('exit');
        const origin = `http://127.0.0.1:${match[1]}`;
        resolve({ url: `${origin}/wordmole/`, origin, stop: () => child.kill('SIGTERM') });
      }
    });
  });
}

// The headers the README tells a host to send: the lines of the code block under "Putting it online".
function readmeHeaders() {
  const readme = fs.readFileSync(path.join(repository, 'README.md'), 'utf8');
  const section = readme.split('\n## Putting it online\n')[1].split('\n## ')[0];
  const block = section.match(/^ *```\n([\s\S]*?)^ *```$/m);
  assert.ok(block, 'the README prints the headers in a code block under "Putting it online"');
  return block[1]
    .split('\n')
    .map((line) => line.trim())
    .filter(Boolean)
    .map((line) => {
      const colon = line.indexOf(': ');
      return [line.slice(0, colon), line.slice(colon + 2)];
    });
}

let folder;
let browser;
before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'wordmole-host-'));
  execFileSync('cp', ['-a', dist, path.join(folder, 'wordmole')]);
  browser = await launch();
});
after(async () => {
  await browser?.close();
  fs.rmSync(folder, { recursive: true, force: true });
});

async function playToVerdict(page) {
  await page.fill(by('InputField_people'), '3');
  await page.fill(by('InputField_spy'), '1');
  await helpers.tap(page, 'Button_start');
  assert.equal((await helpers.distribute(page)).length, 4);
  await page.fill(by('InputField_discuss'), '1');
  await helpers.tap(page, 'Button_confirm');
  assert.match(await helpers.text(page, 'Text_discuss'), /^(平民|臥底)勝利$/);
}

test('served from /wordmole/ by python3 -m http.server, it plays and then loads offline', { timeout: 90000 }, async () => {
  const server = await pythonServer(folder);
  const { context } = browser;
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => ['warning', 'error'].includes(message.type()) && problems.push(message.text()));
  try {
    await helpers.open(page, server.url);
    await playToVerdict(page);
    await helpers.tap(page, 'Button_end');
    const scope = await page.evaluate(async () => (await navigator.serviceWorker.ready).scope);
    assert.equal(scope, server.url);
    await context.setOffline(true);
    await page.reload();
    await page.waitForSelector('html.ready');
    await helpers.tap(page, 'Button_introduction');
    assert.equal(await helpers.shown(page, 'Object_introduction'), true);
    assert.deepEqual(problems, []);
  } finally {
    await context.setOffline(false);
    await page.close();
    server.stop();
  }
});

test('a host that sends the module as application/octet-stream still gets the game', { timeout: 90000 }, async () => {
  const server = await pythonServer(folder, { wasmType: 'application/octet-stream' });
  const fresh = await launch();
  try {
    const page = await fresh.context.newPage();
    const response = page.waitForResponse((answer) => answer.url().endsWith('/wordmole.wasm'));
    await helpers.open(page, server.url);
    assert.equal((await response).headers()['content-type'], 'application/octet-stream');
    await playToVerdict(page);
    assert.equal(await page.isVisible('.loading'), false);
    await page.close();
  } finally {
    await fresh.close();
    server.stop();
  }
});

test("served with the headers the README prints, the set-up screen is styled and nothing is refused", { timeout: 90000 }, async () => {
  const headers = readmeHeaders();
  const policy = headers.find(([name]) => name === 'Content-Security-Policy')?.[1];
  assert.ok(policy, 'the README prints a Content-Security-Policy');
  const server = await pythonServer(folder, { headers });
  const fresh = await launch();
  try {
    const page = await fresh.context.newPage();
    const console = [];
    page.on('console', (message) => console.push(message.text()));
    const violations = await helpers.watchViolations(page);
    const response = await page.goto(server.url);
    assert.equal(response.headers()['content-security-policy'], policy);
    await page.waitForSelector('html.ready');
    // The stylesheet applied: the page's ground and the start button's face are its gradients.
    const looks = await page.evaluate(() => ({
      body: getComputedStyle(document.body).backgroundImage,
      start: getComputedStyle(document.querySelector('[data-name="Button_start"]')).backgroundImage,
    }));
    assert.match(looks.body, /radial-gradient/);
    assert.match(looks.start, /linear-gradient/);
    // The head script ran (the module came through its early fetch) and the offline copy installs.
    assert.equal(await page.evaluate(() => typeof window.wordmoleEarly), 'object');
    await playToVerdict(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const hint = "the README's policy does not fit this build: print the one `curl -sI` gets from `wordmole serve`";
    assert.deepEqual(await violations(), [], hint);
    assert.deepEqual(console.filter((text) => /Content Security Policy/i.test(text)), [], hint);
  } finally {
    await fresh.close();
    server.stop();
  }
});

test('two copies on one origin each keep their own offline copy and are two apps', { timeout: 120000 }, async () => {
  // /wordmole/ is the first copy; the second, at /games/beta/, is opened after it.
  const copies = ['wordmole', 'games/beta'];
  fs.mkdirSync(path.join(folder, 'games'), { recursive: true });
  execFileSync('cp', ['-a', dist, path.join(folder, 'games', 'beta')]);
  const server = await pythonServer(folder);
  const fresh = await launch();
  try {
    // Caches of a build from before they were named by scope, one per copy: /wordmole/'s and a copy's
    // that is gone from /old/. A copy drops only its own.
    const page = await fresh.context.newPage();
    await page.goto(`${server.origin}/`);
    await page.evaluate(async () => {
      for (const [name, copy] of [['wordmole-0.0.1-0000000000000000', '/wordmole/'], ['wordmole-0.0.0-0000000000000000', '/old/']]) {
        await (await caches.open(name)).put(copy, new Response('an older build'));
      }
    });
    // One tab visits each copy in turn (the two share the origin's storage, so one table plays at a time);
    // each is an app of its own, known by its folder.
    const session = await fresh.context.newCDPSession(page);
    for (const copy of copies) {
      await helpers.open(page, `${server.origin}/${copy}/`);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      assert.equal((await session.send('Page.getAppId')).appId, `${server.origin}/${copy}/`);
    }
    // Each worker named its cache after its scope and left the other copy's.
    const names = await page.evaluate(() => caches.keys());
    assert.deepEqual(names.filter((name) => name.includes(' ')).map((name) => name.split(' ')[1]).sort(), ['/games/beta/', '/wordmole/']);
    assert.deepEqual(names.filter((name) => !name.includes(' ')), ['wordmole-0.0.0-0000000000000000']);

    // Only the offline copies can answer now: the browser's HTTP cache holds the files as well.
    await session.send('Network.clearBrowserCache');
    await fresh.context.setOffline(true);
    for (const copy of copies) {
      await page.goto(`${server.origin}/${copy}/`);
      await page.waitForSelector('html.ready');
      await helpers.tap(page, 'Button_introduction');
      assert.equal(await helpers.shown(page, 'Object_introduction'), true, copy);
    }
  } finally {
    await fresh.context.setOffline(false);
    await fresh.close();
    server.stop();
  }
});
