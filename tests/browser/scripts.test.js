// Every script in scripts/ answers --help with its usage and exit code 0 and does nothing else: run from a
// copy of scripts/ alone, with the build and install tools on PATH replaced by stubs that note any call.
'use strict';

const { test } = require('./clock');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { repository } = require('./chromium.js');

const stubbed = ['apt-get', 'cmake', 'ctest', 'npm', 'npx', 'ninja', 'sudo', 'chromium', 'emcmake', 'git', 'tar'];

// Every file's path and modification time under `folder`.
function snapshot(folder) {
  return fs
    .readdirSync(folder, { recursive: true })
    .sort()
    .map((name) => `${name} ${fs.statSync(path.join(folder, name)).mtimeMs}`);
}

test('every script answers --help with its usage and changes nothing', () => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'wordmole-scripts-'));
  fs.cpSync(path.join(repository, 'scripts'), path.join(copy, 'scripts'), { recursive: true });
  const stubs = path.join(copy, 'stubs');
  const calls = path.join(os.tmpdir(), `${path.basename(copy)}-calls`);
  fs.mkdirSync(stubs);
  for (const tool of stubbed) {
    fs.writeFileSync(path.join(stubs, tool), `#!/bin/sh\necho "${tool} $*" >>"${calls}"\nexit 1\n`, { mode: 0o755 });
  }
  const before = snapshot(copy);
  const scripts = fs.readdirSync(path.join(copy, 'scripts'), { withFileTypes: true }).filter((entry) => entry.isFile());
  try {
    for (const { name } of scripts) {
      for (const flag of ['--help', '-h']) {
        const file = path.join(copy, 'scripts', name);
        const [program, ...start] = name.endsWith('.js') ? [process.execPath, file] : [file];
        const result = spawnSync(program, [...start, flag], {
          cwd: copy,
          encoding: 'utf8',
          env: { ...process.env, PATH: `${stubs}:${process.env.PATH}` },
        });
        const what = `scripts/${name} ${flag}: ${result.stderr}`;
        assert.equal(result.status, 0, what);
        assert.equal(result.stderr, '', what);
        // The usage names how the script is run.
        assert.match(result.stdout, new RegExp(name.replace('.', '\\.')), what);
        assert.ok(!fs.existsSync(calls), `${what} ran ${fs.existsSync(calls) && fs.readFileSync(calls, 'utf8')}`);
      }
    }
    assert.deepEqual(snapshot(copy), before);
  } finally {
    fs.rmSync(copy, { recursive: true, force: true });
    fs.rmSync(calls, { force: true });
  }
});
