#pragma once
// Key-value preference store for integers and texts, one file in the data folder.
// Every change is written through at once with an atomic write, so a value set before a
// kill is there after restart.
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <string>
#include <variant>
#include <vector>

namespace bistrova {

class Prefs {
 public:
  // Loads the store from the newest usable generation of file (see files::ReadGeneration):
  // none: empty store (an unusable file is moved aside, logged at error level); a file with
  // bad entries: the other keys load, a copy is kept aside. Every write keeps the file
  // before it as the previous generation.
  explicit Prefs(std::filesystem::path file);

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  const std::filesystem::path& file() const { return file_; }
  // The last write failed: the file lags behind the values in memory.
  bool lagging() const { return dirty_; }
  // Writes the values again if the last write failed.
  void Retry();

  // The file format, exposed for the fuzz target and tests.
  using Value = std::variant<int, std::string>;
  using Map = std::map<std::string, Value>;
  static std::string Serialize(const Map& values);
  // nullopt when the bytes are not a store at all. An entry that is not a well-formed int
  // or text is left out, and said why in *refused when given.
  static std::optional<Map> Parse(std::string_view bytes, std::vector<std::string>* refused = nullptr);
  // The values of the newest usable generation of a store file, nullopt if none: the same
  // reading as the constructor's, lines and copies included. *stuck: an unusable file could
  // not be moved aside.
  static std::optional<Map> ReadStore(const std::filesystem::path& file, bool* stuck = nullptr);

 private:
  void Flush();
  std::filesystem::path file_;
  Map values_;
  bool dirty_ = false;    // the last write failed; the file lags behind values_
  bool writable_ = true;  // false while a bad file that could not be moved aside is there
};

}  // namespace bistrova
