// The page's side of the browser back end (engine/backend/web): what the game asks of the page.
mergeInto(LibraryManager.library, {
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
