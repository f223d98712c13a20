/*
 * Keeps the data folder in step with IndexedDB through Emscripten's IDBFS: one read at mount, then
 * a write each time the files layer reports a written file. Both transfers are asynchronous, so
 * the mount's result comes back through bistrova_storage_ready, which runs the callback stored by
 * MountPersistent.
 */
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
EM_JS(void, bistrova_storage_mount, (const char* dir), {
  const path = UTF8ToString(dir);
  FS.mkdirTree(path);
  Module.bistrovaDataDir = path;
  FS.mount(IDBFS, {}, path);
  FS.syncfs(
      true, function(err) {
        if (err) console.error('storage: the saved game could not be read from IndexedDB: ' + err);
        Module['_bistrova_storage_ready'](err ? 0 : 1);
      });
});
// clang-format on

// JavaScript inside: not for clang-format.
// clang-format off
EM_JS(void, bistrova_storage_flush, (), {
  const s = Module.bistrovaStorage || (Module.bistrovaStorage = {running : false, again : false});
  if (s.running) {
    // Only noted here: three requests during one running write lead to a single further write
    // after it.
    s.again = true;
    return;
  }
  const run = function() {
    s.running = true;
    // Cleared before the write begins, so a request that arrives during it is still seen in the
    // callback.
    s.again = false;
    FS.syncfs(
        false, function(err) {
          s.running = false;
          if (err) console.error('storage: the save could not be written to IndexedDB: ' + err);
          if (s.again) run();
        });
  };
  run();
});
// clang-format on

}  // namespace

void MountPersistent(const std::filesystem::path& dir, std::function<void()> ready) {
  // Stored before the mount starts, because the read's completion looks for it here.
  Ready() = std::move(ready);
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
