#include "app/web/web_storage.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <cstdio>
#include <string>

#include "platform/files.h"
#include "platform/log.h"

namespace bistrova::web {
namespace {

std::function<void()>& Ready() {
  static std::function<void()> ready;
  return ready;
}

// JavaScript inside: not for clang-format.
// clang-format off
// The read waits until this tab holds the game (index.html's tab lock), so it finds what the
// tab that played before it left.
EM_JS(void, bistrova_storage_mount, (const char* dir), {
  const path = UTF8ToString(dir);
  FS.mkdirTree(path);
  Module.bistrovaDataDir = path;
  FS.mount(IDBFS, {}, path);
  const page = Module.bistrovaPage;
  const read = function() {
    try {
      FS.syncfs(true, function(err) {
        if (err) console.error('storage: the saved game could not be read from IndexedDB: ' + err);
        Module['_bistrova_storage_ready'](err ? 0 : 1);
      });
    } catch (e) {
      console.error('storage: the saved game could not be read from IndexedDB: ' + e);
      Module['_bistrova_storage_ready'](0);
    }
  };
  if (page && page.playing) page.playing.then(read); else read();
});

// Writes the whole data folder to IndexedDB in one transaction: every file and folder put,
// every stored path no longer in the folder deleted. The folder is a save file and a few
// preference files, so this is one quick transaction, not a comparison of two trees.
// The transaction is made and committed at once, inside the write that asked for it (a
// Collect's frame), not after the frame: a browser killed a moment later keeps it. Each
// file's write is whole when it asks, so every transaction holds a state the game left;
// IndexedDB runs them in the order they were made.
// Every way a write can fail (quota, abort, the database closed under the page when the
// site's data is cleared) ends the flush with the error: it is logged once, shown to the
// player, and tried again later, and the next success says so and clears the notice.
// A tab that no longer holds the game (another tab took it) never writes.
EM_JS(void, bistrova_storage_flush, (), {
  const page = Module.bistrovaPage;
  const dir = Module.bistrovaDataDir;
  if (!dir) return;
  // db: the open database, or null until it is (again); stored: the paths IndexedDB holds
  // after the transactions made so far, or null when not known (then they are read first).
  const s = Module.bistrovaStorage || (Module.bistrovaStorage = {
    db : null, opening : false, stored : null, last : Promise.resolve(), failures : 0, retry : 0,
    deniedLogged : false, idle : function() { return s.last; }
  });
  if (page) page.storage = s;
  const forget = function(db) {
    try { db.close(); } catch (e) {}
    if (IDBFS.dbs[dir] === db) delete IDBFS.dbs[dir];
    if (s.db === db) s.db = null;
    s.stored = null;
  };
  // The first failure of a run of them is logged and shown; each is tried again later, longer
  // apart, and the next good write says so and clears the notice.
  const failed = function(line) {
    if (!s.failures++) {
      console.error(line);
      if (page) page.notice('storage', 'web_storage_failed', {kind : 'small'});
    }
    clearTimeout(s.retry);
    s.retry = setTimeout(function() { Module['_bistrova_storage_retry'](); }, Math.min(30000, 1000 << Math.min(5, s.failures - 1)));
  };
  const mayWrite = function() {
    if (!page || !page.tab || page.tab.mayWrite()) return true;
    if (!s.deniedLogged) console.log('storage: another tab holds the game; this tab no longer writes');
    s.deniedLogged = true;
    return false;
  };
  const openDb = function() {
    return new Promise(function(resolve, reject) {
      IDBFS.getDB(dir, function(err, db) {
        if (err) return reject(err);
        // Closed by the browser (the site's data cleared under the page): the stored copy may
        // be gone, so it is written again at once, on a database opened anew.
        db.onclose = function() {
          forget(db);
          failed('storage: IndexedDB was closed under the page (its data may have been cleared); writing the save again');
        };
        // Another page's upgrade: the next write opens it again.
        db.onversionchange = function() { forget(db); };
        resolve(db);
      });
    });
  };
  // Makes the transaction now; the promise settles when it has committed or failed.
  const write = function(db) {
    let set = null;
    IDBFS.getLocalSet(FS.lookupPath(dir).node.mount, function(err, local) { if (err) throw err; set = local; });
    const tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    const done = new Promise(function(resolve, reject) {
      let failure = null;
      tx.oncomplete = function() { failure ? reject(failure) : resolve(); };
      tx.onabort = function() { reject(failure || tx.error || new Error('the transaction was aborted')); };
      tx.onerror = function(e) { failure = failure || (e.target && e.target.error) || tx.error; e.preventDefault(); };
    });
    const store = tx.objectStore(IDBFS.DB_STORE_NAME);
    const paths = Object.keys(set.entries).sort();
    for (const p of paths) {
      const stat = FS.stat(p);
      const entry = {timestamp : stat.mtime, mode : stat.mode};
      if (FS.isFile(stat.mode)) entry.contents = MEMFS.getFileDataAsTypedArray(FS.lookupPath(p).node);
      store.put(entry, p);
    }
    const ours = function(k) { return !(k in set.entries) && (k === dir || String(k).startsWith(dir + '/')); };
    if (s.stored) {
      for (const k of s.stored) if (ours(k)) store.delete(k);
      if (tx.commit) tx.commit();  // nothing more to ask: commit without waiting for the page
    } else {
      const keys = store.getAllKeys();
      keys.onsuccess = function() { for (const k of keys.result) if (ours(k)) store.delete(k); };
    }
    s.stored = paths;
    return done;
  };
  const settle = function(asked, done) {
    return done.then(function() {
      if (s.failures) {
        console.log('storage: saved again after ' + s.failures + ' failed write(s)');
        if (page) page.hideNotice('storage');
      }
      s.failures = 0;
      Module['_bistrova_storage_written'](performance.now() - asked);
    }).catch(function(err) {
      if (s.db) forget(s.db);
      failed('storage: the save could not be written to IndexedDB (' + (err && err.name || "") + ': ' +
             (err && err.message || err) + '); trying again');
    });
  };
  if (!mayWrite()) return;
  const asked = performance.now();
  if (s.db) {
    let done;
    try { done = write(s.db); } catch (e) { done = Promise.reject(e); }
    s.last = settle(asked, done);
    return;
  }
  // The database opens first (at start, or again after a failure); one write then takes the
  // newest files for every flush asked for meanwhile.
  if (s.opening) return;
  s.opening = true;
  s.last = settle(asked, openDb().then(function(db) {
    s.opening = false;
    s.db = db;
    return mayWrite() ? write(db) : undefined;
  }, function(err) {
    s.opening = false;
    throw err;
  }));
});
// clang-format on

}  // namespace

void MountPersistent(const std::filesystem::path& dir, std::function<void()> ready) {
  // Stored before the mount starts, because the read's completion looks for it here.
  Ready() = std::move(ready);
  // Every saved file goes to IndexedDB at once (a Collect's coins are kept within a
  // transaction's time of it).
  files::SetWrittenListener([](const std::filesystem::path&) { FlushPersistent(); });
  bistrova_storage_mount(dir.c_str());
}

// Returns before the data is stored; from another thread even the start of the write is only
// queued.
void FlushPersistent() {
  // The file system and IndexedDB live on the page's thread.
  if (emscripten_is_main_runtime_thread())
    bistrova_storage_flush();
  else
    emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_V, &bistrova_storage_flush);
}

}  // namespace bistrova::web

extern "C" EMSCRIPTEN_KEEPALIVE void bistrova_storage_ready(int ok) {
  using namespace bistrova;
  Log::Info(ok ? "storage: the data folder is restored from IndexedDB"
               : "storage: IndexedDB unavailable; this visit's progress lives only until the page closes");
  // Moved into a local first, so the callback stays alive while it runs whatever happens to the
  // stored one.
  if (auto ready = std::move(web::Ready())) ready();
}

extern "C" EMSCRIPTEN_KEEPALIVE void bistrova_storage_retry() { bistrova::web::FlushPersistent(); }

// How soon a save is safe from a killed browser: from the write that asked for the flush to
// the IndexedDB transaction's commit.
extern "C" EMSCRIPTEN_KEEPALIVE void bistrova_storage_written(double msAfterSave) {
  char line[80];
  std::snprintf(line, sizeof line, "storage: in IndexedDB %.1f ms after the save", msAfterSave);
  bistrova::Log::Info(line);
}
