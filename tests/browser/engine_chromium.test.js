// The cross-engine cases in chromium.
'use strict';

require('./engines/cases.js').crossEngineCases('chromium');
