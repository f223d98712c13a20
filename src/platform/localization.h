#pragma once
// Interface languages. Content registers one string table per language; every Text with a
// localizationKey shows its entry in the current language, from the moment it is created
// and again at once whenever the language changes.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"

namespace bistrova {

class Text;

class Localization : public EngineModule {
 public:
  // The table of the "Chinese" texts written in Traditional characters. It is not a language
  // of its own: the game and its save know only "Chinese", and readers of Traditional
  // characters see this table's entries in its place.
  static constexpr const char* kTraditionalChinese = "Chinese (Traditional)";

  // "Chinese", "Arabic", "English"; unknown names are kept and show keys.
  void SetLanguage(std::string_view name);
  const std::string& language() const { return language_; }
  bool isRightToLeft() const { return language_ == "Arabic"; }
  // Chinese shown in Traditional characters (a device in Taiwan, Hong Kong or Macao). An
  // entry missing from the Traditional table falls back to the Chinese one (logged once).
  void SetTraditionalChinese(bool traditional);
  bool traditionalChinese() const { return traditional_; }

  // Adds (or overwrites) entries of a language's table.
  void AddTable(std::string language, std::map<std::string, std::string> entries);
  // The entry of key in the current language; a missing one is logged once and the key
  // itself is returned.
  std::string Translate(std::string_view key);
  // Whether the current language's table has an entry for key.
  bool Has(std::string_view key) const;

  // The module of the current engine (throws when the engine has none).
  static Localization& Get();
  static Localization* GetOrNull();

  // Texts register themselves when attached.
  void Register(Text* text);
  void Unregister(Text* text);

  void BeginFrame() override { ApplyPending(); }
  void EndFrame() override { ApplyPending(); }

 private:
  void ApplyPending();  // texts whose key or language is not yet shown
  const std::string* Find(std::string_view language, std::string_view key) const;
  struct Entry {
    Text* text;
    std::string shownKey;
    int shownVersion = -1;
  };
  std::string language_ = "English";
  bool traditional_ = false;
  int version_ = 0;  // bumped at each language or table change
  // What the texts were last brought up to: nothing to do while it stands.
  struct Applied {
    int version = -1;
    uint64_t keyChanges = 0;
    size_t registered = 0;
    bool operator==(const Applied&) const = default;
  };
  Applied applied_;
  size_t registrations_ = 0;  // texts registered so far
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables_;
  std::set<std::string, std::less<>> reportedMissing_;
  std::vector<Entry> texts_;  // in registration order, so updates run the same every time
  std::unordered_map<Text*, size_t> index_;
};

// English name of the device language: langArg if given, else the first non-empty of
// LC_ALL, LC_MESSAGES, LANG. "zh_CN" -> "Chinese (Simplified)", "zh_TW" -> "Chinese
// (Traditional)", "ar_EG" -> "Arabic", "fr_FR" -> "French", ...; "C", "POSIX", unset or
// unknown -> "English". Encodings and modifiers (".UTF-8", "@euro") are ignored.
std::string DeviceLanguageName(const std::optional<std::string>& langArg);
// Whether that device language reads Chinese in Traditional characters.
bool DeviceReadsTraditionalChinese(const std::optional<std::string>& langArg);

}  // namespace bistrova
