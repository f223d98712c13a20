/*
 * Holds one string table per language and writes translated strings into the Text objects
 * registered with it. A change that can alter shown strings raises a version number and runs
 * ApplyPending, which also runs at both ends of a frame and rewrites texts whose key or version is
 * behind. Texts enter and leave the list through their attach hooks, so the raw pointers kept here
 * are meant to last only while a Text is attached. The rest turns a locale string into an English
 * language name and needs no engine.
 */
#include "platform/localization.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "platform/log.h"
#include "platform/ui/graphic.h"

namespace bistrova {

// There is no early return for an unchanged name: setting the same language again still raises the
// version and translates the keyed texts anew.
void Localization::SetLanguage(std::string_view name) {
  language_ = std::string(name);
  ++version_;
  ApplyPending();
}

void Localization::SetTraditionalChinese(bool traditional) {
  if (traditional_ == traditional) return;
  traditional_ = traditional;
  ++version_;
  ApplyPending();
}

void Localization::AddTable(std::string language, std::map<std::string, std::string> entries) {
  auto& table = tables_[language];
  for (auto& [key, value] : entries) table.insert_or_assign(key, std::move(value));
  // Texts already shown in this language may now have their entry.
  if (language == language_ || (language == kTraditionalChinese && traditional_)) {
    ++version_;
    ApplyPending();
  }
}

// The result points into the table, so a later AddTable that overwrites the entry changes the
// string behind it. Null means that either the table or the entry is missing.
const std::string* Localization::Find(std::string_view language, std::string_view key) const {
  if (auto t = tables_.find(language); t != tables_.end())
    if (auto e = t->second.find(key); e != t->second.end()) return &e->second;
  return nullptr;
}

std::string Localization::Translate(std::string_view key) {
  const std::string* found = Find(language_, key);
  // The Traditional table is consulted only for a key that the Chinese table has. A key present in
  // the Traditional table alone counts as missing and is shown as the key.
  if (found && traditional_ && language_ == "Chinese") {
    if (const std::string* traditional = Find(kTraditionalChinese, key)) return *traditional;
    if (reportedMissing_.insert(std::string(kTraditionalChinese) + "/" + std::string(key)).second)
      Log::Error("localization: no entry \"" + std::string(key) + "\" in " + kTraditionalChinese +
                 "; the Simplified text is shown");
  }
  if (found) return *found;
  // The language is part of the id, so a key missing in two languages is reported once for each.
  std::string id = language_ + "/" + std::string(key);
  if (reportedMissing_.insert(id).second)
    Log::Error("localization: no entry \"" + std::string(key) + "\" in " + language_);
  return std::string(key);
}

// Looks at the current language's table alone, without the Traditional one, and reports nothing
// when the entry is missing.
bool Localization::Has(std::string_view key) const { return Find(language_, key) != nullptr; }

Localization* Localization::GetOrNull() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetModule<Localization>() : nullptr;
}

Localization& Localization::Get() {
  Localization* l = GetOrNull();
  if (!l) throw std::logic_error("no localization module is running");
  return *l;
}

void Localization::Register(Text* text) {
  if (index_.count(text)) return;
  index_[text] = texts_.size();
  texts_.push_back({text, {}});
  ++registrations_;
  // Content sets the key right after creating the text, so a keyed text is filled in by
  // the next frame boundary, before anything is drawn.
}

void Localization::Unregister(Text* text) {
  auto it = index_.find(text);
  if (it == index_.end()) return;
  size_t i = it->second;
  index_.erase(it);
  // The last entry moves into the gap so that removal needs no shifting, and its index must follow
  // it. With entries A, B, C, removing A leaves C, B and sets C's index to 0.
  if (i + 1 != texts_.size()) {
    texts_[i] = texts_.back();
    index_[texts_[i].text] = i;
  }
  texts_.pop_back();
}

void Localization::ApplyPending() {
  // These three counters make an idle frame cheap: while none has moved since the last pass, the
  // list is not walked.
  const Applied now{version_, LocalizationKey::changes(), registrations_};
  if (now == applied_) return;
  applied_ = now;
  for (auto& entry : texts_) {
    Text& t = *entry.text;
    if (t.localizationKey.empty()) {
      // Forgetting the shown key makes the same key count as new if it is set again later;
      // otherwise the text would keep whatever it was given in between.
      entry.shownKey.clear();
      continue;
    }
    if (entry.shownVersion == version_ && entry.shownKey == t.localizationKey) continue;
    t.text = Translate(t.localizationKey.str());
    entry.shownKey = t.localizationKey;
    entry.shownVersion = version_;
  }
}

// ---------------------------------------------------------------- Text hooks

void Text::OnAttached() {
  if (Localization* l = Localization::GetOrNull()) l->Register(this);
}

void Text::OnDetached() {
  if (Localization* l = Localization::GetOrNull()) l->Unregister(this);
}

// ---------------------------------------------------------------- device language

namespace {

struct LanguageName {
  const char* code;
  const char* name;
};

// Codes are in lower case, as LanguageOfLocale compares them after Lower. Chinese is absent
// because its name also depends on region or script. "in" and "iw" are the older codes for "id"
// and "he".
constexpr LanguageName kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},  {"bn", "Bengali"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},
    {"en", "English"},   {"es", "Spanish"},    {"et", "Estonian"},   {"eu", "Basque"},     {"fa", "Persian"},
    {"fi", "Finnish"},   {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},
    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"in", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},
    {"iw", "Hebrew"},    {"ja", "Japanese"},   {"ko", "Korean"},     {"lt", "Lithuanian"}, {"lv", "Latvian"},
    {"ms", "Malay"},     {"nb", "Norwegian"},  {"nl", "Dutch"},      {"nn", "Norwegian"},  {"no", "Norwegian"},
    {"pl", "Polish"},    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sk", "Slovak"},
    {"sl", "Slovenian"}, {"sr", "Serbian"},    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"ur", "Urdu"},       {"vi", "Vietnamese"},
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for negative values, which a plain char can hold for
  // bytes above 127.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string LanguageOfLocale(std::string_view locale) {
  // "ll_RR.encoding@modifier", also "ll-Script-RR".
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> parts;
  size_t start = 0;
  // With <= an empty locale still yields one empty part, so parts.front() below is valid.
  // "zh-Hant-HK" gives "zh", "hant", "hk".
  while (start <= locale.size()) {
    size_t sep = locale.find_first_of("_-", start);
    if (sep == std::string_view::npos) sep = locale.size();
    parts.push_back(Lower(locale.substr(start, sep - start)));
    start = sep + 1;
  }
  const std::string& lang = parts.front();
  if (lang == "zh") {
    for (size_t i = 1; i < parts.size(); ++i)
      if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo" || parts[i] == "hant")
        return "Chinese (Traditional)";
    return "Chinese (Simplified)";
  }
  for (const LanguageName& l : kLanguages)
    if (lang == l.code) return l.name;
  return "English";  // "C", "POSIX" and anything unknown
}

}  // namespace

// The literal must stay equal to the one LanguageOfLocale returns.
bool DeviceReadsTraditionalChinese(const std::optional<std::string>& langArg) {
  return DeviceLanguageName(langArg) == "Chinese (Traditional)";
}

std::string DeviceLanguageName(const std::optional<std::string>& langArg) {
  if (langArg && !langArg->empty()) return LanguageOfLocale(*langArg);
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // The first non-empty variable decides even if its language is unknown: LC_ALL=C with
    // LANG=fr_FR gives "English".
    if (v && *v) return LanguageOfLocale(v);
  }
  return "English";
}

}  // namespace bistrova
