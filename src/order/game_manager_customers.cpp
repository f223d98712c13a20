// The customer queue: built from the saved list at scene start, its animators set to
// waiting, and moved on at settlement (the served customer walks off, the rest step up).
#include <algorithm>
#include <string>
#include <vector>

#include "order/game_manager.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_lookup.h"
#include "platform/tween.h"

namespace bistrova {

namespace {

// There must be fewer places than models: the queue holds no model twice, so the redraw in
// SetCustomerLineUp needs an unused one. With three customers standing, three of the six are still
// free.
constexpr int kQueuePlaces = 4;
constexpr int kCustomerModels = 6;

// Values for the animators' "stateNum" parameter; they have to agree with the animation graph.
constexpr int kWaiting = 88;
constexpr int kLeaving = 5;
constexpr int kSteppingUp = 6;

constexpr Vec3 kLeaveTurn{0, -90, 0};
constexpr float kLeaveTurnSeconds = 1.0f;
constexpr float kLeaveX = -7.65f;
constexpr float kLeaveSeconds = 4.0f;
constexpr float kStepUpSeconds = 1.0f;

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The list comes from the save file: only real, distinct model numbers, one per spot.
void DropUnusable(std::vector<int>& marks) {
  // Keeps the first of equal entries and the order of the rest: {2, 2, 9, 5} becomes {2, 5}, as
  // the second 2 is a repeat and 9 is no model.
  std::vector<int> kept;
  for (int mark : marks) {
    if (mark >= 0 && mark < kCustomerModels && !Contains(kept, mark) && kept.size() < kQueuePlaces) {
      kept.push_back(mark);
      continue;
    }
    Log::Error("GameManager: saved customer queue entry " + std::to_string(mark) + " dropped");
  }
  marks = std::move(kept);
}

GameObject& Holder(const Ref<GameObject>& holder, const char* what) {
  return SceneLookup("GameManager").Need(holder.get(), what);
}

}  // namespace

// Fills four places from the saved list, then by drawing. A saved {3, 0, 5, 1} loses its served
// front 3; 0, 5 and 1 take places 0 to 2, and place 3 gets a model drawn from 2, 3 and 4.
void GameManager::SetCustomerLineUp() {
  GameObject& queue = Holder(customer, "customer holder");
  GameObject& spots = Holder(customerPos, "customer spots");
  // Checked before the record changes, so a broken scene leaves the saved queue alone.
  if (allHumanModel.size() < kCustomerModels || std::count(allHumanModel.begin(), allHumanModel.end(), nullptr) > 0)
    throw MissingReferenceError("GameManager: the scene has not all six customer templates");
  if (spots.childCount() < kQueuePlaces)
    throw MissingReferenceError("GameManager: the scene has fewer than four customer spots");

  auto join = [&](int model, int place) {
    Instantiate(*allHumanModel[static_cast<size_t>(model)], &queue);
    // The new customer is expected as child number place, so customers must join in order and the
    // holder must start empty.
    GameObject* joined = queue.GetChild(place);
    if (joined) joined->SetLocalPosition(spots.GetChild(place)->localPosition());
  };

  std::vector<int>& marks = gameData->lineUpMark;
  if (gameData->isLine) {
    // The front customer was served last time.
    if (!marks.empty()) marks.erase(marks.begin());
    // Filtered after the front is erased: the other way round, a bad front entry would be dropped
    // here and the erase would then take a customer still waiting.
    DropUnusable(marks);
    for (size_t i = 0; i < marks.size(); ++i) join(marks[i], static_cast<int>(i));
  } else {
    marks.clear();
  }
  // Tops up a shortened queue and builds a whole one alike, since the list is empty without a
  // saved line.
  for (int place = static_cast<int>(marks.size()); place < kQueuePlaces; ++place) {
    int model = RandomRange(0, kCustomerModels);
    while (Contains(marks, model)) model = RandomRange(0, kCustomerModels);
    join(model, place);
    marks.push_back(model);
  }
}

void GameManager::SetCustomerAnima() {
  GameObject& queue = Holder(customer, "customer holder");
  // One slot per child, null where the animator is missing, so that slot i stays customer i.
  customerAnima.assign(static_cast<size_t>(queue.childCount()), nullptr);
  for (int i = 0; i < queue.childCount(); ++i) {
    Animator* animator = queue.GetChild(i)->GetComponent<Animator>();
    if (!animator) {
      Log::Error("GameManager: customer " + std::to_string(i) + " has no animator");
      continue;
    }
    customerAnima[static_cast<size_t>(i)] = animator;
    if (i > 0) animator->SetInteger("IdleNum", i);
    animator->SetInteger("stateNum", kWaiting);
  }
}

// The list is rebuilt first, which also puts everyone back to waiting; the states set below then
// replace that. The served customer stays in the holder here, and its entry leaves the saved list
// at the next SetCustomerLineUp.
void GameManager::SetAnima() {
  SetCustomerAnima();
  GameObject& queue = *customer;
  if (queue.childCount() == 0) return;
  auto setState = [this](int place, int value) {
    if (Animator* a = customerAnima[static_cast<size_t>(place)].get()) a->SetInteger("stateNum", value);
  };

  GameObject* served = queue.GetChild(0);
  setState(0, kLeaving);
  DOLocalRotate(served, kLeaveTurn, kLeaveTurnSeconds);
  DOLocalMoveX(served, kLeaveX, kLeaveSeconds);

  // Each target is read as the tween is made: customer 2 heads for where customer 1 stands now.
  for (int i = 1; i < queue.childCount(); ++i)
    DOLocalMove(queue.GetChild(i), queue.GetChild(i - 1)->localPosition(), kStepUpSeconds);
  for (int i = 1; i < queue.childCount(); ++i) setState(i, kSteppingUp);
}

}  // namespace bistrova
