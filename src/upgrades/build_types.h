#pragma once
// The seventeen restaurant items. The member names are preference keys and scene object
// names, spelled exactly as here.
#include <array>
#include <string_view>

namespace bistrova {

enum class BuildTypes {
  table0,
  table1,
  table2,
  table3,
  clock,
  machine,
  sign,
  outsideTable0,
  outsideTable1,
  bar,
  tree1,
  tree2,
  tree3,
  tree4,
  tree5,
  tree6,
  tree7,
};

inline constexpr int kBuildTypeCount = 17;
inline constexpr std::array<std::string_view, kBuildTypeCount> kBuildTypeNames = {
    "table0", "table1", "table2", "table3", "clock", "machine", "sign",  "outsideTable0", "outsideTable1",
    "bar",    "tree1",  "tree2",  "tree3",  "tree4", "tree5",   "tree6", "tree7"};

inline std::string_view BuildTypeName(BuildTypes t) { return kBuildTypeNames[static_cast<int>(t)]; }

}  // namespace bistrova
