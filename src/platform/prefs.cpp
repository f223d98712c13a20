/*
 * Keeps preferences in a map in memory and rewrites the whole map to disk as versioned JSON
 * whenever it changes. Loading runs once, in the constructor: ReadStore picks a generation of the
 * file and Parse turns its bytes into the map, after which the getters read memory alone. Setters
 * and deletions edit the map first and then call Flush, so a failed save never undoes a change.
 * Two flags steer saving: dirty_ makes the next mutator or Retry write again, and writable_ blocks
 * writes altogether.
 */
#include "platform/prefs.h"

#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"

namespace bistrova {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Serialize writes this number and Parse demands exactly it, so raising it makes existing files
// unreadable unless Parse also learns the old number.
constexpr int kFormatVersion = 1;

// A bare name such as "prefs.json" has an empty parent path; "." gives the folder calls a real
// directory to work on.
fs::path FolderOf(const fs::path& file) {
  fs::path dir = file.parent_path();
  return dir.empty() ? fs::path(".") : dir;
}

// The unsigned case must come first, because is_number_integer is also true for unsigned values
// and reading 18446744073709551615 as int64_t would turn it into -1, which passes the range check.
// 2147483648 and 1.0 both give nullopt.
std::optional<int> AsInt(const json& v) {
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT_MAX)) return std::nullopt;
    return static_cast<int>(u);
  }
  if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    if (i < INT_MIN || i > INT_MAX) return std::nullopt;
    return static_cast<int>(i);
  }
  return std::nullopt;
}

std::string Moved(const std::optional<fs::path>& to) { return to ? "; moved aside to " + to->string() : ""; }

}  // namespace

std::optional<Prefs::Map> Prefs::ReadStore(const std::filesystem::path& file, bool* stuck) {
  // The check parses without a refusal list, so a file with some bad entries still counts as
  // usable; only a broken outer structure rejects a generation.
  const files::GenerationRead read = files::ReadGeneration(
      file, [](std::string_view bytes) { return Parse(bytes) ? std::string() : "is not a valid preference file"; });
  if (stuck) *stuck = read.stuck;
  const std::string newest = file.string() + " " + read.newestProblem + Moved(read.newestMovedTo);
  std::vector<std::string> refused;
  std::optional<Map> values;
  if (read.bytes) values = Parse(*read.bytes, &refused);
  const std::string keys = values ? " (" + std::to_string(values->size()) + " keys)" : "";
  if (!read.bytes) {
    if (!read.newestProblem.empty())
      Log::Error("prefs: " + newest +
                 (read.previousProblem.empty() ? ""
                                               : "; the previous generation " + files::PreviousOf(file).string() + " " +
                                                     read.previousProblem + Moved(read.previousMovedTo)) +
                 "; starting with no preferences");
    return std::nullopt;
  }
  if (read.unverified) {
    Log::Error("prefs: " + read.source.string() + " matches none of the digests beside it; read as it is" + keys);
  } else if (read.previous && !read.newestMovedTo && read.newestProblem == "is missing") {
    // This compares against the exact wording of the generation reader; if that text changes, a
    // merely missing file is logged as an error with lost changes.
    Log::Warning("prefs: " + newest + "; read the previous generation " + read.source.string() + keys);
  } else if (read.previous) {
    Log::Error("prefs: " + newest + "; went back to the previous generation " + read.source.string() + keys +
               "; the changes since are lost");
  }
  if (!refused.empty()) {
    for (const std::string& why : refused) Log::Error("prefs: " + read.source.string() + ": " + why);
    // The file stays for the keys it still holds; the next write drops the bad ones.
    files::KeepCopy(read.source, *read.bytes, "has values that cannot be read");
  }
  return values;
}

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
  files::CleanStaleTemps(FolderOf(file_));
  bool stuck = false;
  // The stuck flag is handled apart from the values, since it is reported whether or not any
  // loaded. Once cleared, writable_ stays false for the life of this object.
  if (auto values = ReadStore(file_, &stuck)) values_ = std::move(*values);
  // Writing now would overwrite bytes we could not keep anywhere else.
  if (stuck) writable_ = false;
}

void Prefs::Retry() {
  if (dirty_) Flush();
}

bool Prefs::HasKey(const std::string& key) const { return values_.count(key) != 0; }

int Prefs::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // Types are not converted: a key holding the text "5" returns the default here, although HasKey
  // is true.
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  return defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
  auto it = values_.find(key);
  // An equal value skips the write only while the file is current; after a failed save, setting
  // the same value doubles as a retry. Text "3" and integer 3 compare as different.
  if (it != values_.end() && it->second == Value(value) && !dirty_) return;
  values_[key] = value;
  Flush();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == Value(value) && !dirty_) return;
  values_[key] = value;
  Flush();
}

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key) == 0 && !dirty_) return;
  Flush();
}

void Prefs::DeleteAll() {
  if (values_.empty() && !dirty_) return;
  values_.clear();
  Flush();
}

void Prefs::Flush() {
  if (!writable_) {
    dirty_ = true;
    Log::Error("prefs: not saving " + file_.string() + ": the unreadable file there could not be moved aside");
    return;
  }
  const fs::path dir = FolderOf(file_);
  // If the folder cannot be made, no write is tried and the failure path below runs.
  if (files::EnsureDir(dir) && files::WriteGeneration(file_, Serialize(values_))) {
    if (dirty_) Log::Info("prefs: " + file_.string() + " is up to date again");
    dirty_ = false;
    return;
  }
  // The game keeps running on the values in memory; every later change rewrites the whole map.
  dirty_ = true;
  Log::Error("prefs: keeping preferences in memory; " + file_.string() + " lags behind until the next successful save");
}

std::string Prefs::Serialize(const Map& values) {
  // It must start as an object: a default json is null, and Parse would reject the file saved from
  // an empty map.
  json entries = json::object();
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      // The tag keeps the type through a reload: 3 becomes {"int": 3}, while the text "3" becomes
      // {"text": "3"}.
      entries[key] = json{{"int", *i}};
    } else {
      entries[key] = json{{"text", std::get<std::string>(value)}};
    }
  }
  json doc = {{"version", kFormatVersion}, {"values", std::move(entries)}};
  // Texts that are not UTF-8 cannot be stored as JSON; replacing the bad bytes beats throwing.
  return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<Prefs::Map> Prefs::Parse(std::string_view bytes, std::vector<std::string>* refused) {
  // With exceptions off, malformed input yields a discarded value, which the object test below
  // turns away too.
  json doc = json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return std::nullopt;
  auto version = doc.find("version");
  if (version == doc.end() || AsInt(*version) != kFormatVersion) return std::nullopt;
  auto values = doc.find("values");
  if (values == doc.end() || !values->is_object()) return std::nullopt;
  Map out;
  // One bad entry costs only its own key.
  auto refuse = [&](const std::string& key, const std::string& why) {
    if (refused) refused->push_back("key \"" + key + "\" " + why + "; dropped");
  };
  for (const auto& [key, entry] : values->items()) {
    if (!entry.is_object() || entry.size() != 1) {
      refuse(key, "is not one {\"int\": ...} or {\"text\": ...} entry");
    } else if (auto i = entry.find("int"); i != entry.end()) {
      // An "int" entry is settled here: 2147483648 is refused as not 32-bit and 1.5 as not an
      // integer.
      if (auto v = AsInt(*i))
        out.emplace(key, *v);
      else
        refuse(key, "holds " + i->dump() + (i->is_number_integer() ? ", not a 32-bit integer" : ", not an integer"));
    } else if (auto t = entry.find("text"); t != entry.end() && t->is_string()) {
      out.emplace(key, t->get<std::string>());
    } else {
      refuse(key, "holds " + entry.dump() + ", not an integer or a text");
    }
  }
  return out;
}

}  // namespace bistrova
