/*
 * Runs a visit plain, recorded or replayed, and moves the player's progress in and out of the
 * browser as a file. The order is TakeReplayOptions, PrepareRun, RunSession, AttachRun, then
 * StepRun for the frames and FinishRun at the end; they share the single Run behind R(). File
 * contents cross between C++ and JavaScript through paths under /tmp, while short answers cross as
 * C strings or numbers. An import has two steps: a check that leaves the parsed contents in Run,
 * then a replacement that uses them up.
 */
#include "app/web/web_replay.h"

#include <emscripten.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/runner/headless.h"
#include "app/runner/progress_file.h"
#include "app/runner/progress_file_port.h"
#include "app/runner/replay/player.h"
#include "app/runner/replay/recorder.h"
#include "app/web/web_storage.h"
#include "platform/files.h"
#include "hud/progress_panel.h"
#include "hud/progress_port.h"
#include "platform/log.h"

extern "C" void bistrova_page_gone();  // web_app.cpp: the quit step, then the page stops

namespace bistrova::web {
namespace {

// A replay plays on a folder of its own in memory: the visitor's progress is not touched.
const std::filesystem::path kReplayDir = "/replay-data";
// The JavaScript below spells out this path and the next one again, so a change here must be made
// there too.
const std::filesystem::path kExportFile = "/tmp/bistrova-progress";
const std::filesystem::path kImportFile = "/tmp/bistrova-import";
// Frames 60, 120, 180 and so on flush, which is once a second at 60 frames a second.
constexpr int kFlushEveryFrames = 60;
// The time in milliseconds that a ?fast replay may fill before StepRun gives the page its turn.
constexpr double kFastMsPerFrame = 12;

// The state of this visit, shared by the game's side and the functions the page calls. A fetched
// replay waits in replay until RunSession moves it into player. importing is filled only by a
// check that passed, and a new check, Forget or an import empties it.
struct Run {
  bool record = false;
  std::string replayUrl;
  std::filesystem::path dataDir;
  std::function<void(bool)> start;
  std::optional<replay::Replay> replay;
  std::unique_ptr<replay::Player> player;
  std::unique_ptr<replay::Recorder> recorder;
  std::optional<progress_file::Contents> importing;
  // Owns the characters behind the returned C strings. The next exported call that sets it
  // invalidates the earlier pointer, so the page copies the text with UTF8ToString at once.
  std::string answer;  // the last text handed to the page
  long frames = 0;
  int picked = -1;    // the picker's answer: -1 open, 0 no file, 1 a file, 2 unreadable
  bool fast = false;  // the replay plays as fast as the page allows
};
Run& R() {
  static Run run;
  return run;
}

// Depends on dataDir, so it names the right place only after PrepareRun has run.
std::filesystem::path RecordFile() { return R().dataDir / "replays" / "last.bsr"; }

// JavaScript inside: not for clang-format.
// clang-format off
EM_JS(void, bistrova_replay_fetch, (const char* url), {
  const u = UTF8ToString(url);
  fetch(u).then(function(r) {
    // fetch does not reject on a status such as 404, so the throw is what sends it to the catch
    // below.
    if (!r.ok) throw new Error('HTTP ' + r.status);
    return r.arrayBuffer();
  }).then(function(buffer) {
    FS.writeFile('/tmp/bistrova-replay.bsr', new Uint8Array(buffer));
    Module['_bistrova_replay_fetched'](1);
  }).catch(function(e) {
    console.error('replay: ' + u + ' could not be fetched: ' + e);
    Module['_bistrova_replay_fetched'](0);
  });
});
// Defines the page's functions on Module. PrepareRun calls it before anything else can need them,
// since the small wrappers further down only forward to these.
EM_JS(void, bistrova_page_helpers, (), {
  Module.bistrovaDownload = function(name, bytes) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], {type : 'application/octet-stream'}));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    // The browser may still be reading the blob after click() returns, so its URL is kept for ten
    // seconds before it is released.
    setTimeout(function() { URL.revokeObjectURL(a.href); }, 10000);
  };
  // "Save a replay": the recording of this visit (?record), for a bug report.
  Module.bistrovaSaveReplay = function() {
    const path = UTF8ToString(Module['_bistrova_replay_path']());
    if (!path) {
      console.warn('replay: this visit is not recorded (open the page with ?record)');
      return null;
    }
    Module['_bistrova_replay_flush']();
    const bytes = FS.readFile(path);
    Module.bistrovaDownload('bistrova-replay.bsr', bytes);
    return bytes;
  };
  // The progress panel's Import: the page's file picker; the bytes go to the game, which
  // checks them and shows what they hold (no file chosen: picked with 0).
  Module.bistrovaPickProgress = function() {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.bistrova,.txt,application/octet-stream';
    input.style.display = 'none';
    let answered = false;
    // Both events and both ends of the file read lead here. The first call wins, so one picker
    // gives the game one answer.
    const answer = function(ok) {
      if (answered) return;
      answered = true;
      input.remove();
      Module['_bistrova_progress_picked'](ok);
    };
    input.addEventListener('change', function() {
      const file = input.files && input.files[0];
      if (!file) return answer(0);
      file.arrayBuffer().then(function(buffer) {
        FS.writeFile('/tmp/bistrova-import', new Uint8Array(buffer));
        answer(1);
      }).catch(function(e) {
        console.warn('import: the chosen file cannot be read: ' + e);
        answer(2);
      });
    });
    input.addEventListener('cancel', function() { answer(0); });
    document.body.appendChild(input);
    input.click();
  };
  // The panel's Replace, once the checked file is waiting: after this frame the game stops,
  // the progress is replaced and stored, and the page starts again on it.
  Module.bistrovaReplaceChecked = function() {
    // Replace() calls this from inside a C++ call. The zero timeout lets that call return before
    // the import stops the game.
    setTimeout(function() {
      const done = JSON.parse(UTF8ToString(Module['_bistrova_import_progress']()));
      if (!done.ok) console.error('import: ' + done.message);
      // Reloading waits for storage, because a page that leaves earlier could lose writes not yet
      // in IndexedDB. It reloads after a failed import too, as the game may already be stopped.
      Module.bistrovaStored().then(function() { location.reload(); });
    }, 0);
  };
  // Settles when every flush to IndexedDB asked for so far has run.
  Module.bistrovaStored = function() {
    const s = Module.bistrovaStorage;
    // Still a promise when there is no storage object to wait for, so callers can chain on it
    // either way.
    return s && s.idle ? s.idle() : Promise.resolve();
  };
  Module.bistrovaExportProgress = function() {
    const why = UTF8ToString(Module['_bistrova_export_progress']());
    if (why) {
      console.warn('export: ' + why);
      return null;
    }
    const bytes = FS.readFile('/tmp/bistrova-progress');
    Module.bistrovaDownload(UTF8ToString(Module['_bistrova_progress_name']()), bytes);
    return bytes;
  };
  // Checks the whole file, shows what it holds and asks (ask false: the caller has asked);
  // then the game stops, the progress is replaced, stored, and the page starts again on it.
  Module.bistrovaImportProgress = function(bytes, ask) {
    FS.writeFile('/tmp/bistrova-import', bytes);
    const seen = JSON.parse(UTF8ToString(Module['_bistrova_check_progress']()));
    if (!seen.ok) {
      if (ask !== false) alert(seen.message);
      return Promise.resolve(seen);
    }
    if (ask !== false && !confirm(seen.message)) return Promise.resolve({ok : false, message : 'not replaced'});
    const done = JSON.parse(UTF8ToString(Module['_bistrova_import_progress']()));
    if (!done.ok) return Promise.resolve(done);
    // Once IndexedDB holds the new files.
    return Module.bistrovaStored().then(function() {
      // With ask false there is no alert, no question and no reload here: the promise settles with
      // the result and the reload is left to the caller.
      if (ask !== false) location.reload();
      return done;
    });
  };
});
EM_JS(void, bistrova_download_file, (const char* name, const char* path), {
  Module.bistrovaDownload(UTF8ToString(name), FS.readFile(UTF8ToString(path)));
});
EM_JS(void, bistrova_pick_progress, (), { Module.bistrovaPickProgress(); });
EM_JS(void, bistrova_replace_checked, (), { Module.bistrovaReplaceChecked(); });
EM_JS(void, bistrova_save_replay, (), { Module.bistrovaSaveReplay(); });
// clang-format on

std::string Json(bool ok, const std::string& message, const progress_file::Summary* s = nullptr) {
  std::string text;
  // Puts a backslash before quotes and backslashes, so a message such as a"b is written as a\"b
  // and does not end the JSON string early.
  for (char c : message) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  std::string out = std::string("{\"ok\":") + (ok ? "true" : "false") + ",\"message\":\"" + text + "\"";
  if (s)
    out += ",\"day\":" + std::to_string(s->day) + ",\"coins\":" + std::to_string(s->coins) +
           ",\"buildLevel\":" + std::to_string(s->buildLevel);
  return out + "}";
}

// The progress panel in the browser: the file downloads, Import opens the page's picker,
// and Replace starts the page again on the new progress.
class BrowserProgress : public ProgressPort {
 public:
  bool namesFiles() const override { return false; }

  // The name passed in is ignored. The bytes go to kExportFile first, because the download helper
  // reads its data from a path.
  Answer Export(const std::string&) override {
    std::string why;
    const std::optional<std::string> bytes = progress_file::Export(R().dataDir, &why);
    if (!bytes) {
      Log::Warning("export: " + why);
      return No(Why::NothingToExport);
    }
    if (!files::WriteFileAtomic(kExportFile, *bytes)) return No(Why::WriteFailed);
    bistrova_download_file(ProgressName().c_str(), kExportFile.c_str());
    return {true, false, Why::None, {}, {}};
  }

  // Only opens the picker; the outcome comes later through Picked(). The earlier contents and
  // answer are cleared first, so neither can be taken for the new file's.
  Answer Check(const std::string&) override {
    R().importing.reset();
    R().picked = -1;
    bistrova_pick_progress();
    return {false, true, Why::None, {}, {}};
  }

  // Gives nothing while the picker is open, then hands over its answer once: picked returns to -1,
  // so the next call gives nothing again.
  std::optional<Answer> Picked() override {
    const int picked = R().picked;
    if (picked < 0) return std::nullopt;
    R().picked = -1;
    if (picked == 0) return Answer{false, true, Why::None, {}, {}};
    // The import file is read only for answer 1. After answer 2 it could still hold an earlier
    // choice, so bytes stays empty and the result is Unreadable.
    const std::optional<std::string> bytes = picked == 1 ? files::ReadFile(kImportFile) : std::nullopt;
    if (!bytes) return No(Why::Unreadable);
    progress_file::Checked c = progress_file::Check(*bytes);
    if (!c.contents) {
      Log::Warning("import: the progress file " + c.why + "; nothing changed");
      return No(progress_file::WhyOf(c.refusal));
    }
    // Copied before the contents are moved away, since the answer below still needs the numbers.
    const progress_file::Summary s = c.contents->summary;
    R().importing = std::move(c.contents);
    return Answer{true, false, Why::None, {}, {s.day, s.coins, s.buildLevel}};
  }

  // Returns before anything is replaced: the page does the work after this frame, through
  // bistrova_import_progress, and importing must stay filled until then.
  Answer Replace() override {
    if (!R().importing) return No(Why::Unavailable);
    bistrova_replace_checked();
    return {true, false, Why::None, {}, {}};
  }

  void Forget() override { R().importing.reset(); }
  bool restartsAfterReplace() const override { return true; }
  bool recording() const override { return R().recorder != nullptr; }

  Answer SaveReplay() override {
    if (!R().recorder) return No(Why::Unavailable);
    bistrova_save_replay();
    return {true, false, Why::None, {}, {}};
  }

  static std::string ProgressName() { return ProgressPanel::DefaultName() + std::string(progress_file::kExtension); }

 private:
  static Answer No(Why why) { return {false, false, why, {}, {}}; }
};

}  // namespace

bool TakeReplayOptions(std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--record") {
      // A following word that does not start with "--" counts as a value, so "--record yes" is
      // refused while "--record --seed 7" passes.
      if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
        Log::Error("bistrova: ?record takes no value: the visit is recorded into the browser's storage");
        return false;
      }
      R().record = true;
      // Stepping back makes the loop look at the argument that moved into this place. At index 0
      // the unsigned i wraps around and the loop's ++i brings it back to 0.
      args.erase(args.begin() + static_cast<long>(i--));
    } else if (args[i] == "--replay") {
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
        Log::Error("bistrova: ?replay needs the address of a replay file");
        return false;
      }
      R().replayUrl = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i + 2));
      --i;
    }
  }
  // Looked for after the loop, when the replay address is known, so --fast may stand before or
  // after --replay.
  if (auto fast = std::find(args.begin(), args.end(), "--fast"); fast != args.end()) {
    if (R().replayUrl.empty()) {
      Log::Error("bistrova: ?fast goes with ?replay");
      return false;
    }
    R().fast = true;
    args.erase(fast);
  }
  if (R().record && !R().replayUrl.empty()) {
    Log::Error("bistrova: ?record and ?replay go one at a time");
    return false;
  }
  return true;
}

// Without a replay, start runs before this returns. With one it is kept in Run, and
// bistrova_replay_fetched calls it once the fetch has ended.
void PrepareRun(const Options& options, std::function<void(bool)> start) {
  R().dataDir = files::ResolveDataDir(options.dataDir);
  bistrova_page_helpers();
  if (R().replayUrl.empty()) return start(true);
  R().start = std::move(start);
  bistrova_replay_fetch(R().replayUrl.c_str());
}

// Creates the player or the recorder, so it must run before AttachRun and StepRun, which look for
// them. A replay takes its session from the player and leaves the page's options aside.
SessionOptions RunSession(const Options& options) {
  Run& run = R();
  if (run.replay) {
    run.player = std::make_unique<replay::Player>(std::move(*run.replay));
    // A moved-from optional still counts as filled, so it is emptied by hand; otherwise a second
    // call would build a player from what is left.
    run.replay.reset();
    std::string error;
    if (!run.player->PrepareFolder(kReplayDir, &error)) Log::Error("replay: " + error);
    run.player->HookClock();
    return run.player->Session(kReplayDir);
  }
  SessionOptions s = SessionOptionsFrom(options);
  if (run.record) {
    files::EnsureDir(RecordFile().parent_path());
    std::string error;
    run.recorder = replay::Recorder::Open(RecordFile(), replay::Recorder::HeaderFor(s), true, &error);
    // The visit goes on without a recorder, and recording() then answers false.
    if (!run.recorder) Log::Error("replay: " + error);
  }
  return s;
}

void AttachRun(Engine& engine) {
  ProgressPort::Install(std::make_unique<BrowserProgress>());
  if (R().player) R().player->Attach(engine);
  if (R().recorder) R().recorder->Attach(engine);
}

// True only once RunSession has made the player, not while the replay is still being fetched.
bool Replaying() { return R().player != nullptr; }

// In a replay dt is not used, as the player supplies the frames. The result stays true even when
// the replay has ended, so the caller does not step the session a second time.
bool StepRun(GameSession& session, float dt) {
  Run& run = R();
  if (run.player) {
    // ?fast: as many recorded frames as fit in a few milliseconds of this page frame.
    const double until = emscripten_get_now() + (run.fast ? kFastMsPerFrame : 0);
    // The clock is read after a step, so at least one runs. Without ?fast exactly one does; with
    // it, steps of 5 ms end at 5, 10 and 15 ms, so three run before the 12 ms limit stops the
    // loop.
    do {
      if (!run.player->Step(session)) {
        session.Quit();
        break;
      }
    } while (run.fast && !session.engine().quitRequested() && emscripten_get_now() < until);
    return true;
  }
  if (!run.recorder) return false;
  // The session steps with the value the recorder returns, not with dt itself.
  session.Step(run.recorder->Frame(dt));
  // IndexedDB holds what the file holds, within a second.
  if (++run.frames % kFlushEveryFrames == 0) FlushPersistent();
  return true;
}

void FinishRun() {
  if (R().recorder) {
    // Finish comes before the flush, so what it writes is stored as well.
    R().recorder->Finish();
    FlushPersistent();
  }
}

}  // namespace bistrova::web

using bistrova::web::R;

extern "C" EMSCRIPTEN_KEEPALIVE void bistrova_replay_fetched(int ok) {
  using namespace bistrova;
  bool started = false;
  std::ifstream in("/tmp/bistrova-replay.bsr", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (ok) {
    replay::ReadResult read = replay::Parse(bytes);
    if (!read.replay) {
      Log::Error("replay: " + R().replayUrl + " " + read.error);
    } else {
      if (!read.notice.empty()) Log::Warning("replay: " + R().replayUrl + " " + read.notice);
      R().replay = std::move(read.replay);
      started = true;
    }
  }
  // start hears false both for a failed fetch and for bytes that do not parse, so the waiting side
  // gets an answer either way.
  if (auto start = std::move(R().start)) start(started);
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* bistrova_replay_path() {
  // An empty text means no recorder is running; the page's save function tests for that.
  R().answer = R().recorder ? bistrova::web::RecordFile().string() : "";
  return R().answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void bistrova_replay_flush() { bistrova::web::FlushPersistent(); }

extern "C" EMSCRIPTEN_KEEPALIVE const char* bistrova_export_progress() {
  using namespace bistrova;
  std::string why;
  const std::optional<std::string> bytes = progress_file::Export(R().dataDir, &why);
  if (bytes && !files::WriteFileAtomic(web::kExportFile, *bytes)) why = "the progress file could not be made";
  R().answer = bytes ? "" : why;
  return R().answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* bistrova_check_progress() {
  using namespace bistrova;
  std::string whyNot;
  const std::optional<std::string> bytes = files::ReadFile(web::kImportFile, &whyNot);
  // Emptied before the file is judged, so after a failed check there is nothing for
  // bistrova_import_progress to take.
  R().importing.reset();
  if (!bytes) {
    R().answer = web::Json(false, "The file cannot be read; nothing changed.");
    return R().answer.c_str();
  }
  progress_file::Checked c = progress_file::Check(*bytes);
  if (!c.contents) {
    Log::Warning("import: the progress file " + c.why + "; nothing changed");
    R().answer = web::Json(false, "This file " + c.why + "; nothing changed.");
    return R().answer.c_str();
  }
  const progress_file::Summary s = c.contents->summary;
  // Keeps the parsed contents, so the import uses exactly what was checked and does not read the
  // file again.
  R().importing = std::move(c.contents);
  R().answer = web::Json(true,
                         "This file holds day " + std::to_string(s.day) + ", " + std::to_string(s.coins) +
                             " coins, total build level " + std::to_string(s.buildLevel) +
                             ". Replace your progress with it? (Yours is kept as a backup.)",
                         &s);
  return R().answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* bistrova_import_progress() {
  using namespace bistrova;
  // Contents are good for one import: they are dropped below whether it succeeds or fails, and
  // another call without a new check ends here with the game still running.
  if (!R().importing) {
    R().answer = web::Json(false, "No checked file to import.");
    return R().answer.c_str();
  }
  // The game stops first, so its own quit-step save cannot land over the imported one.
  bistrova_page_gone();
  std::string why;
  const bool ok = progress_file::Import(R().dataDir, *R().importing, &why);
  web::FlushPersistent();
  // Copied before the reset on the next line destroys the contents it comes from.
  const progress_file::Summary s = R().importing->summary;
  R().importing.reset();
  R().answer = ok ? web::Json(true, "Imported.", &s) : web::Json(false, why);
  return R().answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void bistrova_progress_picked(int answer) { R().picked = answer; }

// The page function's download: named without the date, which would be a clock reading
// outside the game's frames.
extern "C" EMSCRIPTEN_KEEPALIVE const char* bistrova_progress_name() {
  R().answer = "bistrova-progress" + std::string(bistrova::progress_file::kExtension);
  return R().answer.c_str();
}
