// The page's side of the browser back end (engine/backend/web): what the game asks of the page.
mergeInto(LibraryManager.library, {
  // 1 in a page, 0 under node.
  laneway_page_in_browser: function () {
    return typeof document !== 'undefined' ? 1 : 0;
  },
  // Browsers start Web Audio suspended and let a page resume it only from a touch, click or key;
  // every such event tries until it runs.
  laneway_audio_unlock_on_input__deps: ['$AL'],
  laneway_audio_unlock_on_input: function () {
    if (!AL.currentCtx) return;
    var ctx = AL.currentCtx.audioCtx;
    var events = ['pointerup', 'touchend', 'mousedown', 'keydown', 'click'];
    function unlock() {
      if (ctx.state === 'running') {
        events.forEach(function (e) { document.removeEventListener(e, unlock, true); });
        return;
      }
      ctx.resume();
    }
    events.forEach(function (e) { document.addEventListener(e, unlock, true); });
  },
  laneway_audio_running__deps: ['$AL'],
  laneway_audio_running: function () {
    return AL.currentCtx && AL.currentCtx.audioCtx.state === 'running' ? 1 : 0;
  },
  // The first frame is drawn: the loading screen goes.
  laneway_page_first_frame: function () {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },
  // A message over the game ("" hides it), with a reload button when asked.
  laneway_page_message: function (text, offerReload) {
    var message = UTF8ToString(text);
    if (Module['showMessage']) Module['showMessage'](message, !!offerReload);
    else if (message) console.warn(message);
  },
  // Copies the data folder to the browser's storage (web/pre.js).
  laneway_page_sync_storage: function () {
    if (Module['lanewayStorage']) Module['lanewayStorage'].sync();
  },
  // pagehide comes when the page is left or put aside, sometimes with no visibility change first.
  laneway_page_watch_lifecycle: function () {
    window.addEventListener('pagehide', function () {
      Module['_laneway_page_hidden'](1);
    });
    window.addEventListener('pageshow', function (e) {
      if (e.persisted) Module['_laneway_page_hidden'](0);
    });
  },
});
