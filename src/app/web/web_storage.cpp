#include "app/web/web_storage.h"

#include <emscripten.h>
#include <emscripten/threading.h>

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
// Every way a write can fail (quota, abort, the database closed under the page when the
// site's data is cleared) ends the flush with the error: it is logged once, shown to the
// player, and tried again later, and the next success says so and clears the notice.
// A tab that no longer holds the game (another tab took it) never writes.
EM_JS(void, bistrova_storage_flush, (), {
  const page = Module.bistrovaPage;
  const dir = Module.bistrovaDataDir;
  if (!dir) return;
  const s = Module.bistrovaStorage || (Module.bistrovaStorage = {
    chain : Promise.resolve(), queued : false, failures : 0, retry : 0, deniedLogged : false,
    idle : function() { return s.chain; }
  });
  if (page) page.storage = s;
  if (s.queued) return;  // a flush not yet begun writes the newest files anyway
  const openDb = function() {
    return new Promise(function(resolve, reject) {
      IDBFS.getDB(dir, function(err, db) {
        if (err) return reject(err);
        // Cleared site data or another page's upgrade close it: the next write opens it again.
        db.onclose = db.onversionchange = function() {
          try { db.close(); } catch (e) {}
          if (IDBFS.dbs[dir] === db) delete IDBFS.dbs[dir];
        };
        resolve(db);
      });
    });
  };
  const local = function() {
    return new Promise(function(resolve, reject) {
      IDBFS.getLocalSet(FS.lookupPath(dir).node.mount, function(err, set) { err ? reject(err) : resolve(set); });
    });
  };
  const write = function(db, set) {
    return new Promise(function(resolve, reject) {
      const tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      const store = tx.objectStore(IDBFS.DB_STORE_NAME);
      let failed = null;
      tx.oncomplete = function() { failed ? reject(failed) : resolve(); };
      tx.onabort = function() { reject(failed || tx.error || new Error('the transaction was aborted')); };
      tx.onerror = function(e) { failed = failed || (e.target && e.target.error) || tx.error; e.preventDefault(); };
      const paths = Object.keys(set.entries).sort();
      for (const p of paths) {
        const stat = FS.stat(p);
        const entry = {timestamp : stat.mtime, mode : stat.mode};
        if (FS.isFile(stat.mode)) entry.contents = MEMFS.getFileDataAsTypedArray(FS.lookupPath(p).node);
        store.put(entry, p);
      }
      const keys = store.getAllKeys();
      keys.onsuccess = function() {
        for (const k of keys.result)
          if (!(k in set.entries) && (k === dir || String(k).startsWith(dir + '/'))) store.delete(k);
      };
    });
  };
  const once = function() {
    s.queued = false;
    if (page && page.tab && !page.tab.mayWrite()) {
      if (!s.deniedLogged) console.log('storage: another tab holds the game; this tab no longer writes');
      s.deniedLogged = true;
      return Promise.resolve();
    }
    const started = performance.now();
    return Promise.all([openDb(), local()]).then(function(r) { return write(r[0], r[1]); }).then(function() {
      if (s.failures) {
        console.log('storage: saved again after ' + s.failures + ' failed write(s)');
        if (page) page.hideNotice('storage');
      }
      s.failures = 0;
      s.lastMs = performance.now() - started;
    }).catch(function(err) {
      try { if (IDBFS.dbs[dir]) IDBFS.dbs[dir].close(); } catch (e) {}
      delete IDBFS.dbs[dir];
      if (!s.failures++) {
        console.error('storage: the save could not be written to IndexedDB (' + (err && err.name || "") + ': ' +
                      (err && err.message || err) + '); trying again');
        if (page) page.notice('storage', 'web_storage_failed', {kind : 'small'});
      }
      clearTimeout(s.retry);
      s.retry = setTimeout(function() { Module['_bistrova_storage_retry'](); }, Math.min(30000, 1000 << Math.min(5, s.failures - 1)));
    });
  };
  s.queued = true;
  s.chain = s.chain.then(once, once);
});
// clang-format on

}  // namespace

void MountPersistent(const std::filesystem::path& dir, std::function<void()> ready) {
  Ready() = std::move(ready);
  // Every saved file goes to IndexedDB at once (a Collect's coins are kept within a
  // transaction's time of it).
  files::SetWrittenListener([](const std::filesystem::path&) { FlushPersistent(); });
  bistrova_storage_mount(dir.c_str());
}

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
  if (auto ready = std::move(web::Ready())) ready();
}

extern "C" EMSCRIPTEN_KEEPALIVE void bistrova_storage_retry() { bistrova::web::FlushPersistent(); }
