// The page around the game (prepended to the Emscripten output): the save
// folder in IndexedDB, audio after the first tap, the browser's back as the
// game's back key, a dialog panel, links, and the loading status.
//
// The save folder (/save) is Emscripten's IDBFS: an in-memory folder that is
// loaded from IndexedDB before main() runs and written back by syncSave().
// The game writes its database with a rollback journal and only between
// frames, and a write-back copies every changed file in one IndexedDB
// transaction in one task, so IndexedDB always holds the database as one of
// its flushes left it, never a half-written one.
Module.quillimar = (function () {
  var q = {
    saveState: 'loading',  // loading, idle, writing
    saveAgain: false,      // another write-back was asked for while one ran
    saveWrites: 0,         // completed write-backs (the test waits for them)
    saveError: null,
    firstFrameMs: null,    // performance.now() when the first frame was shown
    hasEnded: false,
    backArmed: false,
    fetches: {},           // request id -> AbortController, for the requests under way
  };

  function element(id) { return document.getElementById(id); }

  q.setStatus = function (text) {
    var s = element('status');
    if (!s) return;
    s.textContent = text;
    s.style.display = text ? 'block' : 'none';
  };

  q.syncSave = function (why) {
    if (q.saveState === 'loading') return;
    if (q.saveState === 'writing') { q.saveAgain = true; return; }
    q.saveState = 'writing';
    FS.syncfs(false, function (err) {
      q.saveState = 'idle';
      if (err) {
        q.saveError = String(err);
        console.warn('quillimar: cannot write the save to IndexedDB (' + why + '): ' + err);
      } else {
        q.saveWrites++;
      }
      if (q.saveAgain) { q.saveAgain = false; q.syncSave('again'); }
    });
  };

  q.messageBox = function (title, message) {
    var panel = element('dialog');
    if (!panel) return;
    element('dialog-title').textContent = title;
    element('dialog-message').textContent = message;
    panel.style.display = 'flex';
    element('dialog-ok').focus();
  };

  q.openURL = function (url) {
    var w = window.open(url, '_blank');
    if (!w) return false;
    try { w.opener = null; } catch (e) {}
    return true;
  };

  q.firstFrame = function () {
    if (q.firstFrameMs === null) q.firstFrameMs = performance.now();
    q.setStatus('');
  };

  q.ended = function () {
    q.hasEnded = true;
    q.syncSave('end');
    // Leaves the game's page as the back key leaves an app, where there is a
    // page to go back to; otherwise says how to start again.
    q.fatal('Quillimar has closed. Reload the page to play again.');
    if (q.backArmed) history.go(-2); else history.back();
  };

  q.fatal = function (message) {
    var f = element('fatal');
    if (f) { f.textContent = message; f.style.display = 'flex'; }
    q.setStatus('');
  };

  // Audio: browsers keep a page's audio suspended until the player acts on
  // it. SDL's own unlock listens to touchstart, which is not such an act in
  // every browser; touchend, pointerup and keydown are.
  function resumeAudio() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }

  // Back: an entry of our own on the history, so the browser's back (key,
  // button or gesture) lands on this page and reaches the game as the back
  // key. Browsers skip entries added before the player has acted on the
  // page, so it is added on the first tap.
  function armBack() {
    if (q.backArmed || q.hasEnded) return;
    q.backArmed = true;
    history.pushState({quillimar: true}, '');
  }
  window.addEventListener('popstate', function () {
    if (q.hasEnded || !q.backArmed) return;
    history.pushState({quillimar: true}, '');
    if (Module._quillimar_web_back) Module._quillimar_web_back();
  });

  function onActivation() {
    resumeAudio();
    armBack();
  }
  ['touchend', 'pointerup', 'mouseup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, onActivation, true);
  });

  // The page going away: write the save back now (the game has already saved
  // into the folder when it went to the background).
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') q.syncSave('hidden');
  });
  window.addEventListener('pagehide', function () { q.syncSave('pagehide'); });

  window.addEventListener('DOMContentLoaded', function () {
    var ok = element('dialog-ok');
    if (ok) ok.addEventListener('click', function () { element('dialog').style.display = 'none'; });
  });
  return q;
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('quillimar-save');
  FS.syncfs(true, function (err) {
    if (err) console.warn('quillimar: cannot read the save from IndexedDB: ' + err);
    Module.quillimar.saveState = 'idle';
    removeRunDependency('quillimar-save');
  });
});

Module.canvas = Module.canvas || document.getElementById('canvas');
Module.setStatus = function (text) {
  // Emscripten's download progress ("Downloading data... (n/m)").
  var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
  Module.quillimar.setStatus(m ? 'Loading ' + Math.round(100 * m[1] / m[2]) + ' %' : (text ? 'Loading' : ''));
  if (!text && Module.quillimar.firstFrameMs === null) Module.quillimar.setStatus('Starting');
};
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) { console.warn(text); };
