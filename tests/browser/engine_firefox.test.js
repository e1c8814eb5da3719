// The cross-engine cases in firefox.
'use strict';

require('./engines/cases.js').crossEngineCases('firefox');
