// The site's files are the ones a visit uses: each is the page or a file that the page, its scripts or
// its manifest name (the service worker only keeps copies of those), or a compressed copy of one; and
// none is executable (a host serves them as data).
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { dist } = require('./chromium.js');

test('the site holds only what a visit uses, none of it executable', () => {
  const files = fs.readdirSync(dist, { recursive: true }).filter((name) => fs.statSync(path.join(dist, name)).isFile());
  const originals = files.filter((name) => !/\.(gz|br)$/.test(name));
  const naming = originals
    .filter((name) => /\.(html|js|webmanifest)$/.test(name) && name !== 'sw.js')
    .map((name) => fs.readFileSync(path.join(dist, name), 'utf8'))
    .join('\n');
  for (const name of files) {
    const original = name.replace(/\.(gz|br)$/, '');
    assert.ok(originals.includes(original), `${name} is a copy of no file`);
    assert.ok(original === 'index.html' || naming.includes(path.basename(original)), `${name} is used by no visit`);
    assert.equal(fs.statSync(path.join(dist, name)).mode & 0o111, 0, `${name} is executable`);
  }
});
