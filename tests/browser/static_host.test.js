// The site as any static host serves it: copied (cp -a) under /wordmole/ of Python's http.server, it plays,
// installs its offline copy for that subpath and loads with the network off; a host that sends the module
// with another type than application/wasm still gets a working game.
'use strict';

const { test, before, after } = require('./clock');
const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch, helpers, dist } = require('./chromium.js');

const by = (name) => `[data-name="${name}"]`;

// python3 -m http.server on a folder holding the site at wordmole/; `wasmType` replaces the type it sends
// for .wasm. Resolves with the site's address once the server says its port.
function pythonServer(folder, wasmType) {
  const args = wasmType
    ? ['-u', '-c', `import http.server as h; h.SimpleHTTPRequestHandler.extensions_map['.wasm'] = ${JSON.stringify(wasmType)}; h.test(HandlerClass=h.SimpleHTTPRequestHandler, port=0, bind='127.0.0.1')`]
    : ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'];
  const child = spawn('python3', args, { cwd: folder, stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    let output = '';
    child.on('exit', (code) => reject(new Error(`http.server exited with ${code}`)));
    child.stdout.on('data', (data) => {
      output += data;
      const match = output.match(/port (\d+)/);
      if (match) {
        child.removeAllListeners('exit');
        resolve({ url: `http://127.0.0.1:${match[1]}/wordmole/`, stop: () => child.kill('SIGTERM') });
      }
    });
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
  const server = await pythonServer(folder, 'application/octet-stream');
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
