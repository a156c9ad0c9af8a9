// Parses each stylesheet named on the command line with css-tree and prints
// every parse error as "file:line:column: message"; the exit status is 1
// when there was one.
'use strict';
const fs = require('fs');
const csstree = require('css-tree');

let errors = 0;
for (const file of process.argv.slice(2)) {
  const text = fs.readFileSync(file, 'utf8');
  csstree.parse(text, {
    filename: file,
    positions: true,
    onParseError(error) {
      errors += 1;
      console.log(`${file}:${error.line}:${error.column}: ${error.formattedMessage || error.message}`);
    },
  });
}
process.exit(errors > 0 ? 1 : 0);
