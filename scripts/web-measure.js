#!/usr/bin/env node
// Measures the web build: size of every file in build/web/dist (raw and gzip), the median time from
// navigation start to the first applied layout over N loads in headless Chromium, and the DOM
// mutations of idle frames on the introduction screen (the goal is none).
// Needs the native and web builds. Run: node scripts/web-measure.js [loads, default 15]
'use strict';
require('./lib/help.js')(__filename);

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { launch, serve, helpers, repository } = require('../tests/browser/chromium.js');

const dist = process.env.WORDMOLE_WEB_DIR || path.join(repository, 'build', 'web', 'dist');
const loads = Number(process.argv[2] || 15);

function files(folder) {
  return fs.readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const full = path.join(folder, entry.name);
    return entry.isDirectory() ? files(full) : [full];
  });
}

// The build's own files; the compressed copies beside them are what a visit moves instead.
function bundleSizes() {
  let raw = 0;
  let gzip = 0;
  const rows = files(dist)
    .filter((file) => !/\.(gz|br)$/.test(file))
    .sort()
    .map((file) => {
      const content = fs.readFileSync(file);
      const packed = zlib.gzipSync(content, { level: 9 }).length;
      raw += content.length;
      gzip += packed;
      return { file: path.relative(dist, file), raw: content.length, gzip: packed };
    });
  rows.push({ file: 'total', raw, gzip });
  return rows;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Each load in a fresh profile, so neither the HTTP cache nor the service worker helps.
async function firstLayoutTimes(url) {
  const times = [];
  for (let i = 0; i < loads; i += 1) {
    const browser = await launch();
    const page = await browser.context.newPage();
    await helpers.open(page, url);
    times.push(await page.evaluate(() => performance.getEntriesByName('wordmole-first-layout')[0].startTime));
    await browser.close();
  }
  return times;
}

// Frames on the introduction screen while nothing happens: how many DOM mutations they make.
async function idleMutations(url, frames) {
  const browser = await launch();
  const page = await browser.context.newPage();
  await helpers.open(page, url);
  await helpers.tap(page, 'Button_introduction');
  await helpers.frames(page, 5);
  const count = await page.evaluate(
    (wanted) =>
      new Promise((resolve) => {
        let mutations = 0;
        const observer = new MutationObserver((records) => { mutations += records.length; });
        observer.observe(document.documentElement, { subtree: true, childList: true, attributes: true, characterData: true });
        const start = window.wordmole.frames;
        const wait = () => {
          if (window.wordmole.frames - start >= wanted) {
            observer.disconnect();
            resolve({ mutations, frames: window.wordmole.frames - start });
          } else {
            requestAnimationFrame(wait);
          }
        };
        requestAnimationFrame(wait);
      }),
    frames,
  );
  await browser.close();
  return count;
}

async function main() {
  console.log(`Bundle (${path.relative(process.cwd(), dist) || dist}):`);
  for (const row of bundleSizes()) {
    console.log(`  ${row.file.padEnd(28)} ${String(row.raw).padStart(9)} B raw ${String(row.gzip).padStart(9)} B gzip`);
  }
  const server = await serve();
  try {
    const times = await firstLayoutTimes(server.url);
    console.log(
      `Navigation start to first applied layout, ${loads} cold loads: median ${median(times).toFixed(1)} ms ` +
        `(min ${Math.min(...times).toFixed(1)}, max ${Math.max(...times).toFixed(1)})`,
    );
    const idle = await idleMutations(server.url, 180);
    console.log(`Idle frames on the introduction screen: ${idle.mutations} DOM mutations in ${idle.frames} frames`);
  } finally {
    await server.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
