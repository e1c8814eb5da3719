#!/usr/bin/env node
// Where the module's bytes go: the code of each function summed by the part it belongs to (the table parts
// of src/party, the rest of the game, JSON, the rest of the engine, the C++ runtime, libc), the data by what
// it holds (word lists, scene, page contract), then the rest of the file; each part also as its share of
// the shipped module's brotli size (quality 11, as the build compresses it), since that is what a player
// downloads. One command builds the module with function names beside the shipped one and runs this:
//   cmake --build --preset web --target wasm_parts
// or by hand, on a module linked with --profiling-funcs (--build DIR: the web build's folder, whose objects
// and generated sources tell the parts apart; --shipped: the module the site serves, for its brotli size):
//   node scripts/wasm-parts.js build/web/names/wordmole.wasm [--build build/web] [--shipped MODULE] [--top N]
'use strict';
require('./lib/help.js')(__filename);

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');

const file = process.argv[2];
if (!file) {
  console.error('usage: wasm-parts.js MODULE.wasm [--build DIR] [--shipped MODULE] [--top N]');
  process.exit(1);
}
const option = (name) => {
  const at = process.argv.indexOf(name);
  return at < 0 ? undefined : process.argv[at + 1];
};
const top = Number(option('--top') || 0);
const buildDir = option('--build');
const shipped = option('--shipped');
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
const segments = [];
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
      bodies.push({ size: size + 1, start: at, end: at + size });
      at += size;
    }
  } else if (section.id === 11) {
    for (let count = leb(); count > 0; count -= 1) {
      const flags = leb();
      if (flags === 2) leb();
      if (flags !== 1) {
        while (bytes[at] !== 0x0b) at += 1; // the offset: a constant expression up to its `end`
        at += 1;
      }
      const size = leb();
      segments.push(bytes.subarray(at, at + size));
      at += size;
    }
  }
  sizes[label] = (sizes[label] || 0) + section.size;
  packed[label] = (packed[label] || 0) + brotli(section.whole);
}

// The functions each object of the build defines, by their names as the name section has them (LTO may
// add a ".N" to a copy): a function defined (not merely instantiated) in a table part's object is the
// table's, one in json*.o JSON's.
const defined = new Map();
const partClasses = new Set();
function objects(dir) {
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir, { recursive: true }).filter((name) => name.endsWith('.o')).map((name) => path.join(dir, name));
}
if (buildDir) {
  const owners = [
    ['table parts (src/party)', objects(path.join(buildDir, 'CMakeFiles/wordmole_game.dir/src/party'))],
    ['JSON (src/platform/json*)', objects(path.join(buildDir, 'CMakeFiles/wordmole_platform.dir/src/platform')).filter((name) => /\/json[^/]*\.o$/.test(name))],
  ];
  for (const [label, files] of owners) {
    if (!files.length) continue;
    const listing = execFileSync('llvm-nm', ['-C', '--defined-only', ...files], { encoding: 'utf8', maxBuffer: 1 << 26 });
    for (const line of listing.split('\n')) {
      const match = /^\S+ ([tTdD]) (.*)$/.exec(line);
      if (!match) continue;
      defined.set(match[2], label);
      const owner = /^wordmole::(\w+)::/.exec(match[2]);
      if (owner && label.startsWith('table')) partClasses.add(owner[1]);
    }
  }
}

// The part a function belongs to, by its name: a library template instantiated for a part's own types
// counts as that part's.
function part(name) {
  const plain = name.replace(/\.\d+$/, '');
  if (defined.has(plain)) return defined.get(plain);
  const owner = /wordmole::(\w+)[:>]/.exec(plain);
  if (owner && partClasses.has(owner[1])) return 'table parts (src/party)';
  if (/nlohmann/.test(name)) return 'JSON (nlohmann)';
  if (/platform::(Json|JsonBuilder|read_json|append_float|\(anonymous namespace\)::Reader)/.test(name)) return 'JSON (src/platform/json*)';
  if (/wordmole/.test(name)) return 'game (rules, screens, save, page)';
  if (/platform::/.test(name)) return 'engine (the rest of src/platform)';
  if (/printf|fmt_fp|pop_arg|__floatscan|__intscan|strto[dfl]|__trunc|__extend|__mul[tdsx]f|__add[tdsx]f|__div[tdsx]f|__sub[tdsx]f|__fix|__float|scalbn|frexp|fmt_[oux]|getint/.test(name))
    return 'runtime: printf, strtod and long double';
  if (/std::|__cxa|__cxxabi|operator new|operator delete|__gxx|_Unwind|__dynamic_cast/.test(name)) return 'runtime: C++ (libc++, libc++abi)';
  return 'runtime: libc, allocator, Emscripten';
}

const parts = {};
const partBytes = {};
const perFunction = [];
bodies.forEach((body, index) => {
  const name = names.get(imported + index) || `function ${imported + index}`;
  const which = part(name);
  parts[which] = (parts[which] || 0) + body.size;
  (partBytes[which] ||= []).push(bytes.subarray(body.start, body.end));
  perFunction.push({ name, size: body.size, which });
});

// The data by what it holds: the texts of the sources that make it, found in the data segments (each run
// of adjacent string literals as the compiler joins them).
function unescape(body) {
  const out = [];
  const simple = { n: 10, t: 9, r: 13, a: 7, b: 8, f: 12, v: 11, '\\': 92, '"': 34, "'": 39, '?': 63 };
  for (let index = 0; index < body.length; ) {
    if (body[index] !== '\\') {
      const next = body.indexOf('\\', index);
      const stop = next < 0 ? body.length : next;
      out.push(Buffer.from(body.slice(index, stop), 'utf8'));
      index = stop;
      continue;
    }
    const octal = /^[0-7]{1,3}/.exec(body.slice(index + 1, index + 4));
    const hex = /^x([0-9a-fA-F]+)/.exec(body.slice(index + 1));
    if (octal) out.push(Buffer.from([parseInt(octal[0], 8)])), (index += 1 + octal[0].length);
    else if (hex) out.push(Buffer.from([parseInt(hex[1], 16) & 0xff])), (index += 1 + hex[0].length);
    else out.push(Buffer.from([simple[body[index + 1]] ?? body.charCodeAt(index + 1)])), (index += 2);
  }
  return Buffer.concat(out);
}
function literals(source) {
  const text = fs.readFileSync(source, 'utf8');
  const runs = [];
  let run = null;
  const pattern = /R"([^(]*)\(([\s\S]*?)\)\1"|"((?:[^"\\\n]|\\.)*)"|\/\/[^\n]*|\s+|[^"\s/R]+|./g;
  for (let match; (match = pattern.exec(text)); ) {
    if (match[2] !== undefined || match[3] !== undefined) {
      const value = match[2] !== undefined ? Buffer.from(match[2], 'utf8') : unescape(match[3]);
      run = run === null ? value : Buffer.concat([run, value]);
    } else if (!/^\s+$|^\/\//.test(match[0])) {
      if (run !== null) runs.push(run);
      run = null;
    }
  }
  return runs.filter((value) => value.length >= 16);
}
const data = Buffer.concat(segments);
const taken = new Uint8Array(data.length);
const dataParts = {};
const dataBytes = {};
if (buildDir) {
  const root = path.join(__dirname, '..');
  const sources = [
    ['data: word lists', path.join(root, 'src/save/word_lists.cpp')],
    ['data: scene', path.join(buildDir, 'generated/scene_table.cpp')],
    ['data: page contract', path.join(buildDir, 'frontends/web/generated/contract_text.cpp')],
  ];
  for (const [label, source] of sources) {
    if (!fs.existsSync(source)) continue;
    for (const value of literals(source)) {
      const found = data.indexOf(value);
      if (found < 0 || taken[found]) continue;
      taken.fill(1, found, found + value.length);
      dataParts[label] = (dataParts[label] || 0) + value.length;
      (dataBytes[label] ||= []).push(data.subarray(found, found + value.length));
    }
  }
}
const rest = [];
for (let index = 0; index < data.length; index += 1) if (!taken[index]) rest.push(data[index]);
dataParts['data: the rest'] = rest.length;
dataBytes['data: the rest'] = [Buffer.from(rest)];

// Each part's share of the shipped brotli size: its bytes compressed on their own, scaled so the parts
// add up to the module (compressed together, each part gains a little from the others).
const whole = shipped ? fs.readFileSync(shipped) : bytes;
const total = brotli(whole);
const shares = {};
for (const [name, chunks] of Object.entries({ ...partBytes, ...dataBytes })) shares[name] = brotli(Buffer.concat(chunks));
const others = sections.filter((section) => section.id !== 0 && section.id !== 10 && section.id !== 11);
shares['the other sections (types, imports, exports, tables)'] = brotli(Buffer.concat(others.map((section) => section.whole)));
const raw = { ...parts, ...dataParts, 'the other sections (types, imports, exports, tables)': others.reduce((sum, section) => sum + section.whole.length, 0) };
const alone = Object.values(shares).reduce((sum, size) => sum + size, 0);

const kb = (count) => `${(count / 1024).toFixed(1)} KB`;
console.log(`${file}: ${bytes.length} B, ${brotli(bytes)} B brotli (${bodies.length} functions${names.size ? '' : ', no names: link with --profiling-funcs'})`);
if (shipped) console.log(`${shipped} (shipped): ${whole.length} B, ${total} B brotli`);
console.log(`By part (raw; share of the ${shipped ? 'shipped ' : ''}module's ${total} B brotli):`);
for (const [name, size] of Object.entries(raw).sort((a, b) => shares[b[0]] - shares[a[0]])) {
  const share = Math.round((shares[name] / alone) * total);
  console.log(`  ${name.padEnd(52)} ${kb(size).padStart(9)} ${String(share).padStart(7)} B ${((share / total) * 100).toFixed(1).padStart(5)} %`);
}
console.log('Sections (raw, brotli on its own):');
for (const [name, size] of Object.entries(sizes).sort((a, b) => b[1] - a[1])) {
  console.log(`  ${name.padEnd(52)} ${String(size).padStart(9)} B ${String(packed[name]).padStart(9)} B`);
}
if (top) {
  console.log(`Largest ${top} functions:`);
  for (const entry of perFunction.sort((a, b) => b.size - a.size).slice(0, top)) {
    console.log(`  ${String(entry.size).padStart(7)} ${entry.which.padEnd(12).slice(0, 12)} ${entry.name.slice(0, 140)}`);
  }
}
