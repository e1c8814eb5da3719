// Build step: the page's files as they are sent, the sources in the repository kept readable.
//   node minify.js script IN... OUT       IN minified by terser: the version package-lock.json pins when
//                                         `npm ci` installed it (tests, releases), else Debian's node-terser
//                                         (NODE_PATH), so a build to play needs no npm; several INs are one
//                                         script, joined in order inside one function, so what one declares
//                                         the next can use and none of it becomes a global of the page
//   node minify.js page IN STYLE OUT      the page IN with its stylesheet link replaced by STYLE inline,
//                                         so the first screen paints without waiting for a second file
'use strict';

const fs = require('node:fs');

function fail(message) {
  console.error(`minify.js: ${message}`);
  process.exit(1);
}

// Comments and the indentation and line breaks around rules; nothing inside a value changes.
function compactCss(css) {
  return css
    .replace(/\/\*[\s\S]*?\*\//g, '')
    .split('\n')
    .map((line) => line.trim())
    .filter(Boolean)
    .join('\n');
}

async function main() {
  const [kind, ...files] = process.argv.slice(2);
  if (kind === 'script' && files.length >= 2) {
    let terser;
    try {
      // node_modules above this file is searched before NODE_PATH: the pinned copy wins where it is.
      terser = require('terser');
    } catch {
      fail('terser is missing: install Debian\'s node-terser, or run `npm ci` in the repository');
    }
    const sources = files.slice(0, -1).map((file) => fs.readFileSync(file, 'utf8'));
    const code = sources.length === 1 ? sources[0] : `(function () {\n${sources.join('\n')}\n})();\n`;
    const result = await terser.minify(code, {
      ecma: 2020,
      compress: { passes: 2 },
      mangle: true,
      format: { comments: false },
    });
    fs.writeFileSync(files.at(-1), result.code);
  } else if (kind === 'page' && files.length === 3) {
    const page = fs.readFileSync(files[0], 'utf8');
    const link = '<link rel="stylesheet" href="style.css">';
    if (!page.includes(link)) fail(`${files[0]} has no ${link}`);
    const css = compactCss(fs.readFileSync(files[1], 'utf8'));
    if (css.includes('</style')) fail('the stylesheet would close its own element');
    fs.writeFileSync(files[2], page.replace(link, () => `<style>${css}</style>`));
  } else {
    fail('usage: minify.js script IN... OUT | page IN STYLE OUT');
  }
}

main().catch((error) => fail(error.stack || String(error)));
