// `wordmole serve` over real HTTP: media types the browser checks, and nothing served from outside the build.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const { serve, dist } = require('./chromium.js');

let server;

before(async () => {
  server = await serve();
});

after(async () => {
  await server?.stop();
});

// A GET with the path sent exactly as written (no client-side normalising).
function get(path, headers = {}) {
  return fetchRaw(path, headers).then(({ status, headers: answer }) => ({ status, type: answer['content-type'] }));
}

// The whole answer: status, headers and the body's bytes as sent.
function fetchRaw(path, headers = {}) {
  const { port } = new URL(server.url);
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path, method: 'GET', headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    request.on('error', reject);
    request.end();
  });
}

test('each file of the build comes with its media type', async () => {
  const cases = [
    ['/', 'text/html; charset=utf-8'],
    ['/index.html', 'text/html; charset=utf-8'],
    ['/app.js', 'text/javascript; charset=utf-8'],
    ['/wordmole.js', 'text/javascript; charset=utf-8'],
    ['/sw.js', 'text/javascript; charset=utf-8'],
    ['/wordmole.wasm', 'application/wasm'],
    ['/style.css', 'text/css; charset=utf-8'],
    ['/manifest.webmanifest', 'application/manifest+json'],
    ['/icons/icon-192.png', 'image/png'],
    ['/icons/icon.svg', 'image/svg+xml'],
  ];
  for (const [path, type] of cases) {
    assert.deepEqual(await get(path), { status: 200, type }, path);
  }
});

test('no listing and nothing outside the build, however the path is spelt', async () => {
  const paths = [
    '/icons',
    '/icons/',
    '/missing.js',
    '/../CMakeCache.txt',
    '/%2e%2e/CMakeCache.txt',
    '/%2E%2E%2FCMakeCache.txt',
    '/icons/..%2f..%2fCMakeCache.txt',
    '/..%5cCMakeCache.txt',
    '//etc/passwd',
    '/%2fetc%2fpasswd',
    '/index.html%00.png',
  ];
  for (const path of paths) {
    assert.equal((await get(path)).status, 404, path);
  }
});

test('compressed copies by Accept-Encoding, the same bytes once decoded, and 304 for a current copy', async () => {
  const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, identity: (body) => body };
  const cases = [
    ['/wordmole.wasm', 'gzip, deflate, br', 'br'],
    ['/', 'gzip, deflate, br', 'br'],
    ['/app.js', 'gzip', 'gzip'],
    ['/style.css', '', 'identity'],
    ['/icons/icon-192.png', 'gzip, br', 'identity'],
  ];
  for (const [file, accept, encoding] of cases) {
    const answer = await fetchRaw(file, { 'accept-encoding': accept });
    const name = file === '/' ? 'index.html' : file.slice(1);
    assert.equal(answer.status, 200, file);
    assert.equal(answer.headers['content-encoding'] || 'identity', encoding, file);
    assert.equal(answer.headers.vary, name.endsWith('.png') ? undefined : 'Accept-Encoding', file);
    assert.ok(decode[encoding](answer.body).equals(fs.readFileSync(path.join(dist, name))), file);

    const again = await fetchRaw(file, { 'accept-encoding': accept, 'if-none-match': answer.headers.etag });
    assert.equal(again.status, 304, file);
    assert.equal(again.body.length, 0, file);
    assert.equal(again.headers.etag, answer.headers.etag, file);
  }
  // Another encoding is another entity: its tag differs.
  const plain = await fetchRaw('/app.js');
  const packed = await fetchRaw('/app.js', { 'accept-encoding': 'br' });
  assert.notEqual(plain.headers.etag, packed.headers.etag);
  assert.equal((await fetchRaw('/app.js', { 'if-none-match': packed.headers.etag })).status, 200);
});
