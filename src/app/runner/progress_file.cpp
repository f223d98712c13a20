/*
 * Packs a data folder's save and preferences into one framed, checksummed container and unpacks it
 * into another folder. On the way out, Export vets the save, strips the window keys and hands both
 * parts to Build. On the way in, Check walks the same framing in the same order and produces the
 * Contents that Import writes, so a change to Build's layout needs the matching change in Check.
 * RunExport and RunImport wrap these for the command line, turning results into a printed line and
 * an exit code.
 */
#include "app/runner/progress_file.h"

#include <cstdio>
#include <ctime>
#include <system_error>

#include "app/runner/replay/replay_file.h"
#include "core/base_utils.h"
#include "core/game_data.h"
#include "core/save_format.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace bistrova::progress_file {
namespace {

namespace fs = std::filesystem;

fs::path SavePath(const fs::path& dir) { return dir / "game_SaveData" / "Bistrova.text"; }
fs::path PrefsPath(const fs::path& dir) { return dir / "prefs.json"; }

// The window's own size and place belong to the device, not to the progress.
constexpr const char* kDeviceKeys[] = {"windowWidth", "windowHeight", "windowX", "windowY"};

// Applied on export and again in Check, so window keys in a file from elsewhere do not reach
// Import, which puts back this device's own.
void DropDeviceKeys(Prefs::Map& map) {
  for (const char* key : kDeviceKeys) map.erase(key);
}

// Eight digits plus the terminating zero fill buf exactly. The zero padding matters to Check,
// which expects a fixed-width field: 0xab becomes 000000ab.
std::string Hex(uint32_t v) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// "name <decimal>\n" at *at; the number, or nullopt.
std::optional<size_t> SectionLength(std::string_view bytes, size_t& at, std::string_view name) {
  // at must not lie past the end, or substr throws; it moves only on success. On "save 12\n" with
  // at 0, the digits start at 5, n becomes 12 and at ends at 8, the first payload byte.
  if (bytes.substr(at, name.size() + 1) != std::string(name) + " ") return std::nullopt;
  size_t i = at + name.size() + 1, n = 0, digits = 0;
  // Eight digits cap n at 99,999,999, so the sums in Check cannot overflow; a ninth digit stops
  // the loop and then fails the newline test.
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && digits < 8)
    n = n * 10 + static_cast<size_t>(bytes[i++] - '0'), ++digits;
  if (digits == 0 || i >= bytes.size() || bytes[i] != '\n') return std::nullopt;
  at = i + 1;
  return n;
}

std::optional<std::string> Usable(const fs::path& path, const files::GenerationCheck& check, std::string* why) {
  files::GenerationRead read = files::ReadGeneration(path, check);
  if (!read.bytes && why) *why = read.newestProblem;
  return std::move(read.bytes);
}

}  // namespace

// Passes a save as soon as the reader reports ok, even with single fields refused; Export and
// Check are stricter and turn those away too.
std::optional<std::string> SaveBytes(const fs::path& dataDir, std::string* why) {
  return Usable(
      SavePath(dataDir),
      [](std::string_view bytes) {
        GameData data;
        const save_format::ReadResult r = save_format::Read(bytes, data);
        return r.ok ? std::string() : r.error;
      },
      why);
}

std::optional<std::string> PrefsBytes(const fs::path& dataDir, std::string* why) {
  return Usable(
      PrefsPath(dataDir),
      [](std::string_view bytes) { return Prefs::Parse(bytes) ? std::string() : std::string("not a preference file"); },
      why);
}

// Each section is preceded by its byte count, so a payload may itself contain newlines or text
// that looks like a header.
std::string Build(std::string_view save, std::string_view prefs) {
  std::string out(kMagic);
  out += "\nformat " + std::to_string(kFormatVersion) + "\ngame " + std::string(replay::kGameVersion) + "\n";
  out += "save " + std::to_string(save.size()) + "\n";
  out.append(save);
  out += "\nprefs " + std::to_string(prefs.size()) + "\n";
  out.append(prefs);
  out += "\n";
  out += "crc32 " + Hex(replay::Crc32(out)) + "\n";
  return out;
}

std::optional<std::string> Export(const fs::path& dataDir, std::string* why) {
  // Read as the game reads them at start: the newest usable generation of each, so a folder
  // cut between a save's renames still gives its newest good progress.
  const fs::path before = Application::persistentDataPath();
  // ReadSaveBytes takes no folder and works on the process-wide path, so that path is pointed at
  // dataDir for this one call and put back before any return.
  Application::SetPersistentDataPath(dataDir);
  const std::optional<std::string> save = BaseUtils::ReadSaveBytes();
  Application::SetPersistentDataPath(before);
  if (!save) {
    *why = "there is no saved game in " + dataDir.string() + " to export";
    return std::nullopt;
  }
  GameData check;
  // A save can read ok and still have refused fields. Both cases stop the export, since Check
  // would turn the resulting file away on import.
  if (const auto read = save_format::Read(*save, check); !read.ok || !read.refused.empty()) {
    *why = "the save file in " + dataDir.string() + " is not whole (" +
           (read.ok ? "field \"" + read.refused.front().key + "\": " + read.refused.front().why : read.error) +
           "); it is not exported";
    return std::nullopt;
  }
  bool stuck = false;
  std::error_code ec;
  // Separates a folder that never had preferences, which exports an empty map, from one where they
  // exist but cannot be read, which is refused. The previous generation counts as existing too.
  const bool hadPrefs = fs::exists(PrefsPath(dataDir), ec) || fs::exists(files::PreviousOf(PrefsPath(dataDir)), ec);
  std::optional<Prefs::Map> prefs = Prefs::ReadStore(PrefsPath(dataDir), &stuck);
  if (!prefs && hadPrefs) {
    // Exported without them, the file would carry defaults for the build levels and skins.
    *why = "the preference file in " + dataDir.string() + " cannot be read; nothing is exported";
    return std::nullopt;
  }
  if (!prefs) prefs.emplace();
  DropDeviceKeys(*prefs);
  return Build(*save, Prefs::Serialize(*prefs));
}

// Tests run from cheap framing to full parsing, and the first failure decides the refusal.
// contents is filled only at the end, so callers can use it as the success flag.
Checked Check(std::string_view bytes) {
  Checked c;
  auto refuse = [&](Refusal r, std::string why) {
    c.refusal = r;
    c.why = std::move(why);
    return c;
  };
  if (bytes.size() > kMaxBytes) return refuse(Refusal::Oversized, "is larger than any progress file");
  const std::string head = std::string(kMagic) + "\nformat ";
  if (!bytes.starts_with(head)) {
    // A start of ours cut before its version line is still ours.
    if (!bytes.empty() && std::string_view(head).starts_with(bytes)) return refuse(Refusal::Cut, "is cut short");
    return refuse(Refusal::Foreign, "is not a Bistrova progress file");
  }
  // The magic is 17 characters, so at becomes 18, the start of the word format: the newline is
  // skipped but the name is left for SectionLength to match.
  size_t at = std::string(kMagic).size() + 1;
  const std::optional<size_t> format = SectionLength(bytes, at, "format");
  if (!format)
    return refuse(bytes.find('\n', head.size()) == std::string_view::npos ? Refusal::Cut : Refusal::Damaged,
                  "has no readable format line");
  if (*format != static_cast<size_t>(kFormatVersion))
    return refuse(Refusal::FutureVersion, "is in progress format " + std::to_string(*format) +
                                              "; this game reads format " + std::to_string(kFormatVersion));
  // "game <version>" is for people; any version of the format carries the same fields.
  const size_t gameEnd = bytes.find('\n', at);
  if (!bytes.substr(at).starts_with("game ") || gameEnd == std::string_view::npos)
    return refuse(Refusal::Cut, "is cut short");
  at = gameEnd + 1;
  std::string_view save, prefs;
  // The save must come before the preferences, the order Build writes them. With "save 3\nabc\n"
  // at 0, the payload starts at 7, its closing newline is at 10 and the next section begins at 11.
  for (auto [name, into] : {std::pair<std::string_view, std::string_view*>{"save", &save}, {"prefs", &prefs}}) {
    if (at >= bytes.size()) return refuse(Refusal::Cut, "is cut short");
    const std::optional<size_t> n = SectionLength(bytes, at, name);
    if (!n)
      return refuse(bytes.find('\n', at) == std::string_view::npos ? Refusal::Cut : Refusal::Damaged,
                    "is damaged (no " + std::string(name) + " section where it should be)");
    if (*n > files::kMaxReadBytes)
      return refuse(Refusal::Oversized, "holds a " + std::string(name) + " larger than the game reads");
    // The extra byte is the closing newline; this test is what keeps bytes[at] below in range.
    if (bytes.size() < at + *n + 1) return refuse(Refusal::Cut, "is cut short");
    *into = bytes.substr(at, *n);
    at += *n;
    if (bytes[at] != '\n') return refuse(Refusal::Damaged, "is damaged (a section is not the length it says)");
    ++at;
  }
  const std::string_view rest = bytes.substr(at);
  if (rest.size() < 15) return refuse(Refusal::Cut, "is cut short");
  if (!rest.starts_with("crc32 ") || rest.size() != 15 || rest[14] != '\n')
    return refuse(Refusal::Damaged, "is damaged (its check line is not whole)");
  // at now stands at the check line, so the hash covers just what Build hashed, up to the newline
  // after the preferences. The digits are compared as text, so uppercase hex does not match.
  if (std::string(rest.substr(6, 8)) != Hex(replay::Crc32(bytes.substr(0, at))))
    return refuse(Refusal::Damaged, "is damaged (its check does not match)");

  // The game's own readers, as a start would read them; anything they would refuse or
  // leave at its default refuses the file.
  GameData data;
  const save_format::ReadResult read = save_format::Read(save, data);
  if (!read.ok) return refuse(Refusal::BadValues, "holds a save the game cannot read: " + read.error);
  if (!read.refused.empty())
    return refuse(Refusal::BadValues, "holds a save with a value the game cannot use (" + read.refused.front().key +
                                          ": " + read.refused.front().why + ")");
  if (read.trailingBytes) return refuse(Refusal::BadValues, "holds a save with stray bytes after its end");
  std::vector<std::string> refused;
  std::optional<Prefs::Map> map = Prefs::Parse(prefs, &refused);
  if (!map) return refuse(Refusal::BadValues, "holds preferences the game cannot read");
  if (!refused.empty())
    return refuse(Refusal::BadValues, "holds a preference the game cannot use (" + refused.front() + ")");
  DropDeviceKeys(*map);
  // The save bytes are copied unchanged, while the preferences are written anew from the parsed
  // map. Both become owned strings because the views point into the caller's bytes.
  c.contents =
      Contents{std::string(save), Prefs::Serialize(*map), {data.levelNum, data.coinNum, data.buildAllLevelNum}};
  return c;
}

// contents must come from Check, since its preferences are parsed again on the assumption that
// they read. The old files are read and backed up before either is replaced, and the save is
// written before the preferences.
bool Import(const fs::path& dataDir, const Contents& contents, std::string* why) {
  const std::string stamp = Stamp();
  // This device's window keys stay as they were.
  Prefs::Map prefs = *Prefs::Parse(contents.prefs);
  std::string whyNot;
  const std::optional<std::string> oldSave = files::ReadFile(SavePath(dataDir), &whyNot);
  const std::optional<std::string> oldPrefs = files::ReadFile(PrefsPath(dataDir), &whyNot);
  // contents.prefs has no window keys, so a key the old file lacks stays absent. Old preferences
  // that do not parse contribute nothing.
  if (oldPrefs)
    if (std::optional<Prefs::Map> old = Prefs::Parse(*oldPrefs))
      for (const char* key : kDeviceKeys)
        if (auto it = old->find(key); it != old->end()) prefs[key] = it->second;
  auto backup = [&](const fs::path& path, const std::optional<std::string>& bytes) {
    if (!bytes) return true;
    // Two imports in one second keep both backups: the first holds the progress before either.
    fs::path kept = path.parent_path() / (path.filename().string() + ".before-import-" + stamp);
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link also counts as a taken name.
    // Further names end in -2, -3 and so on.
    for (int n = 2; fs::exists(fs::symlink_status(kept, ec)); ++n)
      kept = path.parent_path() / (path.filename().string() + ".before-import-" + stamp + "-" + std::to_string(n));
    return files::WriteFileAtomic(kept, *bytes);
  };
  if (!files::EnsureDir(SavePath(dataDir).parent_path()) || !backup(SavePath(dataDir), oldSave) ||
      !backup(PrefsPath(dataDir), oldPrefs)) {
    *why = "the progress there could not be kept aside, so it was not replaced";
    return false;
  }
  // Written as the game writes them, so the digests beside them vouch for the new bytes.
  if (!files::WriteGeneration(SavePath(dataDir), contents.save)) {
    *why = "the save file could not be written; nothing was replaced";
    return false;
  }
  if (!files::WriteGeneration(PrefsPath(dataDir), Prefs::Serialize(prefs))) {
    // Half an import is no import: the old save goes back.
    if (oldSave)
      files::WriteGeneration(SavePath(dataDir), *oldSave);
    else {
      std::error_code ec;
      fs::remove(SavePath(dataDir), ec);
    }
    *why = "the preference file could not be written; nothing was replaced";
    return false;
  }
  Log::Info("import: progress replaced (day " + std::to_string(contents.summary.day) + ", " +
            std::to_string(contents.summary.coins) + " coins); the old one is kept as *.before-import-" + stamp);
  return true;
}

int RunExport(const fs::path& dataDir, const fs::path& file) {
  std::string why;
  const std::optional<std::string> bytes = Export(dataDir, &why);
  if (!bytes) {
    std::fprintf(stderr, "bistrova: %s\n", why.c_str());
    return 1;
  }
  if (!files::WriteFileAtomic(file, *bytes)) {
    std::fprintf(stderr, "bistrova: the progress file %s could not be written\n", file.c_str());
    return 1;
  }
  const Checked c = Check(*bytes);
  const Summary s = c.contents ? c.contents->summary : Summary{};
  std::printf("exported day %d, %d coins, total build level %d to %s\n", s.day, s.coins, s.buildLevel, file.c_str());
  return 0;
}

int RunImport(const fs::path& dataDir, const fs::path& file) {
  std::string whyNot;
  std::error_code ec;
  // A progress file is larger than the game's own files: its own limit, checked first.
  const auto size = fs::file_size(file, ec);
  if (!ec && size > kMaxBytes) {
    std::fprintf(stderr, "bistrova: the progress file %s is larger than any progress file; nothing changed\n",
                 file.c_str());
    return 2;
  }
  std::optional<std::string> bytes;
  // Directories and pipes are not opened, which leaves bytes unset; an empty regular file gives an
  // empty string and is refused by Check instead.
  if (FILE* f = fs::is_regular_file(file, ec) ? std::fopen(file.c_str(), "rb") : nullptr) {
    bytes.emplace();
    // Reading goes in pieces of 65,536 bytes and stops once the total passes kMaxBytes, so a file
    // that grew after the size test stays bounded in memory and Check refuses it as oversized.
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes->size() <= kMaxBytes) bytes->append(buf, n);
    std::fclose(f);
  }
  if (!bytes) {
    std::fprintf(stderr, "bistrova: the progress file %s cannot be read; nothing changed\n", file.c_str());
    return 2;
  }
  const Checked c = Check(*bytes);
  if (!c.contents) {
    std::fprintf(stderr, "bistrova: the progress file %s %s; nothing changed\n", file.c_str(), c.why.c_str());
    return 2;
  }
  std::string why;
  if (!Import(dataDir, *c.contents, &why)) {
    std::fprintf(stderr, "bistrova: %s\n", why.c_str());
    return 1;
  }
  const Summary& s = c.contents->summary;
  std::printf("imported day %d, %d coins, total build level %d into %s (the old progress is kept beside it)\n", s.day,
              s.coins, s.buildLevel, dataDir.c_str());
  return 0;
}

}  // namespace bistrova::progress_file
