// Build step: writes the JSON file INPUT to OUTPUT without its indentation, the same values in the same order.
// Run: node minify_json.js INPUT OUTPUT
'use strict';

const fs = require('node:fs');

const [input, output] = process.argv.slice(2);
fs.writeFileSync(output, JSON.stringify(JSON.parse(fs.readFileSync(input, 'utf8'))));
