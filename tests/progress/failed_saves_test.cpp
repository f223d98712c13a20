// The data folder stops taking writes in the middle of an autoplayed run (read-only, or
// full) and later takes them again: no coin earned in between may be lost.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/runner/autoplay.h"
#include "support/boot_support.h"
#include "platform/files.h"
#include "platform/player_prefs.h"
#include "support/save_test_support.h"

namespace bistrova::testing_support {
namespace {

// A 64 KiB filesystem of our own for the data folder, in a mount namespace of this
// process so nothing outside sees it. Needs the right to mount; without it, the folder is
// an ordinary one and the test falls back as each case says.
class SmallDisk {
 public:
  explicit SmallDisk(fs::path at) : at_(std::move(at)) {
    fs::create_directories(at_);
    if (::unshare(CLONE_NEWNS) != 0) {
      why_ = std::string("unshare: ") + std::strerror(errno);
      return;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("bistrova-test", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
      why_ = std::string("mount: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

  void SetReadOnly(bool on) {
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (on ? MS_RDONLY : 0);
    ASSERT_EQ(::mount(nullptr, at_.c_str(), nullptr, flags, "size=64k"), 0) << std::strerror(errno);
  }
  // Writes one file until the disk says it is full.
  void Fill() {
    std::ofstream out(Filler(), std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 64 && out; ++i)
      out.write(block.data(), static_cast<std::streamsize>(block.size())), out.flush();
  }
  void Drain() { fs::remove(Filler()); }

 private:
  fs::path Filler() const { return at_ / "filler"; }
  fs::path at_;
  bool mounted_ = false;
  std::string why_;
};

enum class Mishap { ReadOnly, Full };

struct MishapCase {
  const char* name;
  Mishap mishap;
};

class FailedSaves : public BootTest, public ::testing::WithParamInterface<MishapCase> {};

TEST_P(FailedSaves, CostNoCoinEarnedWhileTheyFailed) {
  const MishapCase& c = GetParam();
  SmallDisk disk(data());
  // How the folder is broken and mended when this process may not mount: a read-only
  // folder by its mode (root writes anyway, so then the file layer's fault hook stands in),
  // a full one by the fault hook.
  const bool byMode = !disk.mounted() && c.mishap == Mishap::ReadOnly && ::geteuid() != 0;
  if (!disk.mounted())
    std::printf("[ note     ] no private disk (%s); using %s\n", disk.why().c_str(),
                byMode ? "the folder's mode" : "the write fault hook");
  auto breakFolder = [&] {
    if (disk.mounted()) {
      if (c.mishap == Mishap::ReadOnly)
        disk.SetReadOnly(true);
      else
        disk.Fill();
    } else if (byMode) {
      fs::permissions(data() / "game_SaveData", fs::perms::owner_read | fs::perms::owner_exec);
      fs::permissions(data(), fs::perms::owner_read | fs::perms::owner_exec);
    } else {
      files::SetWriteFaultForTesting([](const fs::path&) { return false; });
    }
  };
  auto mendFolder = [&] {
    if (disk.mounted()) {
      if (c.mishap == Mishap::ReadOnly)
        disk.SetReadOnly(false);
      else
        disk.Drain();
    } else if (byMode) {
      fs::permissions(data(), fs::perms::owner_all);
      fs::permissions(data() / "game_SaveData", fs::perms::owner_all);
    } else {
      files::SetWriteFaultForTesting(nullptr);
    }
  };

  GameData start = FirstRunRecord();
  start.orderCount = 1;
  start.coinNum = 500;
  WriteSave(start);
  SessionOptions options = Options();
  options.seed = 3;
  Boot(options, [](Engine&) { PlayerPrefs::SetInt("newIn", 1); });

  constexpr int kOrders = 12;
  constexpr int kBreakAfter = 3;
  constexpr int kMendAfter = 9;
  int reported = 0;
  bool broken = false;
  AutoplayOptions bot;
  bot.orders = kOrders;
  bot.seed = 5;
  bot.report = [&](const std::string&) { ++reported; };
  Autoplay player(bot);
  LogCapture log;
  while (!player.done() && !player.stuck() && engine().time() < 900) {
    if (reported == kBreakAfter && !broken) {
      breakFolder();
      broken = true;
    }
    if (reported == kMendAfter && broken) {
      mendFolder();
      broken = false;
    }
    player.Tick(engine());
    session().Step();
  }
  if (broken) mendFolder();
  ASSERT_TRUE(player.done()) << "the bot did not finish: " << player.stuckStep();
  session().Quit();

  int paid = 0;
  for (const AutoplayOrder& o : player.orders()) paid += o.paid;
  EXPECT_GT(log.Count("存档失败"), 0) << "the mishap never made a save fail";
  const std::optional<GameData> saved = ReadSave();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->coinNum, start.coinNum + paid) << "paid " << paid << " in " << kOrders << " orders";
  EXPECT_EQ(director().gameData->coinNum, start.coinNum + paid);
  EXPECT_EQ(player.orders().back().coinNum, start.coinNum + paid);
  EXPECT_EQ(saved->orderCount, (start.orderCount + kOrders - 1) % 4 + 1);
  EXPECT_EQ(engine().callbackErrors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Folder, FailedSaves,
                         ::testing::Values(MishapCase{"ReadOnly", Mishap::ReadOnly}, MishapCase{"Full", Mishap::Full}),
                         CaseName{});

}  // namespace
}  // namespace bistrova::testing_support
