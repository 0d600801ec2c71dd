// Starts the game in the page: checks that the browser can run it, keeps the save's
// directory in IndexedDB, unlocks sound on the first tap, pauses when the page is hidden,
// offers fullscreen, and installs the service worker that lets the game start offline.
(function () {
  'use strict';
  var statusEl = document.getElementById('status');
  var problemEl = document.getElementById('problem');
  var canvas = document.getElementById('canvas');
  // The save lives in /save/brickhop (the game's data directory under XDG_DATA_HOME).
  var SAVE_DIR = '/save/brickhop';

  function say(text) { statusEl.textContent = text; }
  function fail(text) {
    say('');
    problemEl.textContent = text;
    problemEl.hidden = false;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('Brickhop cannot run in this browser: it does not support WebAssembly. ' +
         'A current Chrome, Firefox or Safari plays it.');
    return;
  }
  var idb = null;
  try { idb = window.indexedDB; } catch (e) { idb = null; }
  if (!idb) {
    fail('Brickhop cannot keep your progress in this browser: its storage (IndexedDB) is turned ' +
         'off, as in some private windows. Open it in an ordinary window to play.');
    return;
  }

  // ---- the save: IndexedDB, copied from memory after each of the game's transactions.
  // One copy at a time; a change during a copy is copied after it.
  var copying = false, again = false, copies = 0;
  function copySave() {
    if (!Module.saveReady) return;
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      copies++;
      if (err) {
        var name = (err && (err.name || (err.target && err.target.error && err.target.error.name))) || '';
        var full = /Quota/i.test(String(name) + String(err));
        console.warn('Brickhop: the save could not be stored: ' + (name || err));
        try { Module.ccall('brickhop_save_not_stored', null, ['number'], [full ? 1 : 2]); } catch (e) {}
      }
      if (again) { again = false; copySave(); }
    });
  }

  // ---- sound: browsers let it start only from a real gesture, and touchstart is not one.
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  function unlockAudio() {
    var ctx = audioContext();
    if (ctx && ctx.state !== 'running') ctx.resume().catch(function () {});
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlockAudio, true);
  });

  // ---- fullscreen on a tap, where the browser allows it (not in an installed app, which is
  // fullscreen already, and once refused, not asked again).
  var fullscreenRefused = false;
  function enterFullscreen() {
    var el = document.documentElement;
    if (fullscreenRefused || document.fullscreenElement || !el.requestFullscreen) return;
    if (window.matchMedia && window.matchMedia('(display-mode: fullscreen)').matches) return;
    if (!('ontouchstart' in window)) return;  // desktop players have F11
    var asked = el.requestFullscreen({ navigationUI: 'hide' });
    if (asked && asked.catch) asked.catch(function () { fullscreenRefused = true; });
  }
  window.addEventListener('touchend', enterFullscreen, true);

  // ---- hidden page: the level pauses (the game reads the flag on its next frame), the save
  // is copied at once, and the sound resumes when the page is back.
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      Module.brickhopPageWasHidden = 1;
      copySave();
    } else {
      unlockAudio();
    }
  });
  window.addEventListener('pagehide', copySave);

  // ---- a level held upright: the menus are laid out for it, a level is not (it would show
  // too little of the way ahead), so the game pauses and asks for the phone to be turned, and
  // plays on when it is.
  var turnEl = document.getElementById('turn');
  function inLevel() {
    if (!Module.calledRun || !Module.ccall || (typeof ABORT !== 'undefined' && ABORT)) return false;
    try {
      var p = JSON.parse(Module.ccall('brickhop_probe', 'string', ['string'], ['PauseBtn']));
      return p.scene > 0 && !!p.rect;
    } catch (e) { return false; }
  }
  function checkOrientation() {
    var upright = window.innerHeight > window.innerWidth;
    var ask = upright && inLevel();
    if (ask && turnEl.hidden) Module.brickhopPageWasHidden = 1;  // the level pauses
    if (!ask && !turnEl.hidden && inLevel()) Module.ccall('brickhop_resume_level', null, [], []);
    turnEl.hidden = !ask;
  }
  setInterval(checkOrientation, 250);
  window.addEventListener('resize', checkOrientation);

  // ---- no long-press menus, pinch zoom or pull-to-refresh over the game.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });

  // ---- the game. ?args=... passes options as on the command line (a replay to watch, say:
  // ?args=--replay /assets/replays/level1_l0.replay).
  var args = new URLSearchParams(window.location.search).get('args');
  var Module = window.Module = {
    canvas: canvas,
    arguments: args ? args.split(' ').filter(function (a) { return a; }) : [],
    // Whether the save's last change has reached IndexedDB (the tests wait for it).
    saveCopied: function () { return copies > 0 && !copying && !again; },
    saveReady: false,
    brickhopSaveChanged: copySave,
    brickhopPageWasHidden: 0,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      say(m ? 'Loading Brickhop… ' + Math.round(100 * m[1] / m[2]) + '%' : '');
    },
    preRun: [function () {
      ENV.XDG_DATA_HOME = '/save';
      FS.mkdir('/save');
      FS.mkdir(SAVE_DIR);
      FS.mount(IDBFS, {}, SAVE_DIR);
      Module.addRunDependency('brickhop-save');
      FS.syncfs(true, function (err) {
        // A store that cannot be read is reported by the game as an unreadable save would
        // be; the game plays on either way.
        if (err) console.warn('Brickhop: the saved progress could not be read from the browser: ' + err);
        Module.saveReady = true;
        Module.removeRunDependency('brickhop-save');
      });
    }],
    onAbort: function (what) {
      fail('Brickhop stopped: ' + what + '. Reloading the page starts it again.');
    },
    // Lets a test tell when the first picture is drawn.
    onRuntimeInitialized: function () { say(''); },
  };

  window.addEventListener('error', function (e) {
    if (String(e.message || '').indexOf('unwind') >= 0) return;
    fail('Brickhop stopped: ' + (e.message || e) + '. Reloading the page starts it again.');
  });

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('Brickhop: offline play is not available: ' + e);
      });
    });
  }

  var script = document.createElement('script');
  script.src = 'brickhop.js?v=' + document.querySelector('meta[name=brickhop-version]').content;
  script.onerror = function () { fail('Brickhop could not be loaded. Check the connection and reload.'); };
  document.body.appendChild(script);
})();
