#!/usr/bin/env node
// Plays a round from a release archive as a player who downloaded it would: unpacks the program's archive
// into an empty folder, starts its bin/wordmole serve with no --root (it finds the site it was installed
// with), and taps a round to its verdict in the chromium on PATH.
// Run: node scripts/release-check.js build/release/wordmole-VERSION-linux-ARCH.tar.gz
'use strict';
require('./lib/help.js')(__filename);

const assert = require('node:assert/strict');
const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch, helpers } = require('../tests/browser/chromium.js');

const by = (name) => `[data-name="${name}"]`;

function start(program) {
  const environment = { ...process.env };
  delete environment.WORDMOLE_WEB_DIR;
  const child = spawn(program, ['serve', '--port', '0'], { env: environment, stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let output = '';
    child.on('exit', (code) => reject(new Error(`${program} serve exited with ${code}`)));
    child.stdout.on('data', (data) => {
      output += data;
      const match = output.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (match) resolve({ url: match[0], child });
    });
  });
}

async function main() {
  const archive = path.resolve(process.argv[2] || '');
  if (!fs.existsSync(archive)) throw new Error(`usage: node scripts/release-check.js ARCHIVE (no file ${archive})`);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'wordmole-release-'));
  execFileSync('tar', ['-xzf', archive, '-C', folder]);
  const [tree] = fs.readdirSync(folder);
  const program = path.join(folder, tree, 'bin', 'wordmole');
  console.log(`unpacked into ${folder}: ${execFileSync(program, ['--version'], { encoding: 'utf8' }).trim()}`);
  const server = await start(program);
  const browser = await launch();
  try {
    const page = await browser.context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await helpers.open(page, server.url);
    await page.fill(by('InputField_people'), '3');
    await page.fill(by('InputField_spy'), '1');
    await helpers.tap(page, 'Button_start');
    const seen = await helpers.distribute(page);
    assert.equal(seen.length, 4);
    await page.fill(by('InputField_discuss'), '1');
    await helpers.tap(page, 'Button_confirm');
    const verdict = await helpers.text(page, 'Text_discuss');
    assert.match(verdict, /^(平民|臥底)勝利$/);
    const version = await page.textContent(by('Text_version'));
    assert.deepEqual(problems, []);
    console.log(`served by the unpacked ${path.relative(folder, program)} at ${server.url}: dealt ${seen.join(' ')}, `
      + `vote 1 gave ${await helpers.text(page, 'Text_identity')}, ${verdict}; introduction says ${version}`);
  } finally {
    await browser.close();
    server.child.removeAllListeners('exit');
    server.child.kill('SIGTERM');
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
