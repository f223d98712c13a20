/*
 * Turns the game's state into a list of named elements and lines of news for a screen reader.
 * Refresh rebuilds the list from the focus ring's stops; Press and Focus look an id up in the
 * latest list and hand the request to the ring, so they find nothing before the first Refresh.
 * TakeNews works apart from that list: it compares the order, stage, settlement and picked object
 * with those of its previous call and makes lines of the changes.
 */
#include "app/runner/reader_feed.h"

#include <algorithm>
#include <cctype>

#include "core/foods_type.h"
#include "hud/canvas_on_click.h"
#include "order/food_type.h"
#include "order/game_manager.h"
#include "order/part_one_basket.h"
#include "order/part_two_chop_on_trigger.h"
#include "platform/localization.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/widgets.h"

namespace bistrova {

namespace {

std::string Say(std::string_view key) {
  Localization* l = Localization::GetOrNull();
  // Without a Localization the key itself is returned, so there is still something to read.
  return l ? l->Translate(key) : std::string(key);
}

std::string FoodName(int food) {
  const std::string_view name = FoodsTypeName(static_cast<FoodsType>(food));
  return name.empty() ? std::string() : Say("food_" + std::string(name));
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  const std::string comma = Say("reader_comma");
  for (const std::string& p : parts) {
    // A food without a name is left out together with its comma, so no two commas meet.
    if (p.empty()) continue;
    if (!out.empty()) out += comma;
    out += p;
  }
  return out;
}

// "SetBtn" -> "Set", "purple_cabbage(Clone)" -> "Purple cabbage": words of the object's name.
std::string Readable(std::string name) {
  // The clone mark goes first so that the tails are at the end when they are looked for:
  // "SetBtn(Clone)" becomes "SetBtn", then "Set". A name that is nothing but a tail is kept.
  if (const size_t clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
  for (const char* tail : {"Button", "Btn"})
    if (name.size() > std::string_view(tail).size() && name.ends_with(tail))
      name.erase(name.size() - std::string_view(tail).size());
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool gap = c == '_' || c == '-' || c == ' ';
    // A capital starts a word only after a small letter, so a run of capitals stays together:
    // "chopUI" becomes "Chop ui". The casts matter because isupper and islower are undefined for
    // negative values.
    const bool wordStart = std::isupper(c) && i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]));
    if ((gap || wordStart) && !out.empty() && out.back() != ' ') out += ' ';
    if (!gap) out += static_cast<char>(out.empty() ? std::toupper(c) : std::tolower(c));
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out.empty() ? "Button" : out;
}

// 1 to 3 while a cooking stage runs, else 0.
int RunningStage() {
  const CanvasOnClick* hud = CanvasOnClick::instence.get();
  if (!hud || !hud->progress) return 0;
  const GameObject* panel = hud->progress->parent();
  // steps counts from 0, so 0 is stage 1. The clamp also keeps the result a valid index into the
  // stage names in TakeNews.
  return panel && panel->activeInHierarchy() ? std::clamp(hud->steps + 1, 1, 3) : 0;
}

}  // namespace

// The first match wins, from the most telling name to the least: the element's text, the dish, the
// food, the bread, then the object's name.
std::string ReaderName(const PressableElement& element) {
  if (!element.name.empty()) return element.name;
  const GameObject* o = element.object.get();
  if (!o) return "Button";
  if (const auto* dish = o->GetComponent<PartOneBasket>()) {
    // The number is the place among the siblings, counted from 1. If foodTypeName is not a known
    // food, the dish is read by its number alone.
    std::string name = Say("reader_dish") + " " + std::to_string(o->GetSiblingIndex() + 1);
    if (const auto food = FoodsTypeFromName(dish->foodTypeName))
      name += Say("reader_colon") + FoodName(static_cast<int>(*food));
    return name;
  }
  if (const auto* food = o->GetComponent<FoodType>()) {
    const std::string name = FoodName(static_cast<int>(food->foodType));
    if (!name.empty()) return name;
  }
  if (o->GetComponent<PartTwoChopOnTrigger>()) return Say("reader_bread");
  return Readable(o->name);
}

int ReaderFeed::IdOf(GameObject* object) {
  // Entries whose object is gone are dropped before the search. nextId_ only grows, so an id a
  // reader still holds does not pass to another element.
  std::erase_if(ids_, [](const auto& entry) { return !entry.first; });
  for (const auto& [ref, id] : ids_)
    if (ref.get() == object) return id;
  ids_.emplace_back(object, nextId_);
  return nextId_++;
}

bool ReaderFeed::Refresh(Engine& engine) {
  const FocusRing* ring = engine.GetModule<FocusRing>();
  // Without a ring the pressable elements are listed, none of them picked or focused, and Press
  // and Focus return false.
  std::vector<PressableElement> stops = ring ? ring->Stops(engine) : PressableElements(engine);
  std::vector<ReaderElement> now;
  std::vector<Ref<GameObject>> objects;
  now.reserve(stops.size());
  for (const PressableElement& e : stops) {
    // Skipped before either list grows: now and objects must keep the same indexes, because
    // ObjectOf finds a place in one and reads the other.
    if (!e.object) continue;
    ReaderElement r;
    r.id = IdOf(e.object.get());
    r.name = ReaderName(e);
    r.enabled = e.enabled;
    r.picked = ring && ring->picked() == e.object.get();
    r.focused = ring && ring->shown() && ring->focused() == e.object.get();
    now.push_back(std::move(r));
    objects.push_back(e.object);
  }
  // The sizes are compared first because this form of std::equal takes the second range to be at
  // least as long as the first.
  const bool changed = now.size() != elements_.size() ||
                       !std::equal(now.begin(), now.end(), elements_.begin(), [](const auto& a, const auto& b) {
                         return a.id == b.id && a.name == b.name && a.enabled == b.enabled && a.picked == b.picked &&
                                a.focused == b.focused;
                       });
  elements_ = std::move(now);
  objects_ = std::move(objects);
  return changed;
}

GameObject* ReaderFeed::ObjectOf(int id) const {
  for (size_t i = 0; i < elements_.size(); ++i)
    if (elements_[i].id == id) return objects_[i].get();
  return nullptr;
}

bool ReaderFeed::Press(Engine& engine, int id) {
  FocusRing* ring = engine.GetModule<FocusRing>();
  GameObject* o = ObjectOf(id);
  if (!ring || !o) return false;
  ring->RequestPress(o);
  return true;
}

bool ReaderFeed::Focus(Engine& engine, int id) {
  FocusRing* ring = engine.GetModule<FocusRing>();
  GameObject* o = ObjectOf(id);
  if (!ring || !o) return false;
  ring->RequestFocus(o);
  return true;
}

std::vector<std::string> ReaderFeed::TakeNews(Engine& engine) {
  std::vector<std::string> news;
  const GameManager* gm = GameManager::gmInstence.get();
  const GameData* data = gm ? gm->gameData : nullptr;
  if (data) {
    // plateNum is raised to 0 before the cast, since a negative value would turn into a huge
    // size_t. With five counts and a plateNum of 3, the first three foods are the order.
    const size_t n = std::min(data->foodCountNum.size(), static_cast<size_t>(std::max(0, data->plateNum)));
    std::vector<int> order(data->foodCountNum.begin(), data->foodCountNum.begin() + static_cast<long>(n));
    if (!order.empty() && order != order_) {
      std::vector<std::string> names;
      for (int food : order) names.push_back(FoodName(food));
      news.push_back(Say("order") + Say("reader_colon") + Joined(names));
    }
    // Stored even when empty and unread, so the same order coming back after an empty one is read
    // out again.
    order_ = std::move(order);
  }

  const int stage = RunningStage();
  if (stage != stage_ && stage > 0) {
    static constexpr const char* kStageNames[] = {"step_place", "step_stack", "step_cut"};
    news.push_back(Say(kStageNames[stage - 1]));
  }
  // Stage 0 is stored without a line, so a stage that starts again after a pause between stages is
  // announced again.
  stage_ = stage;

  const CanvasOnClick* hud = CanvasOnClick::instence.get();
  const bool settling = hud && hud->settle && hud->settle->activeInHierarchy();
  // Read once, on the call that first sees the panel open. A count of 2 adds "great"; one outside
  // 0 to 3 leaves the line without a grade.
  if (settling && !settling_ && data) {
    static constexpr const char* kGrades[] = {"oops", "good", "great", "perfect"};
    std::string line = Say("order_complete");
    if (data->count >= 0 && data->count <= 3) line += Say("reader_colon") + Say(kGrades[data->count]);
    news.push_back(line);
  }
  settling_ = settling;

  const FocusRing* ring = engine.GetModule<FocusRing>();
  GameObject* picked = ring ? ring->picked() : nullptr;
  if (picked && picked != picked_.get()) {
    PressableElement e;
    e.object = picked;
    news.push_back(ReaderName(e) + Say("reader_colon") + Say("reader_picked"));
  }
  // Letting go stores null without a line, so picking the same object up again is news.
  picked_ = picked;
  return news;
}

}  // namespace bistrova
