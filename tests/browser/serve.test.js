// `wordmole serve` over real HTTP: media types the browser checks, nothing served from outside the build or the
// file asked for, and hostile clients (ranges, header floods, slow and idle connections) kept in bounds.
'use strict';

const { test, before, after } = require('./clock');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { serve, dist, repository } = require('./chromium.js');
const attacks = require('./serve_attacks.js');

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
  ];
  for (const path of paths) {
    assert.equal((await get(path)).status, 404, path);
  }
  // A NUL would name another file to the system than the one asked for: a bad request.
  assert.equal((await get('/index.html%00.png')).status, 400);
});

test('compressed copies by Accept-Encoding, the same bytes once decoded, and 304 for a current copy', async () => {
  const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, identity: (body) => body };
  const cases = [
    ['/wordmole.wasm', 'gzip, deflate, br', 'br'],
    ['/', 'gzip, deflate, br', 'br'],
    ['/app.js', 'gzip', 'gzip'],
    ['/manifest.webmanifest', '', 'identity'],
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

const port = () => Number(new URL(server.url).port);

test('a range sends only bytes of the file, and never more than the file', async () => {
  const file = fs.readFileSync(path.join(dist, 'app.js'));
  const size = file.length;
  const cases = [
    ['past the end', `bytes=0-${size + 10286}`],
    ['inside', 'bytes=100-199'],
    ['last bytes', 'bytes=-50'],
    ['starting past the end', 'bytes=999999-'],
    ['many', `bytes=${Array(1000).fill('0-').join(',')}`],
  ];
  for (const [what, range] of cases) {
    const answer = await attacks.get(port(), '/app.js', { range });
    assert.ok([200, 206, 416].includes(answer.status), `${what}: ${answer.status}`);
    if (answer.status === 416) {
      assert.equal(answer.body.length, 0, what);
      assert.equal(answer.headers['content-range'], `bytes */${size}`, what);
      continue;
    }
    const length = Number(answer.headers['content-length']);
    assert.equal(answer.body.length, length, what);
    if (answer.status === 200) {
      assert.ok(answer.body.equals(file), what);
      continue;
    }
    const [, first, last, total] = answer.headers['content-range'].match(/^bytes (\d+)-(\d+)\/(\d+)$/).map(Number);
    assert.equal(total, size, what);
    assert.ok(first <= last && last < size && last - first + 1 === length, `${what}: ${answer.headers['content-range']}`);
    assert.ok(answer.body.equals(file.subarray(first, last + 1)), what);
  }
});

test('a compressed copy that links out of the build is not sent', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'wordmole-linked-'));
  const root = path.join(folder, 'dist');
  fs.mkdirSync(root);
  fs.writeFileSync(path.join(root, 'index.html'), 'page');
  fs.writeFileSync(path.join(root, 'app.js'), 'script');
  fs.writeFileSync(path.join(folder, 'secret'), 'secret outside the build');
  fs.symlinkSync(path.join(folder, 'secret'), path.join(root, 'app.js.br'));
  fs.symlinkSync(path.join(folder, 'secret'), path.join(root, 'index.html.gz'));
  const linked = await serve(root);
  try {
    const { port: linkedPort } = new URL(linked.url);
    for (const [file, accept] of [['/app.js', 'br'], ['/', 'gzip']]) {
      const answer = await attacks.get(Number(linkedPort), file, { 'accept-encoding': accept });
      assert.equal(answer.status, 200, file);
      assert.equal(answer.headers['content-encoding'], undefined, file);
      assert.equal(answer.body.toString(), file === '/' ? 'page' : 'script', file);
    }
  } finally {
    await linked.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('request headers are bounded: 431 beyond the cap, and the server answers on', async () => {
  const many = Object.fromEntries(Array.from({ length: 150 }, (_, i) => [`x-field-${i}`, '1']));
  const cases = [
    ['150 headers', many],
    ['one header of 20 KB', { cookie: 'c'.repeat(20 * 1024) }],
    ['one header of 100 KB', { cookie: 'c'.repeat(100 * 1024) }],
  ];
  for (const [what, headers] of cases) {
    for (let i = 0; i < 20; i += 1) {
      const answer = await attacks.get(port(), '/app.js', headers);
      assert.equal(answer.status, 431, what);
    }
  }
  assert.equal((await attacks.get(port(), '/app.js')).status, 200);
});

test('200 slow clients do not hold up a normal GET', async (t) => {
  const answer = await attacks.slowClients(port(), '/app.js');
  t.diagnostic(`median ${answer.ms.toFixed(1)} ms, slowest ${answer.slowest.toFixed(1)} ms`);
  assert.deepEqual(answer.statuses, [200, 200, 200, 200, 200]);
  assert.ok(answer.ms < 100, `median ${answer.ms} ms`);
});

test('idle kept-alive connections do not hold up a new one', async (t) => {
  const answer = await attacks.idleKeepAlive(port(), '/app.js');
  t.diagnostic(`answered in ${answer.ms.toFixed(1)} ms`);
  assert.equal(answer.status, 200);
  // Today's bound is "not for seconds"; a held worker waited 5 s for its idle client.
  assert.ok(answer.ms < 1000, `${answer.ms} ms`);
});

test('a second server on a port in use stops with a clear message and exit code 1', async () => {
  const program = process.env.WORDMOLE_BIN || path.join(repository, 'build', 'native', 'wordmole');
  const second = spawn(program, ['serve', '--port', String(port()), '--root', dist], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  second.stderr.on('data', (data) => (stderr += data));
  const code = await new Promise((resolve) => {
    const timer = setTimeout(() => {
      second.kill('SIGTERM');
      resolve('still running');
    }, 3000);
    second.on('exit', (exitCode) => {
      clearTimeout(timer);
      resolve(exitCode);
    });
  });
  assert.equal(code, 1);
  assert.match(stderr, new RegExp(`port ${port()} is already in use`));
});

test('every answer carries the security headers, 304s and errors included', async () => {
  const page = fs.readFileSync(path.join(dist, 'index.html'), 'utf8');
  const script = page.match(/<script>([\s\S]*?)<\/script>/)[1];
  const hash = crypto.createHash('sha256').update(script).digest('base64');
  const style = page.match(/<style>([\s\S]*?)<\/style>/)[1];
  const styleHash = crypto.createHash('sha256').update(style).digest('base64');
  const tag = (await attacks.get(port(), '/app.js')).headers.etag;
  const cases = [
    ['/', {}, 200],
    ['/app.js', { 'if-none-match': tag }, 304],
    ['/missing.js', {}, 404],
    ['/app.js', { range: 'bytes=999999-' }, 416],
    ['/app.js', { 'x-many': 'x'.repeat(20 * 1024) }, 431],
  ];
  for (const [file, headers, status] of cases) {
    const answer = await attacks.get(port(), file, headers);
    assert.equal(answer.status, status, file);
    assert.equal(answer.headers['x-content-type-options'], 'nosniff', `${status}`);
    assert.equal(answer.headers['referrer-policy'], 'no-referrer', `${status}`);
    const policy = answer.headers['content-security-policy'] || '';
    const directives = Object.fromEntries(policy.split(';').map((d) => d.trim().split(/\s+/)).map(([name, ...values]) => [name, values]));
    assert.deepEqual(directives['default-src'], ["'self'"], `${status}: ${policy}`);
    assert.deepEqual(directives['script-src'], ["'self'", "'wasm-unsafe-eval'", `'sha256-${hash}'`], `${status}: ${policy}`);
    assert.deepEqual(directives['frame-ancestors'], ["'none'"], `${status}: ${policy}`);
    // The stylesheet inline in the page, by its hash; no style attribute.
    assert.deepEqual(directives['style-src'], ["'self'", `'sha256-${styleHash}'`], `${status}: ${policy}`);
    assert.ok(!policy.includes('unsafe-inline'), policy);
  }
  const post = await attacks.raw(port(), 'POST /app.js HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
  assert.equal(post.status, 405);
  assert.equal(post.headers['x-content-type-options'], 'nosniff');
});

