/*
 * Exports, checks and imports progress files in one folder, for a panel that names them by text. A
 * typed name goes through SafeFileName before it is joined to the folder. An import takes two
 * calls: Check reads and validates a file and keeps its decoded contents in the port, then Replace
 * writes those kept contents without reading the file again. Replace therefore needs a Check that
 * succeeded and no Forget in between. A refusal goes back as a Why, while the detailed reason of a
 * failed export, check or import goes to the log.
 */
#include "app/runner/progress_file_port.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"

namespace bistrova::progress_file {

namespace fs = std::filesystem;

namespace {

using Why = ProgressPort::Why;

ProgressPort::Answer No(Why why) { return {false, false, why, {}, {}}; }

// The file's first bytes, up to n (empty when it cannot be read).
std::string Head(const fs::path& path, size_t n) {
  // Sized to n for fread, then cut to what was really read, so a file shorter than n gives a
  // shorter string that cannot equal the magic it is compared with.
  std::string out(n, '\0');
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  out.resize(std::fread(out.data(), 1, n, f));
  std::fclose(f);
  return out;
}

// The whole file, read no further than a progress file can be long.
std::optional<std::string> ReadBounded(const fs::path& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string bytes;
  // The size is tested before each append, so the result passes kMaxBytes by at most one buffer of
  // 65536 bytes, even if the file grows while it is read.
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes.size() <= kMaxBytes) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

// A path as the player reads it: the home folder as "~".
std::string Shown(const fs::path& path) {
  const char* home = std::getenv("HOME");
  const std::string p = path.string();
  if (home && *home) {
    const std::string h = fs::path(home).lexically_normal().string();
    if (p == h) return "~";
    // The slash is part of the prefix tested: with the home /home/a, /home/a/Downloads becomes
    // ~/Downloads, while /home/ab stays whole.
    if (p.starts_with(h + "/")) return "~" + p.substr(h.size());
  }
  return p;
}

class DesktopProgress : public ProgressPort {
 public:
  DesktopProgress(fs::path dataDir, fs::path folder) : dataDir_(std::move(dataDir)), folder_(std::move(folder)) {}

  bool namesFiles() const override { return true; }
  // A long folder shows by its own name: the field above it is what the player reads.
  std::string folder() const override {
    const std::string shown = Shown(folder_);
    // The limit counts bytes: "~/Downloads" is 11 and shows whole, while a path of 29 is cut to
    // its last part.
    return shown.size() <= kLongestFolder ? shown : "…/" + folder_.filename().string();
  }

  std::vector<std::string> Found(size_t most) override {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    size_t looked = 0;
    // The cap counts entries with a fitting extension, so other files do not use it up and at most
    // kMostLooked files are opened. A folder that cannot be read sets ec, which ends the loop
    // without an exception and keeps what was found so far.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end && looked < kMostLooked; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!name.ends_with(kExtension) && !name.ends_with(".txt")) continue;
      ++looked;
      std::error_code e;
      // Check would refuse a name that SafeFileName refuses, such as ".x.txt", so it is not
      // offered.
      if (!it->is_regular_file(e) || !SafeFileName(name)) continue;
      if (Head(it->path(), kMagic.size()) != kMagic) continue;
      // When the time cannot be read it is file_time_type::min(), which puts the file last instead
      // of dropping it.
      found.emplace_back(it->last_write_time(e), name);
    }
    // Newest first, with equal times ordered by name so the list does not depend on the order of
    // the directory. The cut to most has to come after this, or newer files could be lost.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::string> out;
    for (size_t i = 0; i < found.size() && i < most; ++i) out.push_back(found[i].second);
    return out;
  }

  Answer Export(const std::string& name) override {
    const std::optional<std::string> safe = SafeFileName(name);
    if (!safe) return No(Why::BadName);
    std::string why;
    // The bytes are made before the folder is touched, so with nothing to export no folder or file
    // appears.
    const std::optional<std::string> bytes = progress_file::Export(dataDir_, &why);
    if (!bytes) {
      Log::Warning("export: " + why);
      return No(Why::NothingToExport);
    }
    if (!files::EnsureDir(folder_)) return No(Why::WriteFailed);
    // A file of that name already there is the player's: the export takes a name beside it.
    const fs::path first = folder_ / *safe;
    fs::path path = first;
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as a taken name. The
    // number goes on the first stem each time: a.bistrova, a-2.bistrova, a-3.bistrova, and after
    // a-999.bistrova the export gives up.
    for (int n = 2; fs::exists(fs::symlink_status(path, ec)); ++n) {
      if (n > 999) return No(Why::WriteFailed);
      const std::string stem = first.stem().string();
      path = folder_ / (stem + "-" + std::to_string(n) + first.extension().string());
    }
    if (!files::WriteFileAtomic(path, *bytes)) return No(Why::WriteFailed);
    Log::Info("export: progress written to " + path.string());
    Answer a{true, false, Why::None, Shown(path), {}};
    // The file is already written here; the check only supplies the summary, and a refusal leaves
    // that blank without failing the export.
    if (const Checked c = progress_file::Check(*bytes); c.contents) a.summary = Convert(c.contents->summary);
    return a;
  }

  Answer Check(const std::string& name) override {
    // Dropped before anything can fail, so that after a refused check Replace has nothing left
    // from an earlier file.
    contents_.reset();
    const std::optional<std::string> safe = SafeFileName(name);
    if (!safe) return No(Why::BadName);
    const fs::path path = folder_ / *safe;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return No(Why::Missing);
    // This test follows links where the one above does not: a dangling link is Unreadable, not
    // Missing, and so is a folder.
    if (!fs::is_regular_file(path, ec)) return No(Why::Unreadable);
    // Spares reading a file that is too long; if the size cannot be told, the bound in ReadBounded
    // still holds.
    if (const auto size = fs::file_size(path, ec); !ec && size > kMaxBytes) return No(Why::Oversized);
    const std::optional<std::string> bytes = ReadBounded(path);
    if (!bytes) return No(Why::Unreadable);
    Checked c = progress_file::Check(*bytes);
    if (!c.contents) {
      Log::Warning("import: the progress file " + path.string() + " " + c.why + "; nothing changed");
      return No(WhyOf(c.refusal));
    }
    Answer a{true, false, Why::None, Shown(path), Convert(c.contents->summary)};
    contents_ = std::move(c.contents);
    return a;
  }

  Answer Replace() override {
    if (!contents_) return No(Why::Unavailable);
    std::string why;
    const bool ok = Import(dataDir_, *contents_, &why);
    const progress_file::Summary s = contents_->summary;
    // The contents serve one import, whether it worked or not, so another try needs a new Check.
    // The summary is copied above because the answer still needs it.
    contents_.reset();
    if (!ok) {
      Log::Error("import: " + why);
      return No(Why::WriteFailed);
    }
    return {true, false, Why::None, {}, Convert(s)};
  }

  void Forget() override { contents_.reset(); }

 private:
  static constexpr size_t kMostLooked = 500;
  static constexpr size_t kLongestFolder = 28;
  static ProgressPort::Summary Convert(const progress_file::Summary& s) { return {s.day, s.coins, s.buildLevel}; }

  fs::path dataDir_, folder_;
  std::optional<Contents> contents_;
};

}  // namespace

fs::path DownloadsFolder() {
  if (const char* xdg = std::getenv("XDG_DOWNLOAD_DIR"); xdg && *xdg && fs::path(xdg).is_absolute()) return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return fs::current_path();
  std::error_code ec;
  const fs::path downloads = fs::path(home) / "Downloads";
  if (fs::is_directory(downloads, ec)) return downloads;
  return home;
}

std::optional<std::string> SafeFileName(std::string_view typed) {
  // Spaces at either end are slips of the finger.
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  if (typed.empty() || typed.front() == '.' || typed.find("..") != std::string_view::npos) return std::nullopt;
  for (const char c : typed) {
    // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
    // characters below 0x20 without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return std::nullopt;
  }
  std::string name(typed);
  // "save" becomes "save.bistrova" and "save.doc" becomes "save.doc.bistrova", while "save.txt"
  // stays. The length is tested after this, so a name typed without an extension can have 111
  // bytes, 120 less the 9 added.
  if (!name.ends_with(kExtension) && !name.ends_with(".txt")) name += kExtension;
  if (name.size() > kMaxNameBytes) return std::nullopt;
  return name;
}

ProgressPort::Why WhyOf(Refusal refusal) {
  // Without a default case a compiler can warn when a new Refusal has no answer here.
  switch (refusal) {
    case Refusal::Oversized:
      return Why::Oversized;
    case Refusal::Foreign:
      return Why::Foreign;
    case Refusal::FutureVersion:
      return Why::FutureVersion;
    case Refusal::Cut:
      return Why::Cut;
    case Refusal::Damaged:
      return Why::Damaged;
    case Refusal::BadValues:
      return Why::BadValues;
    case Refusal::None:
      break;
  }
  return Why::Unreadable;
}

std::unique_ptr<ProgressPort> DesktopPort(fs::path dataDir, fs::path folder) {
  return std::make_unique<DesktopProgress>(std::move(dataDir), std::move(folder));
}

}  // namespace bistrova::progress_file
