#!/usr/bin/env node
// How fast the game starts on a cheap phone over a slow link, against the best a page could do: a
// static page written from the build's own set-up screen (its CSS inline, a few hundred bytes of script
// that show the distribution screen), served by the same `wordmole serve`. Chromium's CPU throttling
// and network emulation (CDP), each load in a fresh profile, game and static page interleaved, medians:
//   set-up screen shown     navigation start to the layout the first paint of 開始遊戲 shows
//   interactive             navigation start to the page's taps answered by the game (or the script)
//   tap at first paint      counts typed and 開始遊戲 tapped at that first paint, to the distribution
//                           screen laid out
// then the bytes a first visit moves over the wire per file, the service worker's included.
// Needs the native and web builds. Run:
//   node scripts/web-startup.js [--loads 9] [--cpu 4] [--net 3g|slow4g|none] [--warm]
// --warm: each load is the second visit of its profile (the service worker answers the game's files,
// the HTTP cache the static page's).
'use strict';
require('./lib/help.js')(__filename);

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { launch, serve, countingRelay, dist, repository } = require('../tests/browser/chromium.js');

function option(name, fallback) {
  const at = process.argv.indexOf(`--${name}`);
  return at < 0 ? fallback : process.argv[at + 1];
}
const loads = Number(option('loads', 9));
const cpu = Number(option('cpu', 4));
const warm = process.argv.includes('--warm');
// Throughput in bytes per second, latency as the round trip, as CDP takes them.
const networks = {
  '3g': { latency: 400, downloadThroughput: 400000 / 8, uploadThroughput: 400000 / 8 },
  slow4g: { latency: 150, downloadThroughput: 1600000 / 8, uploadThroughput: 750000 / 8 },
  none: null,
};
const netName = option('net', '3g');
if (!(netName in networks)) throw new Error(`--net: one of ${Object.keys(networks).join(', ')}`);
const network = networks[netName];

// Runs in the page before any of its scripts and changes nothing it can see until the set-up screen is
// laid out (looked for once per animation frame; a ResizeObserver notes the first layout that gives it a
// box, which is the layout the next paint shows). With `tap`, it then types the counts and taps
// 開始遊戲 at once, and notes when the distribution screen gets a box.
function probe(tap) {
  const boxed = (node, done) => {
    const observer = new ResizeObserver((entries) => {
      if (entries.some((entry) => entry.contentRect.width > 0 && entry.contentRect.height > 0)) {
        observer.disconnect();
        done(performance.now());
      }
    });
    observer.observe(node);
  };
  const find = (name) => document.querySelector(`[data-name="${name}"]`);
  window.__shown = new Promise((resolve) => {
    const look = () => {
      const start = find('Button_start');
      if (!start) {
        requestAnimationFrame(look);
        return;
      }
      boxed(start, resolve);
    };
    requestAnimationFrame(look);
  });
  if (!tap) return;
  window.__distributed = window.__shown.then(
    () =>
      new Promise((resolve) => {
        for (const [name, value] of [['InputField_people', '3'], ['InputField_spy', '1']]) {
          const field = find(name);
          field.value = value;
          field.dispatchEvent(new Event('input', { bubbles: true }));
        }
        const tapped = performance.now();
        find('Button_start').click();
        // The page may still be arriving below the button.
        const look = () => {
          const screen = find('Object_distribute');
          if (screen) boxed(screen, (at) => resolve(at - tapped));
          else requestAnimationFrame(look);
        };
        look();
      }),
  );
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function throttledPage(browser) {
  const page = await browser.context.newPage();
  const session = await page.context().newCDPSession(page);
  await session.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  if (network) {
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', { offline: false, ...network });
  }
  return page;
}

// For --warm: a first visit at full speed that leaves the offline copy (or the HTTP cache) behind.
async function visitOnce(browser, url, game) {
  const page = await browser.context.newPage();
  await page.goto(url);
  if (game) {
    await page.waitForSelector('html.ready');
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The worker controls the next visit once its install has finished.
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null || caches.keys().then((k) => k.length > 0));
    await page.waitForTimeout(500);
  }
  await page.close();
}

// A load that hangs (a busy machine, a lost event) is taken again rather than waited for.
function deadline(promise, ms = 60000) {
  let timer;
  return Promise.race([
    promise,
    new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error('load timed out')), ms);
    }),
  ]).finally(() => clearTimeout(timer));
}

// Null when the load failed three times: left out of the medians, and counted.
let lost = 0;
async function loadAgainOnce(...args) {
  for (let attempt = 0; attempt < 3; attempt += 1) {
    try {
      return await load(...args);
    } catch (error) {
      process.stderr.write(`(${error.message.split('\n')[0]}: once more)`);
    }
  }
  lost += 1;
  return null;
}

// One load: the times from navigation start, and for the game where its time goes (the responses, the
// page's own marks).
async function load(url, game, tap) {
  const browser = await launch();
  try {
    if (warm) await visitOnce(browser, url, game);
    const page = await throttledPage(browser);
    await page.addInitScript(probe, tap);
    await page.goto(url, { waitUntil: 'commit' });
    const shown = await deadline(page.evaluate(() => window.__shown));
    const result = { shown };
    if (tap) {
      result.distributed = await deadline(page.evaluate(() => window.__distributed));
      return result;
    }
    if (game) await page.waitForSelector('html.ready', { timeout: 120000 });
    else await page.waitForFunction(() => performance.getEntriesByName('static-interactive').length > 0);
    Object.assign(
      result,
      await page.evaluate(() => {
        const end = (suffix) => performance.getEntriesByType('resource').find((entry) => entry.name.endsWith(suffix))?.responseEnd;
        const mark = (name) => performance.getEntriesByName(name)[0]?.startTime;
        return {
          interactive: mark('wordmole-first-layout') ?? mark('static-interactive'),
          split: {
            'index.html received': performance.getEntriesByType('navigation')[0].responseEnd,
            'wordmole.wasm received': end('/wordmole.wasm'),
            'app.js received': end('/app.js'),
            'module instantiated': mark('wordmole-module-ready'),
            'game started': mark('wordmole-started'),
            'page taken over': mark('wordmole-first-layout'),
          },
        };
      }),
    );
    return result;
  } finally {
    await browser.close();
  }
}

// The static page: the set-up screen exactly as the build wrote it, the page's whole inline stylesheet,
// and a script that answers 開始遊戲 by showing the distribution screen.
function writeStaticPage(folder) {
  const built = fs.readFileSync(path.join(dist, 'index.html'), 'utf8');
  const scene = built.match(/<main id="game">[\s\S]*?<\/main>/)[0];
  const css = built.match(/<style>([\s\S]*?)<\/style>/)[1];
  // In the head and listening on the document, so a tap made as soon as the button paints is answered
  // (once the page below it has arrived).
  const script =
    "const q=(n)=>document.querySelector(`[data-name=\"${n}\"]`);" +
    "document.addEventListener('click',(e)=>{if(!e.target.closest('[data-name=\"Button_start\"]'))return;" +
    "const show=()=>{q('Object_ready').hidden=true;const d=q('Object_distribute');d.textContent='玩家1';d.hidden=false};" +
    "document.readyState==='loading'?document.addEventListener('DOMContentLoaded',show):show()});" +
    "performance.mark('static-interactive');";
  const page =
    '<!doctype html>\n<html lang="zh-Hant-TW">\n<head>\n<meta charset="utf-8">\n' +
      '<meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover">\n' +
    `<title>.</title>\n<script>${script}</script>\n<style>${css}</style>\n</head>\n<body>\n${scene}\n</body>\n</html>\n`;
  fs.writeFileSync(path.join(folder, 'index.html'), page);
  // Compressed beside it as the build does its own files, so the server sends it as it sends the game's.
  execFileSync(process.execPath, [path.join(repository, 'frontends', 'web', 'cmake', 'compress.js'), path.join(folder, 'index.html')]);
  return Buffer.byteLength(script);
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
    await page.waitForTimeout(1500);
    return { ...relay.counts };
  } finally {
    await browser.close();
    await relay.close();
  }
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'wordmole-static-'));
  const scriptBytes = writeStaticPage(folder);
  const game = await serve();
  const plain = await serve(folder);
  const runs = { game: [], static: [], gameTap: [], staticTap: [] };
  try {
    // Interleaved, so a drift of the machine's speed touches both sides alike.
    for (let i = 0; i < loads; i += 1) {
      runs.game.push(await loadAgainOnce(game.url, true, false));
      runs.static.push(await loadAgainOnce(plain.url, false, false));
      runs.gameTap.push(await loadAgainOnce(game.url, true, true));
      runs.staticTap.push(await loadAgainOnce(plain.url, false, true));
      process.stderr.write('.');
    }
    process.stderr.write('\n');
    const link = network ? `${(network.downloadThroughput * 8) / 1000} kbps, ${network.latency} ms round trip` : 'no network throttling';
    console.log(`CPU x${cpu}, ${link}, ${warm ? 'warm (second visit)' : 'cold profiles'}, medians of ${loads} interleaved loads`);
    console.log(`(static page: the build's set-up screen, its CSS inline, a ${scriptBytes}-byte script)`);
    console.log('');
    console.log('| | wordmole | static page | ratio | goal |');
    console.log('|---|---|---|---|---|');
    const row = (label, a, b, goal) => {
      const x = median(a.filter(Number.isFinite));
      const y = median(b.filter(Number.isFinite));
      console.log(`| ${label} | ${x.toFixed(0)} ms | ${y.toFixed(0)} ms | ${(x / y).toFixed(2)} | ${goal} |`);
    };
    row('set-up screen shown', runs.game.map((r) => r?.shown), runs.static.map((r) => r?.shown), '1.2');
    row('interactive', runs.game.map((r) => r?.interactive), runs.static.map((r) => r?.interactive), '2.0');
    row('tap at first paint -> distribution shown', runs.gameTap.map((r) => r?.distributed), runs.staticTap.map((r) => r?.distributed), '2.5');
    console.log('');
    console.log('Game loads, medians from navigation start:');
    if (lost) console.log(`(${lost} loads failed three times and are left out)`);
    const games = runs.game.filter(Boolean);
    for (const step of Object.keys(games[0].split)) {
      const times = games.map((r) => r.split[step]).filter((time) => time !== undefined);
      if (times.length) console.log(`  ${step.padEnd(24)} ${median(times).toFixed(0)} ms`);
    }
    if (!warm) {
      const bytes = await firstVisitBytes(game.url);
      const kb = (count) => (count / 1024).toFixed(1);
      console.log('');
      console.log('First visit over the wire (headers included), the offline copy included:');
      for (const [file, count] of Object.entries(bytes.files).sort((a, b) => b[1] - a[1])) {
        console.log(`  ${file.padEnd(32)} ${kb(count).padStart(7)} KB`);
      }
      console.log(`  ${'total'.padEnd(32)} ${kb(bytes.down).padStart(7)} KB (goal at most 60 KB); ${kb(bytes.up)} KB of requests`);
    }
  } finally {
    await game.stop();
    await plain.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
