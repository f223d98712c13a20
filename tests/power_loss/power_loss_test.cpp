// Power loss, simulated. A kill leaves the kernel's page cache intact; a power cut does not:
// only what fsync made durable survives, and a rename, create or unlink only once its folder
// is synced (an unsynced one may also survive, in order). This binary interposes the file
// calls the save path makes, records a run of saves, builds every state a cut could leave,
// and starts the reading half of the game on each: it must come back with the newest save
// or the one in flight, never an older one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/base_utils.h"
#include "core/save_format.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "support/save_test_support.h"
#include "support/scratch_dir.h"

namespace fs = std::filesystem;

namespace recorder {

struct Op {
  enum Kind { Create, Write, Fsync, Rename, Unlink, SyncFolder } kind;
  std::string a, b;  // paths (Create, Rename, Unlink: names; SyncFolder: the folder)
  int inode = -1;    // Create, Write, Fsync
  std::string bytes;
};

bool recording = false;
bool dropFolderSync = false;  // as if the code made no folder fsync
std::string root;
std::map<int, int> fileFds;            // fd -> inode
std::map<int, std::string> folderFds;  // fd -> folder
std::map<std::string, int> names;      // the live names, to know the inode a rename moves
int nextInode = 0;
std::vector<Op> ops;

bool Under(const char* path) { return recording && std::string(path).rfind(root, 0) == 0; }

}  // namespace recorder

// The interposed calls: the test binary's own definitions win over the C library's for every
// call the game's code makes. They forward through the raw system calls.
extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & O_CREAT) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  const int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
  if (fd >= 0 && recorder::Under(path)) {
    using namespace recorder;
    if (flags & O_DIRECTORY) {
      folderFds[fd] = path;
    } else if (flags & O_CREAT) {
      const int inode = names.count(path) ? names[path] : nextInode++;
      if (!names.count(path)) ops.push_back({Op::Create, path, "", inode, ""});
      names[path] = inode;
      fileFds[fd] = inode;
    }
  }
  return fd;
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & O_CREAT) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  return open(path, flags, mode);
}

ssize_t write(int fd, const void* buf, size_t n) {
  const ssize_t done = ::syscall(SYS_write, fd, buf, n);
  if (done > 0 && recorder::recording && recorder::fileFds.count(fd))
    recorder::ops.push_back({recorder::Op::Write, "", "", recorder::fileFds[fd],
                             std::string(static_cast<const char*>(buf), static_cast<size_t>(done))});
  return done;
}

int fsync(int fd) {
  const int rc = static_cast<int>(::syscall(SYS_fsync, fd));
  if (rc == 0 && recorder::recording) {
    using namespace recorder;
    if (fileFds.count(fd)) ops.push_back({Op::Fsync, "", "", fileFds[fd], ""});
    if (folderFds.count(fd) && !dropFolderSync) ops.push_back({Op::SyncFolder, folderFds[fd], "", -1, ""});
  }
  return rc;
}

int close(int fd) {
  recorder::fileFds.erase(fd);
  recorder::folderFds.erase(fd);
  return static_cast<int>(::syscall(SYS_close, fd));
}

int rename(const char* from, const char* to) {
  const int rc = static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
  if (rc == 0 && recorder::Under(to)) {
    using namespace recorder;
    ops.push_back({Op::Rename, from, to, -1, ""});
    names[to] = names[from];
    names.erase(from);
  }
  return rc;
}

int unlink(const char* path) {
  const int rc = static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
  if (rc == 0 && recorder::Under(path)) {
    recorder::ops.push_back({recorder::Op::Unlink, path, "", -1, ""});
    recorder::names.erase(path);
  }
  return rc;
}

}  // extern "C"

namespace bistrova {
namespace {

using recorder::Op;

std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

// The files a cut after ops[0, cut) leaves, the first `survive` unsynced namespace changes
// surviving as well: name -> bytes.
std::map<std::string, std::string> StateAfter(const std::vector<Op>& ops, size_t cut, size_t survive,
                                              size_t* unsyncedCount) {
  std::map<std::string, int> live, durable;
  std::map<int, std::string> bytes, synced;
  std::vector<Op> unsynced;
  auto apply = [](std::map<std::string, int>& at, const Op& op) {
    if (op.kind == Op::Create) at[op.a] = op.inode;
    if (op.kind == Op::Rename && at.count(op.a)) {
      at[op.b] = at[op.a];
      at.erase(op.a);
    }
    if (op.kind == Op::Unlink) at.erase(op.a);
  };
  for (size_t i = 0; i < cut; ++i) {
    const Op& op = ops[i];
    switch (op.kind) {
      case Op::Write:
        bytes[op.inode] += op.bytes;
        break;
      case Op::Fsync:
        synced[op.inode] = bytes[op.inode];
        break;
      case Op::SyncFolder: {
        std::vector<Op> still;
        for (const Op& u : unsynced) {
          if (FolderOf(u.kind == Op::Rename ? u.b : u.a) == op.a)
            apply(durable, u);
          else
            still.push_back(u);
        }
        unsynced = std::move(still);
        break;
      }
      default:
        apply(live, op);
        unsynced.push_back(op);
    }
  }
  *unsyncedCount = unsynced.size();
  for (size_t i = 0; i < survive && i < unsynced.size(); ++i) apply(durable, unsynced[i]);
  std::map<std::string, std::string> files;
  // Data never synced is gone: the file is there, empty.
  for (const auto& [name, inode] : durable) files[name] = synced.count(inode) ? synced[inode] : "";
  return files;
}

struct Outcome {
  int coins = -1;             // -1: no save read
  int round = -1;             // -1: no preference read
  bool emptyInPlace = false;  // a save, preference or sidecar file is there without its bytes
};

// The game's start on a state: the save as the boot scene reads it, the preference store.
Outcome StartOn(const fs::path& data, const std::string& root, const std::map<std::string, std::string>& files) {
  fs::remove_all(data);
  fs::create_directories(data / "game_SaveData");
  Outcome out;
  for (const auto& [name, content] : files) {
    testing_support::Spit(data / name.substr(root.size() + 1), content);
    if (content.empty() && name.find(".tmp-") == std::string::npos) out.emptyInPlace = true;
  }
  Application::SetPersistentDataPath(data);
  if (const std::optional<std::string> bytes = BaseUtils::ReadSaveBytes()) {
    GameData record;
    if (save_format::Read(*bytes, record).ok) out.coins = record.coinNum;
  }
  if (const auto values = Prefs::ReadStore(data / "prefs.json"); values && values->count("round"))
    out.round = std::get<int>(values->at("round"));
  return out;
}

const char* KindName(Op::Kind k) {
  switch (k) {
    case Op::Create:
      return "create";
    case Op::Write:
      return "write";
    case Op::Fsync:
      return "fsync";
    case Op::Rename:
      return "rename";
    case Op::Unlink:
      return "unlink";
    case Op::SyncFolder:
      return "folder fsync";
  }
  return "?";
}

struct CutRun {
  int states = 0;
  int emptyInPlace = 0;                 // states with a file renamed into place before its bytes were synced
  std::vector<std::string> bad;         // states that came back with too old a save
  std::map<std::string, int> outcomes;  // "newest" / "in flight" / ... -> count
};

// Records saves 1..4 (the save file, then the preference "round"), then tries every state.
CutRun PowerCuts(bool dropFolderSync) {
  Log::SetStderr(false);
  testing_support::ScratchDir scratch("bistrova-power");
  const fs::path live = scratch.path() / "live";
  const fs::path replay = scratch.path() / "replay";
  fs::create_directories(live / "game_SaveData");
  Application::SetPersistentDataPath(live);

  recorder::root = live.string();
  recorder::ops.clear();
  recorder::names.clear();
  recorder::dropFolderSync = dropFolderSync;
  std::vector<size_t> savedAt, prefAt;  // ops recorded when each save / preference write returned
  recorder::recording = true;
  {
    Prefs prefs(live / "prefs.json");
    GameData record = GameData::Packaged();
    for (int n = 1; n <= 4; ++n) {
      record.coinNum = n;
      BaseUtils::SaveGameData(record);
      savedAt.push_back(recorder::ops.size());
      prefs.SetInt("round", n);
      prefAt.push_back(recorder::ops.size());
    }
  }
  recorder::recording = false;
  const std::vector<Op> ops = recorder::ops;

  CutRun run;
  const bool verbose = std::getenv("BISTROVA_POWER_LOSS_VERBOSE") != nullptr;
  for (size_t cut = 0; cut <= ops.size(); ++cut) {
    size_t unsynced = 0;
    StateAfter(ops, cut, 0, &unsynced);
    for (size_t survive = 0; survive <= unsynced; ++survive) {
      const auto files = StateAfter(ops, cut, survive, &unsynced);
      const Outcome got = StartOn(replay, live.string(), files);
      ++run.states;
      run.emptyInPlace += got.emptyInPlace;
      // Saves that had returned by the cut are promised; the next one may or may not be there.
      int saves = 0, prefsSet = 0;
      for (size_t at : savedAt) saves += at <= cut;
      for (size_t at : prefAt) prefsSet += at <= cut;
      const int coins = std::max(got.coins, 0), round = std::max(got.round, 0);
      const bool ok = (coins == saves || coins == saves + 1) && (round == prefsSet || round == prefsSet + 1);
      const std::string where =
          "cut after op " + std::to_string(cut) + " (" +
          (cut ? KindName(ops[cut - 1].kind) + std::string(" ") +
                     fs::path(ops[cut - 1].b.empty() ? ops[cut - 1].a : ops[cut - 1].b).filename().string()
               : std::string("start")) +
          "), " + std::to_string(survive) + " of " + std::to_string(unsynced) + " unsynced changes kept: save " +
          std::to_string(coins) + " of " + std::to_string(saves) + " returned, preference " + std::to_string(round) +
          " of " + std::to_string(prefsSet);
      if (verbose) std::printf("%s%s\n", ok ? "" : "BAD ", where.c_str());
      if (!ok) run.bad.push_back(where);
      ++run.outcomes[coins == saves       ? "the newest returned save"
                     : coins == saves + 1 ? "the save in flight"
                                          : "an older save"];
    }
  }
  Log::SetStderr(true);
  return run;
}

void Print(const char* title, const CutRun& run) {
  std::printf("%s: %d states;", title, run.states);
  for (const auto& [what, n] : run.outcomes) std::printf(" %s %d,", what.c_str(), n);
  std::printf(" %d with a file in place without its bytes, %zu lost a returned save or preference\n", run.emptyInPlace,
              run.bad.size());
}

TEST(PowerLoss, EveryStateACutCanLeaveComesBackWithTheNewestSaveOrTheOneInFlight) {
  const CutRun run = PowerCuts(false);
  Print("power cuts", run);
  EXPECT_GT(run.states, 100);
  // A save renames its files into place before it syncs them: the states where one is
  // there without its bytes are among those checked.
  EXPECT_GT(run.emptyInPlace, 0);
  EXPECT_TRUE(run.bad.empty()) << run.bad.size() << " states, the first: " << run.bad.front();
}

// The same check on the same run with the folder fsyncs left out must fail: it is what makes
// the renames durable, and a check that did not notice would check nothing.
TEST(PowerLoss, WithoutTheFolderFsyncTheSameCheckFindsLostSaves) {
  const CutRun run = PowerCuts(true);
  Print("power cuts without the folder fsync", run);
  EXPECT_FALSE(run.bad.empty());
}

}  // namespace
}  // namespace bistrova
