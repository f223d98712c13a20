#include "app/runner/command_line.h"

#include <charconv>
#include <cmath>

namespace bistrova {

namespace {
bool ParseU64(const std::string& s, uint64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}
bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}
bool ParseSeconds(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out) && out >= 0;
  } catch (...) {
    return false;
  }
}
}  // namespace

std::string UsageText() {
  return "usage: bistrova [--headless] [--data-dir DIR] [--seed N] [--seconds S] [--autoplay N]\n"
         "                [--lang LOCALE] [--ads fill|nofill|flaky] [--screenshot FILE] [--log FILE] [--verbose]\n"
         "                [--help]\n"
         "\n"
         "  --headless         no window and no sound device; a virtual clock runs as fast as it can\n"
         "  --data-dir DIR     where the save file and preferences live\n"
         "                     (default $XDG_DATA_HOME/bistrova or ~/.local/share/bistrova)\n"
         "  --seed N           seed of the game's random numbers (default: from the clock)\n"
         "  --seconds S        stop after S seconds of game time (the game is saved on the way out)\n"
         "  --autoplay N       a bot plays N orders through the touch input, then quits\n"
         "  --lang LOCALE      device locale, e.g. zh_CN, ar_EG, en_US (default LC_ALL, LC_MESSAGES, LANG)\n"
         "  --ads MODE         how the simulated ad networks answer: fill, nofill or flaky\n"
         "  --screenshot FILE  window only: write a PNG of the last frame before quitting\n"
         "  --log FILE         also write the debug log to FILE\n"
         "  --verbose          the debug log to the terminal too (else only warnings and errors)\n"
         "  --help             this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  auto fail = [&](std::string msg) {
    r.error = std::move(msg);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
      o.dataDir = v;
    } else if (a == "--seed") {
      if (!value(v) || !ParseU64(v, o.seed)) return fail("--seed needs a non-negative whole number");
      o.seedGiven = true;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v) || !ParseSeconds(v, s)) return fail("--seconds needs a number of seconds (0 or more)");
      o.seconds = s;
    } else if (a == "--autoplay") {
      int n = 0;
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
    } else if (a == "--log") {
      if (!value(v) || v.empty()) return fail("--log needs a file name");
      o.logFile = v;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else {
      return fail("unknown argument '" + a + "'");
    }
  }
  if (o.headless && o.screenshot) return fail("--screenshot needs the window (drop --headless)");
  return r;
}

}  // namespace bistrova
