// `wordmole serve` over real HTTP: media types the browser checks, and nothing served from outside the build.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const { serve } = require('./chromium.js');

let server;

before(async () => {
  server = await serve();
});

after(async () => {
  await server?.stop();
});

// A GET with the path sent exactly as written (no client-side normalising).
function get(path) {
  const { port } = new URL(server.url);
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path, method: 'GET' }, (response) => {
      response.resume();
      response.on('end', () => resolve({ status: response.statusCode, type: response.headers['content-type'] }));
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
