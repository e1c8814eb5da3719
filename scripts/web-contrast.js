#!/usr/bin/env node
// Prints the contrast of every text on every screen of the web build, in the dark and the light theme, measured from rendered pixels in
// headless Chromium at phone size (tests/browser/contrast.js), with the ratio each must reach: 4.5:1, or
// 3:1 for large text (24 px, or 18.66 px bold). Exits 1 if any text falls short.
// Needs the native and web builds and a CJK font (Debian's fonts-noto-cjk). Run: node scripts/web-contrast.js
'use strict';
require('./lib/help.js')(__filename);

const { launch, serve } = require('../tests/browser/chromium.js');
const { measureContrast } = require('../tests/browser/contrast.js');
const { tour } = require('../tests/browser/screens.js');

async function main() {
  const server = await serve();
  const rows = [];
  try {
    // Each theme as the phone's own setting picks it (the page's 自動).
    for (const theme of ['dark', 'light']) {
      const browser = await launch({ colorScheme: theme });
      try {
        const page = await browser.context.newPage();
        const measured = new Set();
        await tour(page, server.url, async (screen) => {
          for (const row of await measureContrast(page, measured)) rows.push({ theme, screen, ...row });
        });
      } finally {
        await browser.close();
      }
    }
  } finally {
    await server.stop();
  }
  // One line per theme, text and state; a text seen the same on several stops is listed at its lowest.
  const lines = new Map();
  for (const row of rows) {
    const key = `${row.theme}|${row.name}|${row.kind}|${row.text}`;
    if (!lines.has(key) || lines.get(key).ratio > row.ratio) lines.set(key, row);
  }
  const table = [...lines.values()].map((row) => ({
    theme: row.theme,
    screen: row.screen,
    element: row.name,
    kind: row.kind,
    text: row.text,
    'size px': row.size,
    weight: row.weight,
    large: row.large ? 'yes' : '',
    ratio: Number(row.ratio.toFixed(2)),
    needs: row.required,
    pass: row.pass ? 'yes' : 'NO',
  }));
  console.table(table);
  const failing = table.filter((row) => row.pass !== 'yes').length;
  console.log(`${table.length} texts, ${failing} below their ratio; lowest ${Math.min(...table.map((row) => row.ratio))}`);
  process.exitCode = failing ? 1 : 0;
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
