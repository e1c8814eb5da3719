#!/usr/bin/env node
// Where the module's bytes go: the code of each function summed by the part it belongs to (game, engine,
// JSON, runtime), then the data and the rest of the file, each section also as brotli (quality 11, as
// the build compresses it) since that is what a player downloads. Needs function names in the module,
// so a build linked with --profiling-funcs:
//   cmake --preset web -B build/web-names -DCMAKE_EXE_LINKER_FLAGS="-fwasm-exceptions -flto --profiling-funcs"
//   cmake --build build/web-names --target wordmole_web
//   node scripts/wasm-parts.js build/web-names/dist/wordmole.wasm [--top N]
'use strict';
require('./lib/help.js')(__filename);

const fs = require('node:fs');
const zlib = require('node:zlib');

const file = process.argv[2];
if (!file) {
  console.error('usage: wasm-parts.js MODULE.wasm [--top N]');
  process.exit(1);
}
const topAt = process.argv.indexOf('--top');
const top = topAt < 0 ? 0 : Number(process.argv[topAt + 1]);
const bytes = fs.readFileSync(file);

let at = 8;
function leb() {
  let result = 0;
  let shift = 0;
  for (;;) {
    const byte = bytes[at++];
    result += (byte & 0x7f) * 2 ** shift;
    shift += 7;
    if (byte < 0x80) return result;
  }
}

function lebLength(value) {
  let length = 1;
  while (value >= 0x80) {
    value = Math.floor(value / 128);
    length += 1;
  }
  return length;
}
const brotli = (data) =>
  zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length } }).length;

const sections = [];
while (at < bytes.length) {
  const id = bytes[at++];
  const size = leb();
  sections.push({ id, start: at, size, whole: bytes.subarray(at - 1 - lebLength(size), at + size) });
  at += size;
}

let imported = 0;
const bodies = [];
const names = new Map();
const sizes = {};
const packed = {};
const sectionNames = ['custom', 'type', 'import', 'function', 'table', 'memory', 'global', 'export', 'start', 'element', 'code', 'data', 'data count', 'tag'];
for (const section of sections) {
  at = section.start;
  const end = section.start + section.size;
  let label = sectionNames[section.id] || `section ${section.id}`;
  if (section.id === 0) {
    const length = leb();
    const name = bytes.toString('utf8', at, at + length);
    at += length;
    label = `custom "${name}"`;
    if (name === 'name') {
      while (at < end) {
        const kind = bytes[at++];
        const size = leb();
        const next = at + size;
        if (kind === 1) {
          for (let count = leb(); count > 0; count -= 1) {
            const index = leb();
            const length = leb();
            names.set(index, bytes.toString('utf8', at, at + length));
            at += length;
          }
        }
        at = next;
      }
    }
  } else if (section.id === 2) {
    for (let count = leb(); count > 0; count -= 1) {
      // Not `at += leb()`: that adds the length to `at` as it was before the length was read.
      for (const name of ['module', 'field']) {
        const length = leb();
        at += length;
      }
      const kind = bytes[at++];
      if (kind === 0) {
        imported += 1;
        leb();
      } else if (kind === 1) {
        at += 1;
        const flags = leb();
        leb();
        if (flags & 1) leb();
      } else if (kind === 2) {
        const flags = leb();
        leb();
        if (flags & 1) leb();
      } else if (kind === 3) {
        at += 2;
      } else if (kind === 4) {
        at += 1;
        leb();
      }
    }
  } else if (section.id === 10) {
    for (let count = leb(), index = 0; index < count; index += 1) {
      const size = leb();
      bodies.push(size + 1);
      at += size;
    }
  }
  sizes[label] = (sizes[label] || 0) + section.size;
  packed[label] = (packed[label] || 0) + brotli(section.whole);
}

// The part a function belongs to, by its name: a library template instantiated for the game's own types
// counts as the game's (or the engine's).
function part(name) {
  if (/nlohmann/.test(name)) return 'JSON (nlohmann)';
  if (/platform::(Json|JsonBuilder|read_json|\(anonymous namespace\)::Reader)/.test(name)) return 'JSON (our own)';
  if (/wordmole/.test(name)) return 'game';
  if (/platform::/.test(name)) return 'engine';
  if (/printf|fmt_fp|pop_arg|__floatscan|__intscan|strto[dfl]|__trunc|__extend|__mul[tdsx]f|__add[tdsx]f|__div[tdsx]f|__sub[tdsx]f|__fix|__float|scalbn|frexp|fmt_[oux]|getint/.test(name))
    return 'runtime: printf, strtod and long double';
  return 'runtime';
}

const parts = {};
const perFunction = [];
bodies.forEach((size, index) => {
  const name = names.get(imported + index) || `function ${imported + index}`;
  const which = part(name);
  parts[which] = (parts[which] || 0) + size;
  perFunction.push({ name, size, which });
});

const kb = (count) => `${(count / 1024).toFixed(1)} KB`;
console.log(`${file}: ${bytes.length} B, ${brotli(bytes)} B brotli (${bodies.length} functions${names.size ? '' : ', no names: link with --profiling-funcs'})`);
console.log('Code by part:');
for (const [name, size] of Object.entries(parts).sort((a, b) => b[1] - a[1])) {
  console.log(`  ${name.padEnd(40)} ${kb(size).padStart(9)}`);
}
console.log('Sections (raw, brotli on its own):');
for (const [name, size] of Object.entries(sizes).sort((a, b) => b[1] - a[1])) {
  console.log(`  ${name.padEnd(40)} ${String(size).padStart(9)} B ${String(packed[name]).padStart(9)} B`);
}
if (top) {
  console.log(`Largest ${top} functions:`);
  for (const entry of perFunction.sort((a, b) => b.size - a.size).slice(0, top)) {
    console.log(`  ${String(entry.size).padStart(7)} ${entry.which.padEnd(12).slice(0, 12)} ${entry.name.slice(0, 140)}`);
  }
}
