#pragma once
// The settings window's rows, laid out anew as the window's shape changes: one column on a
// tall screen, two side by side on a landscape one (or where one column would not fit).
// Every row that takes a press stands at least a finger (48 dp) from the next, so the rows
// take as much room as the screen's finger needs and the window grows with them.
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

namespace bistrova::content {

class SettingsLayout : public Behaviour {
 public:
  // The window sized and filled; the first child of the window, the title ribbon, stays
  // on its top edge.
  Ref<GameObject> window;
  Ref<GameObject> ribbon;

  // A row: its objects, each at a sideways offset from the row's centre (never mirrored:
  // a row mirrors its own insides). pressable: it takes a press, so it keeps a finger's
  // height. withNext: it stays in the same column as the row after it (a caption).
  struct Row {
    std::vector<std::pair<Ref<GameObject>, float>> parts;
    float height = 140;
    bool pressable = true;
    bool withNext = false;
  };
  // Rows go down in the order they are added.
  void Add(Row row) { rows_.push_back(std::move(row)); }
  void Add(GameObject* object, float height, bool pressable = true);

  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }
  // Lays the rows out now.
  void Apply();

  bool twoColumns() const { return twoColumns_; }

  static constexpr float kColumnWidth = 800;
  // Side by side, each column has room for the language arrows clear of the window's edge.
  static constexpr float kSideColumnWidth = 880;
  static constexpr float kTop = 130;    // the ribbon's room over the first row
  static constexpr float kBottom = 60;  // under the last row
  static constexpr float kGap = 14;     // between pressable rows, over the finger

 private:
  std::vector<Row> rows_;
  bool twoColumns_ = false;
};

}  // namespace bistrova::content
