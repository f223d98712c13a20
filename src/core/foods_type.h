#pragma once
// The 27 ingredients. Their names are also the texts of GameData::foodName and the last
// part of the ingredient resource paths, so they must stay spelled exactly like this.
#include <array>
#include <optional>
#include <string_view>

namespace bistrova {

enum class FoodsType : int {
  apple = 0,
  avocado = 1,
  bacon = 2,
  banana = 3,
  beef = 4,
  blueberry = 5,
  cabbage = 6,
  carrot = 7,
  cheese = 8,
  chicken = 9,
  cucumber = 10,
  egg = 11,
  fish = 12,
  green_pepper = 13,
  onion = 14,
  potato = 15,
  purple_cabbage = 16,
  purple_potato = 17,
  sauce1 = 18,
  sauce2 = 19,
  sauce3 = 20,
  sauce5 = 21,
  sauce6 = 22,
  sausage = 23,
  shrimp = 24,
  strawberry = 25,
  tomato = 26,
};

inline constexpr int kFoodsTypeCount = 27;

// Index = FoodsType value.
inline constexpr std::array<std::string_view, kFoodsTypeCount> kFoodsTypeNames = {
    "apple",  "avocado", "bacon",          "banana",        "beef",       "blueberry", "cabbage",
    "carrot", "cheese",  "chicken",        "cucumber",      "egg",        "fish",      "green_pepper",
    "onion",  "potato",  "purple_cabbage", "purple_potato", "sauce1",     "sauce2",    "sauce3",
    "sauce5", "sauce6",  "sausage",        "shrimp",        "strawberry", "tomato",
};

// Empty for a value outside 0..26 (an int read from a file may be anything).
constexpr std::string_view FoodsTypeName(FoodsType type) {
  const int i = static_cast<int>(type);
  return i >= 0 && i < kFoodsTypeCount ? kFoodsTypeNames[static_cast<std::size_t>(i)] : std::string_view{};
}

constexpr std::optional<FoodsType> FoodsTypeFromName(std::string_view name) {
  for (int i = 0; i < kFoodsTypeCount; ++i)
    if (kFoodsTypeNames[static_cast<std::size_t>(i)] == name) return static_cast<FoodsType>(i);
  return std::nullopt;
}

}  // namespace bistrova
