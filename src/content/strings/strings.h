#pragma once
// The interface texts in the three languages, by key. Texts set their localizationKey to
// one of these keys; figures (coins, day number, percentages) are written by the game.
#include <span>
#include <string_view>

namespace bistrova {
class Localization;
namespace content {

struct StringRow {
  std::string_view key;
  std::string_view chinese;
  std::string_view arabic;
  std::string_view english;
  std::string_view traditional;  // the Chinese text in Traditional characters (Taiwan, Hong Kong, Macao)
};

std::span<const StringRow> StringTable();

// Adds the tables under the language names the game sets ("Chinese", "Arabic", "English"),
// and the Traditional Chinese texts under Localization::kTraditionalChinese.
void RegisterStrings(Localization& localization);

}  // namespace content
}  // namespace bistrova
