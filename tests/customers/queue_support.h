#pragma once
// The customer queue as the player sees it in the real "Game" scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/boot_support.h"
#include "order/anima_controller.h"
#include "platform/animator.h"
#include "platform/scene.h"

namespace bistrova::testing_support {

class QueueTest : public BootTest {
 public:
  GameObject& queue() { return *director().customer; }
  GameObject& front() { return *queue().GetChild(0); }
  Animator& AnimatorOf(GameObject& customer) { return *customer.GetComponent<Animator>(); }
  AnimaController& FacesOf(GameObject& customer) { return *customer.GetComponent<AnimaController>(); }

  // Model numbers of the customers standing in the queue, front first, read from the
  // names of their models ("customer_3(Clone)").
  std::vector<int> Shown() {
    std::vector<int> models;
    for (int i = 0; i < queue().childCount(); ++i) {
      const std::string& name = queue().GetChild(i)->name;
      const std::string stem = "customer_";
      EXPECT_EQ(name.rfind(stem, 0), 0u) << name;
      models.push_back(std::stoi(name.substr(stem.size())));
    }
    return models;
  }

  // Index of the one face shown, -1 when none or several are.
  static int ShownFace(AnimaController& faces) {
    int shown = -1;
    for (size_t g = 0; g < faces.emotion.size(); ++g)
      if (faces.emotion[g]->activeSelf()) {
        if (shown >= 0) return -1;
        shown = static_cast<int>(g);
      }
    return shown;
  }

  // Every customer on his spot, waiting, with the blinking face.
  void ExpectWaitingQueue() {
    GameObject& spots = *director().customerPos;
    ASSERT_EQ(director().customerAnima.size(), static_cast<size_t>(queue().childCount()));
    for (int i = 0; i < queue().childCount(); ++i) {
      SCOPED_TRACE("place " + std::to_string(i));
      GameObject& c = *queue().GetChild(i);
      EXPECT_NEAR(Distance(c.localPosition(), spots.GetChild(i)->localPosition()), 0, 1e-5f);
      EXPECT_EQ(director().customerAnima[static_cast<size_t>(i)].get(), &AnimatorOf(c));
      EXPECT_EQ(AnimatorOf(c).GetInteger("stateNum"), 88);
      EXPECT_EQ(AnimatorOf(c).GetInteger("IdleNum"), i);
      EXPECT_EQ(ShownFace(FacesOf(c)), 1);
    }
  }

  // The scene loads again, as after a settled order, up to the new director's first frame.
  void ReloadGame() {
    Ref<GameManager> last = GameManager::gmInstence;
    engine().scenes().LoadScene("Game");
    ASSERT_TRUE(session().RunUntil([&] { return !last && InGame(); }, 5));
  }

  // What the settlement does to the record before the scene is loaded again.
  void SettleOrder() {
    director().gameData->isLine = true;
    director().SaveData();
  }
};

}  // namespace bistrova::testing_support
