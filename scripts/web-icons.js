#!/usr/bin/env node
// Renders the app icons (PNG) from frontends/web/icons/icon.svg with the system's Chromium, then
// shrinks them to a palette (pngquant) and recompresses them (zopflipng): a third of their size, the
// same to the eye for this flat drawing. Needs Debian's pngquant and zopfli.
// Run after changing the SVG: node scripts/web-icons.js [file...] (only the named icons; default all)
'use strict';
require('./lib/help.js')(__filename);

const { execFileSync } = require('node:child_process');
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
    { file: 'icon-maskable-192.png', size: 192, scale: 0.78, background: '#2d1763' },
    { file: 'icon-maskable-512.png', size: 512, scale: 0.78, background: '#2d1763' },
    // iOS's home screen: opaque (it fills see-through pixels with black) and corners of its own, so the
    // drawing's background runs out to the square's corners.
    { file: 'apple-touch-icon-180.png', size: 180, scale: 1, background: '#2d1763' },
  ];
  const wanted = process.argv.slice(2);
  for (const output of outputs.filter((entry) => wanted.length === 0 || wanted.includes(entry.file))) {
    await page.setViewportSize({ width: output.size, height: output.size });
    const inset = ((1 - output.scale) * output.size) / 2;
    await page.setContent(
      `<html><body style="margin:0;background:${output.background}">` +
        `<div style="position:absolute;left:${inset}px;top:${inset}px;width:${output.size * output.scale}px;height:${output.size * output.scale}px">` +
        svg.replace('<svg ', '<svg width="100%" height="100%" ') +
        '</div></body></html>',
    );
    const file = path.join(icons, output.file);
    await page.screenshot({ path: file, omitBackground: output.background === 'transparent' });
    execFileSync('pngquant', ['--quality', '85-98', '--speed', '1', '--strip', '--force', '--output', file, file]);
    execFileSync('zopflipng', ['-y', '-m', file, file], { stdio: 'ignore' });
    console.log(`wrote ${output.file} (${fs.statSync(file).size} bytes)`);
  }
  await close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
