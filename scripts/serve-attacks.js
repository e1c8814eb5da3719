#!/usr/bin/env node
// Runs each hostile client of tests/browser/serve_attacks.js against one `wordmole serve` and prints what
// it got: status, bytes received, time, and the server's resident memory after it.
// Usage: node scripts/serve-attacks.js [program] [web-dir]   (default: build/native/wordmole, build/web/dist)
'use strict';
require('./lib/help.js')(__filename);

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const attacks = require('../tests/browser/serve_attacks.js');

const repository = path.join(__dirname, '..');
const program = path.resolve(process.argv[2] || path.join(repository, 'build', 'native', 'wordmole'));
const dist = path.resolve(process.argv[3] || path.join(repository, 'build', 'web', 'dist'));

function start(root) {
  const child = spawn(program, ['serve', '--port', '0', '--root', root], { stdio: ['ignore', 'pipe', 'pipe'] });
  return new Promise((resolve, reject) => {
    let output = '';
    child.on('error', reject);
    child.stdout.on('data', (data) => {
      output += data;
      const match = output.match(/127\.0\.0\.1:(\d+)\//);
      if (match) resolve({ child, port: Number(match[1]) });
    });
  });
}

function rss(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  return `${(Number(status.match(/VmRSS:\s+(\d+)/)[1]) / 1024).toFixed(1)} MB`;
}

async function main() {
  const size = fs.statSync(path.join(dist, 'app.js')).size;
  const server = await start(dist);
  const { port } = server;
  const say = (cells) => console.log(cells.join(' | '));
  const row = (name, answer, extra = '') =>
    say([name, String(answer.status ?? (answer.timedOut ? 'no answer' : 'closed')), String(answer.bytes ?? ''), `${answer.ms.toFixed(1)} ms`, rss(server.child.pid), extra]);

  console.log(`program ${program}\nroot ${dist} (app.js: ${size} bytes)\nserver memory at start ${rss(server.child.pid)}`);
  const range = async (name, header) => {
    const answer = await attacks.get(port, '/app.js', { range: header }, { timeout: 10000 });
    row(name, answer, `Content-Length ${answer.headers['content-length']}, Content-Range ${answer.headers['content-range'] ?? '-'}`);
  };
  await range('range 0-30000', 'bytes=0-30000');
  await range('range 999999-', 'bytes=999999-');
  await range('1000 ranges', `bytes=${Array(1000).fill('0-').join(',')}`);

  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'wordmole-attack-'));
  fs.mkdirSync(path.join(folder, 'dist'));
  fs.writeFileSync(path.join(folder, 'dist', 'index.html'), 'page');
  fs.writeFileSync(path.join(folder, 'dist', 'app.js'), 'script');
  fs.writeFileSync(path.join(folder, 'secret'), 'secret outside the build');
  fs.symlinkSync(path.join(folder, 'secret'), path.join(folder, 'dist', 'app.js.br'));
  const linked = await start(path.join(folder, 'dist'));
  const copy = await attacks.get(linked.port, '/app.js', { 'accept-encoding': 'br' });
  say(['symlinked app.js.br', String(copy.status), String(copy.bytes), `${copy.ms.toFixed(1)} ms`, rss(linked.child.pid), `body "${copy.body}"`]);
  linked.child.kill('SIGTERM');
  fs.rmSync(folder, { recursive: true, force: true });

  const many = Object.fromEntries(Array.from({ length: 150 }, (_, i) => [`x-field-${i}`, '1']));
  row('150 headers', await attacks.get(port, '/app.js', many));
  for (const kb of [20, 100, 1024]) {
    let last;
    for (let i = 0; i < 20; i += 1) last = await attacks.get(port, '/app.js', { cookie: 'c'.repeat(kb * 1024) }, { timeout: 2000 });
    row(`20 x one ${kb} KB header`, last);
  }

  const slow = await attacks.slowClients(port, '/app.js', 200, 1000);
  say(['200 slow clients, GET', slow.statuses.join(','), '', `${slow.ms.toFixed(1)} ms median`, rss(server.child.pid), `slowest ${slow.slowest.toFixed(1)} ms`]);
  const idle = await attacks.idleKeepAlive(port, '/app.js', 48);
  row('48 idle keep-alive, GET', idle);

  const second = spawn(program, ['serve', '--port', String(port), '--root', dist], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  second.stderr.on('data', (data) => (stderr += data));
  const started = performance.now();
  const code = await new Promise((resolve) => {
    const timer = setTimeout(() => resolve('still running after 3 s'), 3000);
    second.on('exit', (exitCode) => {
      clearTimeout(timer);
      resolve(`exit ${exitCode}`);
    });
  });
  second.kill('SIGTERM');
  say(['second serve, same port', code, '', `${(performance.now() - started).toFixed(0)} ms`, '', stderr.trim()]);

  const tag = (await attacks.get(port, '/app.js')).headers.etag;
  for (const [name, file, headers] of [['headers of a 200', '/', {}], ['headers of a 304', '/app.js', { 'if-none-match': tag }], ['headers of a 404', '/missing', {}]]) {
    const answer = await attacks.get(port, file, headers);
    const has = ['x-content-type-options', 'content-security-policy', 'referrer-policy'].filter((h) => answer.headers[h]);
    row(name, answer, has.length ? has.join(', ') : 'none of the three');
  }
  server.child.kill('SIGTERM');
}

main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
