#!/usr/bin/env node
// How fast a first visit starts: in one run and side by side, the median time from navigation start
// to the set-up screen laid out for its first paint, and the same for an almost empty page served by the
// same `wordmole serve`; then the bytes a first visit moves over the wire, the service worker's
// included. Each load runs in a fresh profile (no HTTP cache, no service worker).
// Needs the native and web builds. Run: node scripts/web-startup.js [loads, default 15]
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { launch, serve, countingRelay } = require('../tests/browser/chromium.js');

const loads = Number(process.argv[2] || 15);

// Runs in the page before any of its scripts and changes nothing it can see: once the watched element
// exists (looked for once per animation frame), a ResizeObserver notes the first layout that gives it
// a box, which is the layout the next paint shows.
function probe(selector) {
  window.__shown = new Promise((resolve) => {
    const look = () => {
      const node = selector ? document.querySelector(selector) : document.documentElement;
      if (!node) {
        requestAnimationFrame(look);
        return;
      }
      const observer = new ResizeObserver((entries) => {
        if (entries.some((entry) => entry.contentRect.width > 0 && entry.contentRect.height > 0)) {
          observer.disconnect();
          resolve(performance.now());
        }
      });
      observer.observe(node);
    };
    requestAnimationFrame(look);
  });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Where a game load's time goes, from navigation start: the responses, the page's own marks (the module
// instantiated, the game started, the page taken over) and the set-up screen laid out.
async function gameLoad(url) {
  const browser = await launch();
  try {
    const page = await browser.context.newPage();
    await page.addInitScript(probe, '[data-name="Button_start"]');
    await page.goto(url);
    const shown = await page.evaluate(() => window.__shown);
    await page.waitForSelector('html.ready');
    const split = await page.evaluate(() => {
      const end = (suffix) => performance.getEntriesByType('resource').find((entry) => entry.name.endsWith(suffix))?.responseEnd;
      const mark = (name) => performance.getEntriesByName(name)[0]?.startTime;
      return {
        'index.html received': performance.getEntriesByType('navigation')[0].responseEnd,
        'style.css received': end('/style.css'),
        'wordmole.wasm received': end('/wordmole.wasm'),
        'module instantiated': mark('wordmole-module-ready'),
        'game started': mark('wordmole-started'),
        'page taken over': mark('wordmole-first-layout'),
      };
    });
    return { shown, split };
  } finally {
    await browser.close();
  }
}

async function emptyLoad(url) {
  const browser = await launch();
  try {
    const page = await browser.context.newPage();
    await page.addInitScript(probe, null);
    await page.goto(url);
    return await page.evaluate(() => window.__shown);
  } finally {
    await browser.close();
  }
}

// One first visit through the relay: the page until the game runs, then the service worker's install
// until the offline copy is complete, then a moment for anything late.
async function firstVisitBytes(url) {
  const relay = await countingRelay(new URL(url));
  const browser = await launch();
  try {
    const page = await browser.context.newPage();
    await page.goto(relay.url);
    await page.waitForSelector('html.ready');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(1000);
    return { ...relay.counts };
  } finally {
    await browser.close();
    await relay.close();
  }
}

async function main() {
  const empty = fs.mkdtempSync(path.join(os.tmpdir(), 'wordmole-empty-'));
  fs.writeFileSync(path.join(empty, 'index.html'), '<!doctype html>\n<meta charset="utf-8">\n<title>.</title>\n<p>.</p>\n');
  const game = await serve();
  const plain = await serve(empty);
  try {
    // Interleaved, so a drift of the machine's speed touches both sides alike.
    const shown = [];
    const splits = [];
    const painted = [];
    for (let i = 0; i < loads; i += 1) {
      const load = await gameLoad(game.url);
      shown.push(load.shown);
      splits.push(load.split);
      painted.push(await emptyLoad(plain.url));
    }
    const a = median(shown);
    const b = median(painted);
    console.log(`${loads} cold loads each, navigation start to the layout of the first paint, median (min-max):`);
    console.log(`  set-up screen shown   ${a.toFixed(1)} ms (${Math.min(...shown).toFixed(1)}-${Math.max(...shown).toFixed(1)})`);
    console.log(`  empty page painted    ${b.toFixed(1)} ms (${Math.min(...painted).toFixed(1)}-${Math.max(...painted).toFixed(1)})`);
    console.log(`  ratio                 ${(a / b).toFixed(2)} (goal at most 2.0)`);
    console.log('Game loads, medians from navigation start:');
    for (const step of Object.keys(splits[0])) {
      const times = splits.map((split) => split[step]).filter((time) => time !== undefined);
      if (times.length) console.log(`  ${step.padEnd(24)} ${median(times).toFixed(1)} ms`);
    }
    const bytes = await firstVisitBytes(game.url);
    const kb = (count) => (count / 1024).toFixed(1);
    console.log(
      `First visit over the wire, the offline copy included: ${kb(bytes.down)} KB of responses ` +
        `(goal at most 150 KB), ${kb(bytes.up)} KB of requests`,
    );
  } finally {
    await game.stop();
    await plain.stop();
    fs.rmSync(empty, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
