// Settlement of an order (grade, payment, day counters, the day panel) and the coins of
// rewarded adverts.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_facade.h"
#include "core/coins.h"
#include "hud/canvas_on_click.h"
#include "hud/hud_lookup.h"
#include "hud/sound_manager.h"
#include "order/game_manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/resources.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "skins/skin_controller.h"

namespace bistrova {

namespace {

// By stage score 0 to 3.
constexpr std::array<float, 4> kStageWeight{0.0f, 0.3f, 0.5f, 1.0f};
constexpr std::array<const char*, 4> kStageEmoji{"emoji_6", "emoji_5", "emoji_4", "emoji_1"};

// By grade 0 to 3: coins drawn from [min, end), the first of five emoji templates.
struct Payment {
  // Both bounds go to RandomRange as they stand when EmojiUiShow draws the payment.
  int min;
  int end;
  // The five templates run on from this index: grade 0 uses 10 to 14, grades 1 and 2 share 5 to 9,
  // and grade 3 uses 0 to 4.
  int firstEmoji;
  bool victory;
};
constexpr std::array<Payment, 4> kPayment{{
    {10, 60, 10, false},
    {60, 100, 5, false},
    {90, 140, 5, false},
    {140, 200, 0, true},
}};
constexpr int kEmojiCopies = 5;

constexpr int kAdvertCoins = 500;
constexpr int kDaySlots = 4;
constexpr Color kDayDone{0.8f, 0.7f, 0.4f, 1};

bool IsStageScore(int score) { return score >= 0 && score <= 3; }

// Turns the summed stage weights into a grade. The exact comparison works because three weights of
// 1.0 add up to 3 without rounding. Scores 3, 2 and 1 give 1.0 + 0.5 + 0.3 = 1.8, grade 2; three
// scores of 1 give about 0.9, grade 0.
int GradeOf(float sum) {
  if (sum == 3.0f) return 3;
  if (sum >= 1.5f) return 2;
  if (sum >= 1.0f) return 1;
  return 0;
}

using hud::Child;
using hud::ChildAt;
using hud::ImageOf;
using hud::Need;
using hud::Part;
using hud::TextOf;

using hud::Director;

SoundManager* Sounds() { return hud::Sounds("settlement"); }

// Interface on a screen-space canvas is laid out in screen pixels already; anything else
// is seen through the main camera.
Vec3 ScreenPointOf(const GameObject& o) {
  const Canvas* canvas = o.GetComponentInParent<Canvas>();
  if (canvas && canvas->renderMode == CanvasMode::ScreenSpace) return o.position();
  Camera* camera = Camera::main();
  if (!camera) throw MissingReferenceError("CanvasOnClick: no main camera to place the settlement coins");
  return camera->WorldToScreenPoint(o.position());
}

// The tween can outlive the image, so both callbacks go through a Ref and do nothing once it is
// gone. An empty done means no completion callback is attached.
void TweenColor(Image& image, Color to, float duration, Ease ease, int loops, std::function<void()> done) {
  Ref<Image> target = &image;
  Tween& t = DOColor(
      &image, [target] { return target ? target->color : Color{}; },
      [target](Color c) {
        if (target) target->color = c;
      },
      to, duration);
  t.SetEase(ease).SetLoops(loops);
  if (done) t.OnComplete(std::move(done));
}

}  // namespace

// ---------------------------------------------------------------- grade and payment

void CanvasOnClick::CountScore() {
  GameManager& director = Director();
  GameData& data = *director.gameData;
  // The sum builds up in the member num, which starts at 0 and is not cleared here, so the grade
  // holds for one call per HUD object. Scores outside 0 to 3 add nothing.
  for (int score : data.eachPart)
    if (IsStageScore(score)) num += kStageWeight[static_cast<size_t>(score)];
  // EmojiUiShow reads this grade to choose the payment, so the score must be counted before Settle
  // opens the panel.
  data.count = GradeOf(num);
  director.SaveData();
}

// Opens the settlement panel: one face per stage from the saved scores, then the payment drawn by
// EmojiUiShow, then the two button amounts. Nothing is paid here; that waits for SettleOnClick.
void CanvasOnClick::Settle() {
  Need(coinPos.get(), "coin counter").SetActive(true);
  settle = &Child(*gameObject(), "Settle");
  settle->SetActive(true);
  DOScale(&Child(*settle, "noThanks"), 1.0f, 3.5f).SetEase(Ease::InBack);

  const std::vector<int>& scores = Director().gameData->eachPart;
  GameObject& faces = Child(*settle, "settleImage");
  for (int i = 0; i < 3; ++i) {
    emojiName = "Settle/";
    // A record read from a file may hold fewer scores; a missing one shows like a bad one.
    const int score = i < static_cast<int>(scores.size()) ? scores[static_cast<size_t>(i)] : -1;
    Image& face = ImageOf(ChildAt(ChildAt(faces, i), 0));
    if (IsStageScore(score)) {
      emojiName += kStageEmoji[static_cast<size_t>(score)];
      face.sprite = Resources::LoadSprite(emojiName);
    } else {
      face.sprite = nullptr;
    }
  }
  // Must run before the labels below, because it draws settleNum. A draw of 100 puts 300 on the
  // advert button and 100 on the plain one.
  EmojiUiShow();
  // Each button says what it pays: collect the amount drawn, or three times it after the
  // advert (a base amount on the advert's button read as if it were the advert's prize).
  TextOf(Child(*settle, "RewardBtn/CoinText")).text = std::to_string(3 * settleNum);
  TextOf(Child(*settle, "noThanks/Amount")).text = std::to_string(settleNum);
}

void CanvasOnClick::EmojiUiShow() {
  GameManager& director = Director();
  const int grade = director.gameData->count;
  // An unknown grade has no payment row, so settleNum stays as it was and no emoji are created.
  if (grade < 0 || grade > 3) return;
  const Payment& pay = kPayment[static_cast<size_t>(grade)];
  // Drawn once and kept in the member, so the amount shown on the buttons is the one SettleOnClick
  // later pays.
  settleNum = RandomRange(pay.min, pay.end);
  if (pay.victory) {
    GameObject& effect = Child(Need(director.allModel.get(), "allModel"), "winEffect");
    for (int i = 0; i < 2; ++i) Part<ParticleSystem>(ChildAt(effect, i), "particle effect").Play();
    if (SoundManager* s = Sounds()) s->PlayVictorySound();
  }

  GameObject& area = Need(emojiUi.get(), "emoji area");
  for (int i = 0; i < kEmojiCopies; ++i) {
    const size_t index = static_cast<size_t>(pay.firstEmoji + i);
    const Prefab* emoji = index < settleEmoji.size() ? settleEmoji[index] : nullptr;
    if (!emoji) {
      Log::Error("HUD: no settlement emoji template " + std::to_string(index));
      continue;
    }
    // The placeholder only lends its position, rotation and scale. The copy becomes another child
    // of the same area, and EmojiSettle looks for the copies after the five placeholders.
    const GameObject& spot = ChildAt(area, i);
    GameObject* copy = Instantiate(*emoji, &area);
    copy->SetLocalPosition(spot.localPosition());
    copy->SetLocalRotation(spot.localRotation());
    copy->SetLocalScale(spot.localScale());
  }
}

// ---------------------------------------------------------------- collecting

void CanvasOnClick::SettleOnClick(bool isAd) {
  // The buttons stay pressable while the panel slides away and an advert's reward can
  // still arrive: one order is paid once.
  if (settlementPaid_) {
    Log::Info("HUD: this order is already settled");
    return;
  }
  // The advert path only asks for the advert and pays nothing yet. When the reward arrives,
  // GetReward triples settleNum and calls this method again with isAd false.
  if (isAd) {
    if (Middleware* ads = Middleware::adInhere.get())
      ads->ShowRewardAd("Settle");
    else
      Log::Error("HUD: no ad façade; the settlement advert is not requested");
    return;
  }
  // Set before any payment or animation, so a second tap or a late advert reward stops at the
  // check above.
  settlementPaid_ = true;
  if (SoundManager* s = Sounds()) s->PlayPointSound();
  StartCoroutine(EmojiSettle());

  GameManager& director = Director();
  GameData& data = *director.gameData;
  Coins::Earn(data, settleNum);
  data.isLine = true;
  data.orderCount = SaturatingAdd(data.orderCount, 1);
  if (data.orderCount >= 4) {
    // Keeps the count within the four slots of the day panel: after order 4 the increment gives 5,
    // and 5 % 4 == 1 restarts it at 1.
    if (data.orderCount % 4 == 1) data.orderCount = 1;
    data.levelNum = SaturatingAdd(data.levelNum, 1);
  }
  director.SaveData();
  director.SetAnima();

  if (!settle) settle = &Child(*gameObject(), "Settle");
  GameObject& panel = *settle;
  DOLocalMoveY(&Child(panel, "settleImage"), 1160.0f, 0.5f);
  DOMoveY(&Child(panel, "RewardBtn"), -127.0f, 0.5f);
  Ref<CanvasOnClick> self = this;
  // The day panel opens only when this slide ends. The HUD may be destroyed within that half
  // second, so the callback holds a Ref and checks it.
  DOLocalMoveY(&Child(panel, "noThanks"), -1276.0f, 0.5f).OnComplete([self] {
    if (self) self->SettleDayPanelShow();
  });
}

// Works in two passes: each emoji shrinks while a coin appears in its place, then the coins fly
// one after another to the coin counter. It is only the show; SettleOnClick adds the coins itself.
Routine CanvasOnClick::EmojiSettle() {
  // Five empty slots are laid out first, so an emoji that is missing leaves an empty Ref, which
  // the second pass skips.
  coinsImage.assign(kEmojiCopies, Ref<GameObject>());
  const Prefab* coin = Resources::LoadPrefab("Coin");
  if (!coin) co_return;  // the store has logged the missing template
  // Children 0 to 4 of the area are the placeholders, so the copies are looked up at 5 to 9 and
  // their coins stored at 0 to 4.
  for (int i = kEmojiCopies; i < 2 * kEmojiCopies; ++i) {
    // Copies exist only for a grade that was paid.
    GameObject* emoji = emojiUi ? emojiUi->GetChild(i) : nullptr;
    if (!emoji) continue;
    DOScale(emoji, 0.0f, 0.2f);
    GameObject* copy = Instantiate(*coin, gameObject());
    coinsImage[static_cast<size_t>(i - kEmojiCopies)] = copy;
    const Vec3 at = ScreenPointOf(*emoji);
    copy->SetPosition({at.x, at.y, 0});
    co_await WaitForSeconds{0.1f};
  }
  co_await WaitForSeconds{0.1f};
  for (size_t j = 0; j < coinsImage.size(); ++j) {
    Ref<GameObject> flying = coinsImage[j];
    if (!flying) continue;
    DOMove(flying.get(), Need(coinPos.get(), "coin counter").position(), 0.1f);
    co_await WaitForSeconds{0.1f};
    // The wait matches the length of the move, so the coin is hidden about when it reaches the
    // counter. It is checked again because it may have been destroyed meanwhile.
    if (flying) flying->SetActive(false);
  }
}

// Slides the day panel in, then marks the day's earlier orders as done at once, animates the
// latest one, and finally lights the next slot and schedules the scene reload. SettleOnClick must
// have raised orderCount before this runs.
void CanvasOnClick::SettleDayPanelShow() {
  dayPanel = &Child(*gameObject(), "SettleDayPanel");
  dayPanel->SetActive(true);
  back = &Child(*dayPanel, "back");
  Ref<CanvasOnClick> self = this;
  DOLocalMoveX(back.get(), 0.0f, 0.5f).SetEase(Ease::OutBack).OnComplete([self] {
    if (!self) return;
    CanvasOnClick& hud = *self;
    const GameData& data = *Director().gameData;
    GameObject& slots = Need(hud.back.get(), "day panel");
    TextOf(Child(slots, "Day/DayText")).text = std::to_string(data.levelNum);

    // Counts the order just settled, from 1. With n = 3, slots 0 and 1 are filled at once, slot 2
    // is animated, and slot 3 glows as the next.
    int n = data.orderCount;
    if (n < 1 || n > kDaySlots) {
      Log::Error("HUD: order " + std::to_string(n) + " of the day is outside the four slots");
      // Clamped so the slot indexes below stay in range: too low gives 0, which marks no slot, and
      // too high gives 4, which marks all four.
      n = n < 1 ? 0 : kDaySlots;
    }
    for (int i = 0; i < n - 1; ++i) {
      GameObject& slot = ChildAt(slots, i);
      ChildAt(slot, 0).SetLocalScale({1, 1, 1});
      ImageOf(slot).color = kDayDone;
    }

    // The reload ends every settlement, whatever the slots show.
    Ref<GameObject> panel = hud.back;
    // Runs after the tween, when the HUD or panel may be gone, so it holds Refs and n by value.
    // With n = 4 there is no next slot to light and it goes straight to the reload.
    auto next = [self, panel, n] {
      if (!self) return;
      if (n <= 3 && panel) {
        Image& glow = ImageOf(ChildAt(ChildAt(*panel, n), 1));
        Color lit = glow.color;
        lit.a = 1;
        TweenColor(glow, lit, 0.5f, Ease::OutBounce, 2, {});
        if (SoundManager* s = Sounds()) s->PlaySound(s->shopGetClip);
        self->Invoke(
            "PlaySound",
            [self] {
              if (self) self->PlaySound();
            },
            0.2f);
      }
      Log::Info("重载");
      self->Invoke(
          "ReloadScene",
          [self] {
            if (self) self->ReloadScene();
          },
          1.5f);
    };
    // With no settled slot there is no tween to wait for, and n - 1 would be -1, so the last step
    // is called directly.
    if (n < 1) {
      next();
      return;
    }
    GameObject& latest = ChildAt(slots, n - 1);
    DOScale(&ChildAt(latest, 0), 1.0f, 1.5f).SetEase(Ease::OutBounce);
    // The colour change takes the same 1.5 seconds as the scaling above, and its completion is
    // what starts the last step.
    TweenColor(ImageOf(latest), kDayDone, 1.5f, Ease::OutQuad, 1, next);
  });
}

// ---------------------------------------------------------------- advert rewards

void CanvasOnClick::GetReward(const std::string& Type) {
  // Pays out a finished advert according to the name it was requested under. An unknown name is
  // only logged, though the record is still saved at the end.
  GameManager& director = Director();
  GameData& data = *director.gameData;
  if (Type == "Shop") {
    Coins::Earn(data, kAdvertCoins);
    coinBling = gameObject()->Find("Shop/Plane/GameObject/Btn/AdBtn/coinBling");
  } else if (Type == "AdBtn") {
    Coins::Earn(data, kAdvertCoins);
    coinBling = gameObject()->Find("AdPanel/coinBling");
    // CoinFly closes the advert panel when it finishes. Without the coin group it cannot run, so
    // the panel is closed here instead.
    if (coinBling) {
      StartCoroutine(CoinFly());
    } else {
      Log::Error("HUD: no \"AdPanel/coinBling\" to fly the advert's coins");
      OpenCloseAdPanel(false);
    }
  } else if (Type == "Settle") {
    // An advert can outlast the settlement it was asked for, even the scene.
    if (settlementPaid_ || !settle) {
      Log::Error("HUD: a settlement reward arrived with no settlement open; it pays nothing");
    } else {
      // Tripled before the call because SettleOnClick pays whatever settleNum holds: 100 becomes
      // 300, as the advert button showed. The check above lets this happen only while the order is
      // unpaid.
      settleNum = 3 * settleNum;
      if (SoundManager* s = Sounds()) s->PlayCoinSound();
      SettleOnClick(false);
    }
  } else {
    Log::Info("HUD: the reward \"" + Type + "\" pays nothing");
  }
  director.SaveData();
}

// Sends the group's coins to the counter one by one, puts each back where it started, and closes
// the advert panel at the end. The coins were already added by GetReward.
Routine CanvasOnClick::CoinFly() {
  Ref<GameObject> group = coinBling;
  if (!group) co_return;
  group->SetActive(true);
  co_await WaitForSeconds{0.3f};
  // The group is checked on each pass because the scene can change during the waits inside the
  // loop.
  for (int i = 0; group && i < group->childCount(); ++i) {
    Ref<GameObject> coin = group->GetChild(i);
    // Remembered before the move starts, so the same coin can be put back for the next advert.
    const Vec3 home = coin->position();
    DOMove(coin.get(), Need(coinPos.get(), "coin counter").position(), 0.1f);
    if (SoundManager* s = Sounds()) s->PlayShopGetSound();
    co_await WaitForSeconds{0.1f};
    if (!coin) continue;
    // The move may still be due this frame: end it first, or it carries the coin off again.
    DOKill(coin.get(), true);
    coin->SetActive(false);
    coin->SetPosition(home);
  }
  co_await WaitForSeconds{0.1f};
  if (group) {
    group->SetActive(false);
    // The coins were hidden one by one above. Switching them on under the hidden group keeps them
    // unseen until the next run shows the group.
    for (int i = 0; i < group->childCount(); ++i) group->GetChild(i)->SetActive(true);
  }
  OpenCloseAdPanel(false);
}

}  // namespace bistrova
