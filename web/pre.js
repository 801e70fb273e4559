// Runs before the generated loader, in the browser and under node.
var Module = typeof Module !== 'undefined' ? Module : {};
Module['preRun'] = Module['preRun'] || [];

if (typeof process === 'object' && process.versions && process.versions.node) {
  // Under node (the headless modes) the wasm and the packed assets are read from files: node's
  // own fetch would be tried first and fails on file paths.
  globalThis.fetch = undefined;
  // The working folder and /tmp are the real ones, so --trace and --data-dir files land on disk.
  Module['preRun'].push(function () {
    [process.cwd(), '/tmp'].forEach(function (dir) {
      try {
        FS.mkdirTree(dir);
        FS.mount(NODEFS, {root: dir}, dir);
      } catch (e) {
        console.error('laneway: cannot reach ' + dir + ': ' + e);
      }
    });
    FS.chdir(process.cwd());
  });
} else {
  // In the browser the data folder lives in the browser's own storage (IndexedDB). It is read in
  // before the game starts, and written back after every change the game makes to it (a save
  // writes a new file and renames it over the old one: both are watched) and when the page hides.
  // A browser that refuses storage (some private windows) plays on without saving and says so once.
  Module['lanewayStorage'] = (function () {
    var root = '/persist';
    var storage = {
      root: root,
      dataDir: root + '/laneway',
      ok: false,        // the folder is backed by the browser's storage
      syncs: 0,         // completed writes to the storage
      failures: 0,      // writes that failed (retried)
      otherTab: false,  // another page holds the folder: this one does not start
      _syncing: false,
      _again: false,
      _scheduled: false,
      _idle: [],
    };
    function under(path) {
      return typeof path === 'string' && (path === root || path.indexOf(root + '/') === 0);
    }
    function refused(why) {
      storage.ok = false;
      console.warn('laneway: no browser storage (' + why + ')');
      var say = function () {
        if (Module['showNotice']) {
          Module['showNotice']('This browser does not let Laneway keep your progress: playing without saving.');
        }
      };
      if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', say);
      else say();
    }
    function settle() {
      if (storage._syncing || storage._again || storage._scheduled) return;
      var waiting = storage._idle;
      storage._idle = [];
      waiting.forEach(function (f) { f(); });
    }
    // Writes the folder to storage now; a request during a write is served by one more write.
    storage.sync = function () {
      storage._scheduled = false;
      if (!storage.ok) return settle();
      if (storage._syncing) {
        storage._again = true;
        return;
      }
      storage._syncing = true;
      FS.syncfs(false, function (err) {
        storage._syncing = false;
        if (err) {
          // A file renamed away mid-write, or a full store: try again, then give up saying so.
          storage.failures++;
          console.warn('laneway: saving to browser storage failed: ' + err);
          if (storage.failures >= 5) return refused('writes keep failing');
          storage._again = true;
        } else {
          storage.failures = 0;
          storage.syncs++;
        }
        if (storage._again) {
          storage._again = false;
          setTimeout(storage.sync, err ? 200 : 0);
        } else {
          settle();
        }
      });
    };
    // After the current game frame, so the several files of one save go in one write.
    storage.schedule = function () {
      if (!storage.ok || storage._scheduled) return;
      storage._scheduled = true;
      setTimeout(storage.sync, 0);
    };
    // Calls back once every change so far is in storage.
    storage.whenIdle = function (callback) {
      storage._idle.push(callback);
      settle();
    };
    function watch(name, isChange) {
      var original = FS[name];
      FS[name] = function () {
        var changed = isChange.apply(null, arguments);
        var result = original.apply(FS, arguments);
        if (changed) storage.schedule();
        return result;
      };
    }
    // One page at a time keeps the folder: two tabs would each save their own copy over the
    // other's. A second tab waits with a message instead of starting.
    Module['preRun'].push(function () {
      if (typeof navigator === 'undefined' || !navigator.locks || !navigator.locks.request) return;
      addRunDependency('laneway-one-tab');
      navigator.locks.request('laneway-data-folder', {ifAvailable: true}, function (lock) {
        if (!lock) {
          storage.otherTab = true;
          if (Module['showMessage']) {
            Module['showMessage']('Laneway is already open in another tab or window. Close it there, then reload this page.', true);
          }
          return;  // the game does not start in this page
        }
        removeRunDependency('laneway-one-tab');
        return new Promise(function () {});  // held as long as the page lives
      });
    });
    Module['preRun'].push(function () {
      FS.mkdir(root);
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        refused('no IndexedDB');
        return;
      }
      try {
        FS.mount(IDBFS, {}, root);
      } catch (e) {
        refused(String(e));
        return;
      }
      watch('close', function (stream) {
        return stream && under(stream.path) && (stream.flags & 3) !== 0;  // opened for writing
      });
      watch('rename', function (from, to) { return under(from) || under(to); });
      watch('unlink', under);
      watch('rmdir', under);
      watch('utime', under);
      watch('mkdir', under);
      addRunDependency('laneway-storage');
      try {
        FS.syncfs(true, function (err) {
          if (err) refused(String(err));
          else storage.ok = true;
          // Asks the browser to keep the folder even when space runs short (it may say no).
          if (!err && navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
          removeRunDependency('laneway-storage');
        });
      } catch (e) {
        refused(String(e));
        removeRunDependency('laneway-storage');
      }
    });
    Module['arguments'] = (Module['arguments'] || []).concat(['--data-dir', storage.dataDir]);
    return storage;
  })();
}
