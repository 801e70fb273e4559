// Runs before the generated loader, in the browser and under node.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];

if (typeof process === 'object' && process.versions && process.versions.node) {
  // Under node (the headless modes) the wasm and the packed assets are read from files: node's
  // own fetch would be tried first and fails on file paths.
  globalThis.fetch = undefined;
  // The working folder and /tmp are the real ones, so --trace and --data-dir files land on disk.
  Module.preRun.push(function () {
    var real = [process.cwd(), '/tmp'];
    real.forEach(function (dir) {
      try {
        FS.mkdirTree(dir);
        FS.mount(NODEFS, {root: dir}, dir);
      } catch (e) {
        console.error('laneway: cannot reach ' + dir + ': ' + e);
      }
    });
    FS.chdir(process.cwd());
  });
}
