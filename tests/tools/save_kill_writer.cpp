// Saves the record and a preference in a tight loop so a test can kill it at random moments.
// Usage: save_kill_writer DATA_DIR [ROUNDS]
// Starts after the number found in the save file; prints "start S", then i once the save
// (coinNum = i, lastTime = "t<i>") and the pref "round" = i have both been written.
// With ROUNDS it stops after that many; 0 just loads (clearing stale temporaries) and exits.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base_utils.h"
#include "core/game_data.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {

// One write(2) per line: a kill either lets the whole line through or none of it.
void Say(const std::string& line) {
  const std::string text = line + "\n";
  if (::write(STDOUT_FILENO, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace bistrova;
  if (argc < 2) {
    std::fprintf(stderr, "usage: save_kill_writer DATA_DIR [ROUNDS]\n");
    return 2;
  }
  const std::filesystem::path data = argv[1];
  const long rounds = argc > 2 ? std::strtol(argv[2], nullptr, 10) : -1;
  Log::SetStderr(false);
  Application::SetPersistentDataPath(data);
  Prefs prefs(data / "prefs.json");
  GameData record = GameData::Packaged();
  BaseUtils::LoadGameData(record);

  const int start = record.coinNum + 1;
  Say("start " + std::to_string(start));
  for (long n = 0; rounds < 0 || n < rounds; ++n) {
    const int i = start + static_cast<int>(n);
    record.coinNum = i;
    record.lastTime = std::string("t").append(std::to_string(i));
    BaseUtils::SaveGameData(record);
    prefs.SetInt("round", i);
    Say(std::to_string(i));
  }
  return 0;
}
