// Keeps the game's writable folder (progress and photos) in the browser's
// IndexedDB. The folder itself lives in memory; each file the engine reports
// as written is put in its own transaction, so a photo that does not fit
// cannot hold back the progress beside it. A failed save is tried again on a
// fresh connection, sooner after a new write, and a connection lost under
// the game (the site's data cleared) writes everything in memory again. When
// saving fails the page says so in one line (Module.showNotice) until a save
// works again.
//
// Only one page of the site plays at a time (a Web Lock): a second tab says
// the game is open elsewhere and starts once the first one closes, after
// reading what the first one saved.
//
// The database keeps the layout emscripten's IDBFS wrote (database "/data",
// store "FILE_DATA", keys the full paths, values {timestamp, mode,
// contents}), so progress saved by earlier builds still loads.
Module['zevraliStorage'] = (() => {
  const DATABASE = '/data';
  const STORE = 'FILE_DATA';
  const VERSION = 21;
  const LOCK = 'zevrali-game';
  const FIRST_RETRY_MS = 1000;
  const LONGEST_RETRY_MS = 30000;
  const SAYS = {
    full: "This browser's storage for the game is full: new progress and photos are lost when the page " +
      'closes, unless some space is freed.',
    failing: 'This browser is not letting the game save right now: new progress and photos are lost when ' +
      'the page closes.',
    refused: 'This browser does not let the game keep its progress and photos: they are lost when the page ' +
      'closes.',
    unread: 'The saved progress could not be read from this browser, so the game starts afresh.',
    elsewhere: 'The game is already open in another tab or window. Close it there to play here.',
  };

  const state = {
    folder: '', db: null, pending: new Set(), everything: false, running: false, timer: 0,
    failures: 0, done: 0, notice: '',
  };

  function tell(text) {
    if (state.notice === text) return;
    state.notice = text;
    if (Module['showNotice']) Module['showNotice'](text);
  }

  function describe(error) {
    return error ? `${error.name || 'Error'}: ${error.message || error}` : 'unknown error';
  }

  function open() {
    if (state.db) return Promise.resolve(state.db);
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(DATABASE, VERSION);
      request.onupgradeneeded = () => {
        const db = request.result;
        const store = db.objectStoreNames.contains(STORE) ? request.transaction.objectStore(STORE)
          : db.createObjectStore(STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => {
        const db = request.result;
        db.onclose = () => lost(db);
        db.onversionchange = () => {
          db.close();
          lost(db);
        };
        state.db = db;
        resolve(db);
      };
      request.onerror = () => reject(request.error);
    });
  }

  // The browser closed the connection under the game: what it held may be
  // gone, so everything in memory is written again.
  function lost(db) {
    if (state.db !== db) return;
    state.db = null;
    state.everything = true;
    retryIn(FIRST_RETRY_MS);
  }

  function drop() {
    const db = state.db;
    state.db = null;
    try {
      if (db) db.close();
    } catch (ignored) {
      // Already closing.
    }
  }

  function finished(transaction) {
    return new Promise((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onabort = () => reject(transaction.error || new Error('the save was aborted'));
    });
  }

  function filesUnder(folder) {
    const found = [];
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = `${dir}/${name}`;
        const mode = FS.stat(path).mode;
        if (FS.isDir(mode)) walk(path);
        else if (FS.isFile(mode)) found.push(path);
      }
    };
    walk(folder);
    return found;
  }

  async function readAll() {
    const db = await open();
    const transaction = db.transaction(STORE, 'readonly');
    const entries = [];
    await new Promise((resolve, reject) => {
      const cursor = transaction.objectStore(STORE).openCursor();
      cursor.onsuccess = () => {
        if (!cursor.result) return resolve();
        entries.push({ path: cursor.result.key, entry: cursor.result.value });
        cursor.result.continue();
      };
      cursor.onerror = () => reject(cursor.error);
    });
    // No destructuring here: the build's JS minifier mangles it.
    for (const item of entries) {
      const path = item.path;
      const entry = item.entry;
      if (typeof path !== 'string' || !path.startsWith(`${state.folder}/`) || !entry) continue;
      if (FS.isDir(entry.mode)) {
        FS.mkdirTree(path);
      } else if (FS.isFile(entry.mode) && entry.contents) {
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, entry.contents);
        if (entry.timestamp) FS.utime(path, entry.timestamp, entry.timestamp);
      }
    }
  }

  // Puts the file at `path` as it is now in memory, or deletes its entry
  // when it is gone.
  async function saveOne(path) {
    const db = await open();
    let entry = null;
    try {
      const stat = FS.stat(path);
      if (FS.isFile(stat.mode)) entry = { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
    } catch (gone) {
      entry = null;
    }
    const transaction = db.transaction(STORE, 'readwrite');
    const store = transaction.objectStore(STORE);
    if (entry) store.put(entry, path);
    else store.delete(path);
    await finished(transaction);
  }

  async function run() {
    if (state.running) return;
    state.running = true;
    clearTimeout(state.timer);
    state.timer = 0;
    let failure = null;
    while (!failure && (state.pending.size || state.everything)) {
      if (state.everything) {
        state.everything = false;
        for (const path of filesUnder(state.folder)) state.pending.add(path);
      }
      const paths = [...state.pending];
      state.pending.clear();
      for (const path of paths) {
        try {
          await saveOne(path);
        } catch (error) {
          failure = failure || error;
          state.pending.add(path);
        }
      }
    }
    state.running = false;
    if (failure) {
      failed(failure);
    } else {
      state.failures = 0;
      state.done++;
      tell('');
    }
  }

  function failed(error) {
    state.failures++;
    console.error(`zevrali: progress could not be saved (try ${state.failures}): ${describe(error)}`);
    // The next try is on a fresh connection, and writes everything: what
    // was stored before may be gone with the failure's cause.
    drop();
    state.everything = true;
    if (state.notice !== SAYS.refused) tell(error && error.name === 'QuotaExceededError' ? SAYS.full : SAYS.failing);
    retryIn(Math.min(LONGEST_RETRY_MS, FIRST_RETRY_MS * 2 ** (state.failures - 1)));
  }

  function retryIn(ms) {
    if (state.timer) return;
    state.timer = setTimeout(() => {
      state.timer = 0;
      run();
    }, ms);
  }

  async function load() {
    for (let attempt = 1; ; ++attempt) {
      try {
        await readAll();
        return;
      } catch (error) {
        console.error(`zevrali: saved progress could not be read (try ${attempt}): ${describe(error)}`);
        drop();
        if (attempt === 2) {
          tell(error && error.name === 'SecurityError' ? SAYS.refused : SAYS.unread);
          return;
        }
      }
    }
  }

  // Holds the site's one game for as long as this page lives; `begin` runs
  // once it is this page's turn. Without Web Locks (a page served over plain
  // http to another machine) the page plays at once.
  function oneGamePerSite(begin) {
    if (!navigator.locks) return begin();
    const hold = () => {
      begin();
      return new Promise(() => {});
    };
    navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
      if (lock) return hold();
      tell(SAYS.elsewhere);
      navigator.locks.request(LOCK, () => {
        tell('');
        return hold();
      });
      return undefined;
    });
  }

  return {
    // Reads what was saved into `folder`, then calls `started`.
    start(folder, started) {
      state.folder = folder;
      FS.mkdirTree(folder);
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
      oneGamePerSite(() => load().then(started));
    },
    written(path) {
      if (!path.startsWith(`${state.folder}/`)) return;
      state.pending.add(path);
      run();
    },
    busy: () => state.running || state.pending.size > 0 || state.everything,
    done: () => state.done,
    failures: () => state.failures,
    notice: () => state.notice,
  };
})();
