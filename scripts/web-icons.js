#!/usr/bin/env node
// Renders the app icons (PNG) from frontends/web/icons/icon.svg with the system's Chromium.
// Run after changing the SVG: node scripts/web-icons.js
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { launch, repository } = require('../tests/browser/chromium.js');

const icons = path.join(repository, 'frontends', 'web', 'icons');

async function main() {
  const svg = fs.readFileSync(path.join(icons, 'icon.svg'), 'utf8');
  const { context, close } = await launch();
  const page = await context.newPage();
  const outputs = [
    { file: 'icon-192.png', size: 192, scale: 1, background: 'transparent' },
    { file: 'icon-512.png', size: 512, scale: 1, background: 'transparent' },
    // Maskable: full-bleed background, the drawing inside the central safe zone.
    { file: 'icon-maskable-512.png', size: 512, scale: 0.78, background: '#2d1763' },
  ];
  for (const output of outputs) {
    await page.setViewportSize({ width: output.size, height: output.size });
    const inset = ((1 - output.scale) * output.size) / 2;
    await page.setContent(
      `<html><body style="margin:0;background:${output.background}">` +
        `<div style="position:absolute;left:${inset}px;top:${inset}px;width:${output.size * output.scale}px;height:${output.size * output.scale}px">` +
        svg.replace('<svg ', '<svg width="100%" height="100%" ') +
        '</div></body></html>',
    );
    await page.screenshot({ path: path.join(icons, output.file), omitBackground: output.background === 'transparent' });
    console.log(`wrote ${output.file}`);
  }
  await close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
