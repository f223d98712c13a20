/*
 * Turns the program's arguments into options and checks that the data folder can be used. Parsing
 * goes through the arguments once, with small strict parsers for numbers and sizes, and then
 * checks which options go together, so the order of the flags does not matter. The first problem
 * ends the parsing with a message in the result. The folder checks are separate: one makes sure
 * that the folder exists, creating it if need be, and the other tries a real write in it. Both
 * report a problem as an exit code with a sentence for the user.
 */
#include "app/runner/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace bistrova {

namespace {
// Strict: digits only, no sign, no spaces, no base prefix.
bool ParseU64(const std::string& s, uint64_t& out) {
  // from_chars stops at the first character it can't use, so p must reach the end: "12x" is
  // refused. A number too large for 64 bits sets ec.
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}
// Unlike ParseU64 this accepts a leading minus, so callers check the range themselves: --autoplay
// refuses anything below 1, and ParseWindowSize lets only digits through.
bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}
// A plain decimal number ("5", "2.5", "1e3"); no spaces, hex or inf.
// Checked by hand and read by strtod: the browser build's library has no floating from_chars.
bool ParseSeconds(const std::string& s, double& out) {
  // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." alone
  // does not. A sign in front fails, because the first character must be a digit or the point.
  size_t i = 0, digits = 0;
  auto run = [&] {
    size_t n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++n;
    return n;
  };
  digits += run();
  if (i < s.size() && s[i] == '.') ++i, digits += run();
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // An exponent needs digits of its own: "1e3" is 1000, "1e" and "1e+" are refused.
    if (run() == 0) return false;
  }
  // Anything left over, such as the unit in "5s", refuses the whole text.
  if (i != s.size()) return false;
  out = std::strtod(s.c_str(), nullptr);  // the game never changes the C locale
  // The form can be right and the value still too large: "1e999" becomes infinity in strtod and is
  // refused here.
  return std::isfinite(out) && out >= 0;
}
}  // namespace

bool IsScreenshotMoment(const std::string& m) {
  // Compared exactly, so "Main" or an empty name is refused.
  for (const char* known :
       {"loading", "main", "stage1", "stage2", "stage3", "settlement", "day", "build", "shop", "settings", "progress"})
    if (m == known) return true;
  return false;
}

bool ParseWindowSize(const std::string& text, std::pair<int, int>& out) {
  // Split at the first small x. A second one, as in "540x960x2", ends up in the height and fails
  // the digit test; a capital X is not found at all.
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  const std::string ws = text.substr(0, x), hs = text.substr(x + 1);
  // Five digits are enough for 16384 and can't overflow an int. The test also keeps out the minus
  // that ParseInt would accept.
  auto digits = [](const std::string& d) {
    return !d.empty() && d.size() <= 5 && d.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digits(ws) || !digits(hs) || !ParseInt(ws, w) || !ParseInt(hs, h)) return false;
  // The size is written to out only after both sides pass, so a refused text leaves the caller's
  // value as it was.
  if (w < 160 || h < 160 || w > 16384 || h > 16384) return false;
  out = {w, h};
  return true;
}

// The limits and accepted words here repeat what the parsers below and above enforce, such as 160
// to 16384 for a window side. A change to one has to be made in the other.
std::string UsageText() {
  return "usage: bistrova [--headless] [--data-dir DIR] [--seed N] [--seconds S] [--autoplay N]\n"
         "                [--lang LOCALE] [--ads fill|nofill|flaky] [--window WxH] [--screenshot FILE]\n"
         "                [--screenshot-at MOMENT] [--ui-dump FILE] [--log FILE] [--verbose] [--help]\n"
         "                [--reduced-motion] [--record FILE | --replay FILE | --export FILE | --import FILE]\n"
         "\n"
         "  --headless         no window and no sound device; a virtual clock runs as fast as it can\n"
         "  --data-dir DIR     where the save file and preferences live\n"
         "                     (default $XDG_DATA_HOME/bistrova or ~/.local/share/bistrova)\n"
         "  --seed N           seed of the game's random numbers (default: from the clock)\n"
         "  --seconds S        stop after S seconds of game time (the game is saved on the way out)\n"
         "  --autoplay N       a bot plays N orders through the touch input, then quits\n"
         "  --lang LOCALE      device locale, e.g. zh_CN, ar_EG, en_US (default LC_ALL, LC_MESSAGES, LANG)\n"
         "  --ads MODE         how the simulated ad networks answer: fill, nofill or flaky\n"
         "  --window WxH       the window's size in pixels, e.g. 540x960 (160 to 16384 a side; default: the\n"
         "                     size it was left at, else the largest portrait window that fits the screen);\n"
         "                     headless, the size of the virtual screen. F11 or Alt+Enter: full screen\n"
         "  --screenshot FILE  window only: write a PNG of the last frame before quitting\n"
         "  --screenshot-at MOMENT\n"
         "                     with --screenshot or --ui-dump: quit once this moment has been on screen for\n"
         "                     a second: loading, main, stage1, stage2, stage3, settlement, day, build, shop\n"
         "                     or settings (the bot plays the stages; build, shop and settings are opened\n"
         "                     from the main screen)\n"
         "  --ui-dump FILE     with --screenshot-at, window or headless (--window WxH is the virtual screen):\n"
         "                     once the moment stands, write every element that takes a press as JSON:\n"
         "                     \"window\": [w, h], \"banner\": [x, y, w, h] (the strip kept for the banner),\n"
         "                     \"elements\": [{\"path\", \"text\", \"rect\": [x, y, w, h], \"enabled\"}, ...];\n"
         "                     window pixels from the top-left corner; \"backdrop\": true marks a backdrop\n"
         "                     that acts on a press outside its panel\n"
         "  --log FILE         also write the debug log to FILE\n"
         "  --verbose          the debug log to the terminal too (else only warnings and errors)\n"
         "  --reduced-motion   the system asks for less motion: reduced motion is on until the player\n"
         "                     chooses otherwise in the settings (the browser's page passes it)\n"
         "  --record FILE      also write a replay of this run to FILE (plays up to a kill, too)\n"
         "  --replay FILE      play a replay again, headless or in the window, with its recorded settings\n"
         "                     (the seed, language, adverts, size and the system's motion choice);\n"
         "                     on --data-dir (which must hold no progress) or a temporary folder\n"
         "  --export FILE      write the data folder's progress (save and preferences) to FILE and exit\n"
         "  --import FILE      check FILE, replace the data folder's progress with it (the old one is kept\n"
         "                     beside it) and exit; 2 for a file it refuses, nothing changed\n"
         "  --help             this text\n"
         "\n"
         "A value never starts with \"--\"; numbers are plain decimals.\n"
         "Exit codes: 0 done; 1 no display (or the window failed, or the --ui-dump was not written);\n"
         "2 bad arguments; 3 the autoplay bot got stuck; 4 the data folder is in use by another copy\n"
         "of the game; 5 progress could not be saved (the last save failed). SIGINT and SIGTERM save\n"
         "and end the game.\n";
}

// Makes sure that the folder exists and leaves the question of writing to CheckDataDirWritable. A
// missing folder is created together with its missing parents; a DataDirProblem left at its
// defaults is the answer when nothing is wrong.
DataDirProblem CheckDataDir(const std::filesystem::path& dir, bool given) {
  namespace fs = std::filesystem;
  // The message names the flag only if the user gave one; otherwise it speaks of the default
  // folder.
  const std::string name = (given ? "--data-dir " : "the data folder ") + dir.string();
  // Not a folder at all is a bad argument; a folder nothing can be written in, a lost run.
  auto problem = [&](std::string why, int code = 2) { return DataDirProblem{code, name + " " + why}; };
  std::error_code ec;
  // status follows links, so a link to a folder passes as a folder. The form with ec reports
  // errors without throwing.
  const fs::file_status st = fs::status(dir, ec);
  if (fs::exists(st) && !fs::is_directory(st)) return problem("is not a folder");
  if (!fs::exists(st)) {
    fs::create_directories(dir, ec);
    if (ec) {
      // Missing rights or a read-only file system mean progress can't be kept, which is code 5.
      // Other failures, such as a path that runs through a plain file, are a bad argument and give
      // 2.
      const bool denied = ec == std::errc::permission_denied || ec == std::errc::read_only_file_system;
      return problem("cannot be created: " + ec.message(), denied ? 5 : 2);
    }
  }
  return {};
}

// Expects the folder to exist already: in a missing one the open fails and is reported as code 5.
// CheckDataDir therefore belongs before it.
DataDirProblem CheckDataDirWritable(const std::filesystem::path& dir, bool given) {
  const std::string name = (given ? "--data-dir " : "the data folder ") + dir.string();
  auto problem = [&](std::string why, int code) { return DataDirProblem{code, name + " " + why}; };
  // A file made and removed at once: the only sure test of whether saves can land here. Its
  // name is a temporary's, which the next start clears should a kill leave it.
  const std::filesystem::path probe = dir / ("bistrova-probe.tmp-" + std::to_string(::getpid()) + "-0");
  // O_EXCL makes the open fail if the name is already taken, so the unlink below removes a file
  // made here and not one that was there before.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    // Kept at once, because building the message can change errno.
    const int err = errno;
    if (err == EROFS) return problem("is on a read-only file system: nothing could be saved", 5);
    if (err != EEXIST)
      return problem(
          "cannot be written (" + std::error_code(err, std::generic_category()).message() + "): nothing could be saved",
          5);
    return {};
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

// Goes from left to right and stops at the first bad argument. When a flag with a value is
// repeated, the last value stands. The rules about combinations come after the loop, when every
// flag is known.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  // Sets the message and returns a copy of the result, so a failed parse still carries the options
  // read up to that point.
  auto fail = [&](std::string msg) {
    r.error = std::move(msg);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A flag's value; the next flag is never taken for it (a folder named "--log" is a slip).
    auto value = [&](std::string& out) -> bool {
      // On a refusal i stays where it is. A value with a single dash is let through, so "--seed
      // -5" is turned down by the number parser instead.
      if (i + 1 >= args.size() || args[i + 1].starts_with("--")) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    // Parsing goes on after this flag, so a bad argument behind it is still reported as an error.
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      // An empty argument counts as a value for the lambda, so it has to be refused separately.
      if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
      o.dataDir = v;
    } else if (a == "--seed") {
      if (!value(v) || !ParseU64(v, o.seed)) return fail("--seed needs a non-negative whole number");
      // Noted apart from the number, as no seed value could show by itself that the flag was
      // given; --replay, --export and --import ask for it.
      o.seedGiven = true;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v) || !ParseSeconds(v, s)) return fail("--seconds needs a number of seconds (0 or more)");
      o.seconds = s;
    } else if (a == "--autoplay") {
      int n = 0;
      // ParseInt lets 0 and negative numbers through, so the lower bound is checked here.
      if (!value(v) || !ParseInt(v, n) || n < 1) return fail("--autoplay needs a number of orders (1 or more)");
      o.autoplay = n;
    } else if (a == "--lang") {
      if (!value(v) || v.empty()) return fail("--lang needs a locale such as zh_CN, ar_EG or en_US");
      o.lang = v;
    } else if (a == "--ads") {
      if (!value(v)) return fail("--ads needs fill, nofill or flaky");
      if (v == "fill")
        o.ads = AdMode::Fill;
      else if (v == "nofill")
        o.ads = AdMode::NoFill;
      else if (v == "flaky")
        o.ads = AdMode::Flaky;
      else
        return fail("--ads needs fill, nofill or flaky, not '" + v + "'");
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
      o.screenshot = v;
    } else if (a == "--window") {
      std::pair<int, int> size;
      if (!value(v) || !ParseWindowSize(v, size))
        return fail("--window needs a size WxH such as 540x960, 160 to 16384 pixels a side");
      o.window = size;
    } else if (a == "--screenshot-at") {
      if (!value(v) || !IsScreenshotMoment(v))
        return fail(
            "--screenshot-at needs loading, main, stage1, stage2, stage3, settlement, day, build, shop or settings");
      o.screenshotAt = v;
    } else if (a == "--ui-dump") {
      if (!value(v) || v.empty()) return fail("--ui-dump needs a file name");
      o.uiDump = v;
    } else if (a == "--log") {
      if (!value(v) || v.empty()) return fail("--log needs a file name");
      o.logFile = v;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--reduced-motion") {
      o.reducedMotion = true;
    } else if (a == "--record" || a == "--replay" || a == "--export" || a == "--import") {
      // The four flags differ only in the field they fill. The chained conditional below picks
      // that field by name and assigns the value to it.
      if (!value(v) || v.empty()) return fail(a + " needs a file name");
      (a == "--record" ? o.record : a == "--replay" ? o.replay : a == "--export" ? o.exportFile : o.importFile) = v;
    } else {
      return fail("unknown argument '" + a + "'");
    }
  }
  if (o.headless && o.screenshot) return fail("--screenshot needs the window (drop --headless)");
  // Together with the next rule, a moment needs an output and a UI dump needs a moment. A
  // screenshot may go without one.
  if (o.screenshotAt && !o.screenshot && !o.uiDump)
    return fail("--screenshot-at needs --screenshot FILE or --ui-dump FILE");
  if (o.uiDump && !o.screenshotAt) return fail("--ui-dump needs --screenshot-at MOMENT");
  const int files = (o.record ? 1 : 0) + (o.replay ? 1 : 0) + (o.exportFile ? 1 : 0) + (o.importFile ? 1 : 0);
  // Any two of the four clash: --record with --replay counts 2 and is refused.
  if (files > 1) return fail("--record, --replay, --export and --import go one at a time");
  if (o.replay && o.uiDump) return fail("--ui-dump does not go with --replay");
  // Adverts are compared by value, so "--ads fill" beside --replay goes unnoticed. --headless and
  // --seconds are not in the test and may be combined with a replay.
  if (o.replay && (o.seedGiven || o.autoplay || o.lang || o.ads != AdMode::Fill || o.window))
    return fail(
        "--replay plays the recorded seed, language, adverts and size: drop --seed, --autoplay, --lang, --ads and "
        "--window");
  if ((o.exportFile || o.importFile) && (o.headless || o.seedGiven || o.seconds || o.autoplay || o.lang ||
                                         o.ads != AdMode::Fill || o.window || o.screenshot || o.uiDump))
    return fail(std::string(o.exportFile ? "--export" : "--import") +
                " works on the data folder alone: only --data-dir, --log and --verbose go with it");
  return r;
}

}  // namespace bistrova
