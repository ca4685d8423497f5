// Before main(): the saves' folder is mounted on the browser's storage and
// read back, so the game opens its settings as it would on a disk.
// Persisting is one IndexedDB transaction per call (IDBFS), so a page closed
// mid-write keeps the old saves or the new ones whole. Calls never overlap:
// one runs, and at most one more waits for it.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("saves");
  FS.syncfs(true, (error) => {
    if (error) {
      // Without storage (a private window may have none) the game still
      // runs; its progress lasts as long as the page.
      console.warn("frostline: the browser's storage can't be read:", error);
      Module.savesUnavailable = true;
    }
    removeRunDependency("saves");
  });
});

(() => {
  let running = false;
  let again = false;
  const done = [];
  Module.persistSaves = () => {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, (error) => {
      running = false;
      if (error) console.warn("frostline: the saves couldn't be stored:", error);
      Module.savesPersisted = (Module.savesPersisted || 0) + 1;
      if (again) {
        again = false;
        Module.persistSaves();
      } else {
        while (done.length) done.shift()();
      }
    });
  };
  Module.persistRunning = () => running;
  // Resolves once every write asked for so far is in storage.
  Module.savesSettled = () =>
    new Promise((resolve) => (running ? done.push(resolve) : resolve()));
})();
