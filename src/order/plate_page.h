#pragma once
// Paging of the stage-one ingredient list: three pages under "Image/FoodList/Viewport",
// one shown at a time; the arrows page forward and back, wrapping round.
#include "platform/behaviour.h"
#include "platform/object.h"

namespace bistrova {

class PlatePage : public Behaviour {
 public:
  static constexpr int kPages = 3;

  Ref<GameObject> contentView;  // its children are the pages
  int pageNum = 0;

  void Start() override;
  // 1: next page, 0: previous page; any other value keeps the page.
  void SetPage(int direction);
};

}  // namespace bistrova
