#include "app/runner/ui_dump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/screen_layout.h"
#include "platform/ui/pressables.h"

namespace bistrova {

namespace {
// Hundredths of a pixel are plenty, and keep the file readable.
double Px(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
}  // namespace

std::string UiDumpJson(Engine& engine, const std::string& moment) {
  const std::vector<PressableElement> elements = PressableElements(engine);
  const float h = static_cast<float>(engine.screenHeight());
  const PixelRect strip = SafeArea::BannerStrip(engine);
  using Json = nlohmann::ordered_json;
  // Texts are the game's own UTF-8; a stray byte is replaced rather than failing the dump.
  const auto dump = [](const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); };
  std::string out =
      "{\"moment\": " + dump(moment) +
      ",\n \"window\": " + dump(Json::array({engine.screenWidth(), engine.screenHeight()})) +
      ",\n \"banner\": " + dump(Json::array({Px(strip.x), Px(h - strip.top()), Px(strip.width), Px(strip.height)})) +
      ",\n \"elements\": [";
  // One element a line: easy to read and to compare between runs.
  for (size_t i = 0; i < elements.size(); ++i) {
    const PressableElement& e = elements[i];
    Json item;
    item["path"] = e.path;
    if (!e.text.empty()) item["text"] = e.text;
    if (!e.name.empty()) item["name"] = e.name;
    item["rect"] = {Px(e.rect.x), Px(e.rect.y), Px(e.rect.width), Px(e.rect.height)};
    item["enabled"] = e.enabled;
    if (e.backdrop) item["backdrop"] = true;
    out += (i ? ",\n  " : "\n  ") + dump(item);
  }
  out += elements.empty() ? "]}\n" : "\n ]}\n";
  return out;
}

bool WriteUiDump(const std::filesystem::path& file, Engine& engine, const std::string& moment, std::string* error) {
  if (files::WriteFileAtomic(file, UiDumpJson(engine, moment))) return true;
  if (error) *error = "cannot write " + file.string();
  return false;
}

}  // namespace bistrova
