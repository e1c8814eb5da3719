#!/usr/bin/env node
// Lighthouse on the served web build, mobile (its default: a mid-range phone, throttled network and CPU), in
// the chromium on PATH: prints the four category scores of each run and their medians, and every audit
// that kept a category below 100. Not part of the tests: its performance figure moves with the machine.
// Needs the native and web builds. Run: node scripts/web-lighthouse.js [runs, default 3]
// Lighthouse is not among the test packages (it is most of them): the first run installs the pinned version
// below into build/lighthouse with npm, later runs reuse it.
'use strict';
require('./lib/help.js')(__filename);

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { pathToFileURL } = require('node:url');
const { serve, chromiumPath, repository } = require('../tests/browser/chromium.js');

const tools = path.join(repository, 'build', 'lighthouse');
const pinned = ['lighthouse@12.2.3', 'chrome-launcher@1.2.3'];

// The pinned packages in build/lighthouse, installed there on first use.
function toolsRequire() {
  const manifest = path.join(tools, 'package.json');
  const wanted = pinned.join(' ');
  if (!fs.existsSync(manifest) || JSON.parse(fs.readFileSync(manifest, 'utf8')).description !== wanted) {
    fs.mkdirSync(tools, { recursive: true });
    fs.writeFileSync(manifest, JSON.stringify({ name: 'wordmole-lighthouse', private: true, description: wanted }, null, 2));
    console.error(`installing ${wanted} into ${path.relative(repository, tools)} (once)`);
    execFileSync('npm', ['install', '--no-audit', '--no-fund', '--save-exact', ...pinned], { cwd: tools, stdio: 'inherit' });
  }
  return (name) => pathToFileURL(require.resolve(name, { paths: [tools] })).href;
}

const runs = Number(process.argv[2] || 3);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const resolve = toolsRequire();
  const { default: lighthouse } = await import(resolve('lighthouse'));
  const chromeLauncher = await import(resolve('chrome-launcher'));
  const server = await serve();
  const scores = [];
  const shortfalls = new Map();
  try {
    for (let run = 0; run < runs; run += 1) {
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wordmole-lighthouse-'));
      const chrome = await chromeLauncher.launch({
        chromePath: chromiumPath(),
        userDataDir: profile,
        chromeFlags: [
          '--headless',
          '--disable-gpu',
          '--no-first-run',
          '--disable-background-networking',
          '--disable-component-update',
          '--disable-sync',
          ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
        ],
      });
      try {
        const result = await lighthouse(server.url, {
          port: chrome.port,
          output: 'json',
          logLevel: 'error',
          onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'],
        });
        const { categories, audits } = result.lhr;
        const row = Object.fromEntries(Object.entries(categories).map(([key, category]) => [key, Math.round(category.score * 100)]));
        row['first contentful paint'] = audits['first-contentful-paint'].displayValue;
        row['largest contentful paint'] = audits['largest-contentful-paint'].displayValue;
        row['total blocking time'] = audits['total-blocking-time'].displayValue;
        row['cumulative layout shift'] = audits['cumulative-layout-shift'].displayValue;
        scores.push(row);
        for (const category of Object.values(categories)) {
          for (const reference of category.auditRefs) {
            const audit = audits[reference.id];
            if (reference.weight > 0 && audit.score !== null && audit.score < 1) {
              shortfalls.set(`${category.title}: ${audit.id}`, `${audit.title} ${audit.displayValue || ''}`.trim());
            }
          }
        }
      } finally {
        await chrome.kill();
        fs.rmSync(profile, { recursive: true, force: true });
      }
    }
  } finally {
    await server.stop();
  }
  console.table(scores);
  const keys = ['performance', 'accessibility', 'best-practices', 'seo'];
  console.log(`median of ${runs}: ${keys.map((key) => `${key} ${median(scores.map((row) => row[key]))}`).join(', ')}`);
  for (const [where, what] of shortfalls) console.log(`below full marks, ${where}: ${what}`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
