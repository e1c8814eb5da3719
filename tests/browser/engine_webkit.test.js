// The cross-engine cases in webkit.
'use strict';

require('./engines/cases.js').crossEngineCases('webkit');
