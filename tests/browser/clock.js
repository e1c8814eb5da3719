// node:test with a clock: a test or hook that sets no timeout of its own gets one, so a page or server
// that hangs fails its test instead of holding the run forever. WORDMOLE_TEST_TIMEOUT_MS changes it.
'use strict';

const nodeTest = require('node:test');

const timeout = Number(process.env.WORDMOLE_TEST_TIMEOUT_MS) || 300000;

const isOptions = (value) => value !== null && typeof value === 'object';
const withTimeout = (options) => (options.timeout === undefined ? { ...options, timeout } : options);

// test([name][, options][, fn]): the options go after the name, or first.
function timedTest(run) {
  return (...args) => {
    const at = args.findIndex(isOptions);
    if (at >= 0) args[at] = withTimeout(args[at]);
    else args.splice(typeof args[0] === 'string' ? 1 : 0, 0, { timeout });
    return run(...args);
  };
}

// before([fn][, options]) and the other hooks.
function timedHook(run) {
  return (fn, options = {}) => run(fn, withTimeout(options));
}

module.exports = {
  test: timedTest(nodeTest.test),
  it: timedTest(nodeTest.it),
  describe: nodeTest.describe,
  before: timedHook(nodeTest.before),
  after: timedHook(nodeTest.after),
  beforeEach: timedHook(nodeTest.beforeEach),
  afterEach: timedHook(nodeTest.afterEach),
  timeout,
};
