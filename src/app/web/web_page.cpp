/*
 * Tells the page around the game about the language, blocking notices and the first frame, through
 * the Module.bistrovaPage object; where that object is absent the calls do nothing.
 * SendPageLanguage narrows the name with PageLanguageFor, gathers the matching texts as JSON and
 * sends them in one call. The JavaScript side copies each C string before it returns, so
 * temporaries may be passed.
 */
#include "app/web/web_page.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "content/strings/strings.h"

namespace bistrova::web {
namespace {

// JavaScript inside: not for clang-format.
// clang-format off
EM_JS(void, bistrova_page_language, (const char* lang, const char* dir, const char* texts), {
  const page = Module.bistrovaPage;
  if (page) page.setLanguage(UTF8ToString(lang), UTF8ToString(dir), JSON.parse(UTF8ToString(texts)));
});
EM_JS(void, bistrova_page_notice, (const char* id, const char* key), {
  const page = Module.bistrovaPage;
  if (page) page.notice(UTF8ToString(id), UTF8ToString(key), {kind : 'blocking'});
});
EM_JS(void, bistrova_page_first_frame, (), {
  const page = Module.bistrovaPage;
  if (page && page.firstFrame) page.firstFrame();
});
// clang-format on

}  // namespace

// Matches by case-sensitive substring: "Chinese (Taiwan)" gives "Chinese", and a name holding
// neither word gives "English".
std::string PageLanguageFor(std::string_view languageName) {
  if (languageName.find("Chinese") != std::string_view::npos) return "Chinese";
  if (languageName.find("Arabic") != std::string_view::npos) return "Arabic";
  return "English";
}

void SendPageLanguage(const std::string& languageName, bool traditional) {
  const std::string language = PageLanguageFor(languageName);
  nlohmann::json texts = nlohmann::json::object();
  for (const content::StringRow& row : content::StringTable()) {
    if (!row.key.starts_with("web_")) continue;
    // A row with no Traditional text falls back to its other Chinese text, so the page does not
    // get a blank.
    const std::string_view chinese = traditional && !row.traditional.empty() ? row.traditional : row.chinese;
    const std::string_view text = language == "Chinese" ? chinese : language == "Arabic" ? row.arabic : row.english;
    texts[std::string(row.key)] = std::string(text);
  }
  const char* lang = language == "Chinese" ? (traditional ? "zh-TW" : "zh-CN") : language == "Arabic" ? "ar" : "en";
  bistrova_page_language(lang, language == "Arabic" ? "rtl" : "ltr", texts.dump().c_str());
}

void ShowBlockingNotice(const char* id, const char* key) { bistrova_page_notice(id, key); }

void PageFirstFrame() { bistrova_page_first_frame(); }

}  // namespace bistrova::web
