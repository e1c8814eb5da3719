// Called first by every node script in scripts/: with -h or --help among its arguments (before any --),
// the script prints its opening comment, which is its usage, and exits 0 having done nothing else.
'use strict';

const fs = require('node:fs');

module.exports = function answerHelp(file) {
  const argumentsGiven = process.argv.slice(2);
  const end = argumentsGiven.indexOf('--');
  const options = end < 0 ? argumentsGiven : argumentsGiven.slice(0, end);
  if (!options.includes('-h') && !options.includes('--help')) return;
  const lines = fs.readFileSync(file, 'utf8').split('\n').slice(1);
  const comment = lines.slice(0, lines.findIndex((line) => !line.startsWith('//')));
  process.stdout.write(comment.map((line) => line.replace(/^\/\/ ?/, '')).join('\n') + '\n');
  process.exit(0);
};
