// Prepended to the Node program (tools/web/web.cmake): it sees the process's environment
// (BRICKHOP_ASSETS, BRICKHOP_CRASH_AT_WRITE, ...) as the desktop program does.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var key in process.env) ENV[key] = process.env[key];
});
