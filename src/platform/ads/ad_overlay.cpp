/*
 * Builds the full-screen advert and the bottom banner out of engine objects and turns button
 * presses into the callbacks the caller supplied. Each Open creates a root canvas that survives
 * scene loads, moves the callbacks into a component on it and wires the buttons through a Ref to
 * that component. After that the overlay adds up frame time until its countdown completes, while
 * the banner recomputes its layout from the screen size every frame. Closing the overlay destroys
 * its root and then reports whether the countdown had ended; removing the banner raises no event.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/localization.h"
#include "platform/screen_layout.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace bistrova {

namespace {

// What the advert says: a key of the game's text tables and the English shown where the
// engine runs without them.
struct AdText {
  const char* key;
  const char* english;
};
constexpr AdText kTitle{"advert", "Advert"};
constexpr AdText kRewardEarned{"ad_reward_earned", "Reward earned"};
constexpr AdText kDownload{"ad_download", "Download the app"};
constexpr AdText kBadge{"ad_badge", "AD"};
constexpr AdText kDislikeTitle{"ad_dislike_title", "Why close this ad?"};
constexpr AdText kReasons[2] = {{"ad_not_interested", "Not interested"}, {"ad_seen_too_often", "Seen it too often"}};
constexpr AdText kCancel{"cancel", "Cancel"};

constexpr Vec2 kDialogSize{800, 560};

// In the interface's language, following it when it changes; in English otherwise.
void Say(Text* t, const AdText& what) {
  // A missing Localization and a table without this key both end in the English branch, which also
  // clears a key left on the label by an earlier call.
  Localization* texts = Localization::GetOrNull();
  if (texts && texts->Has(what.key)) {
    t->localizationKey = what.key;
    t->text = texts->Translate(what.key);
  } else {
    t->localizationKey.clear();
    t->text = what.english;
  }
}

GameObject* RectChild(GameObject* parent, std::string name, Vec2 anchor, Vec2 position, Vec2 size) {
  GameObject* o = GameObject::Create(std::move(name), parent);
  RectLayout& r = o->rect();
  r.anchorMin = r.anchorMax = anchor;
  r.sizeDelta = size;
  o->SetLocalPosition({position.x, position.y, 0});
  return o;
}

GameObject* FillChild(GameObject* parent, std::string name) {
  GameObject* o = GameObject::Create(std::move(name), parent);
  RectLayout& r = o->rect();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.sizeDelta = {0, 0};
  return o;
}

Text* AddLabel(GameObject* o, std::string text, float size, Color color) {
  auto* t = o->AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->color = color;
  t->bold = true;
  return t;
}

// A button: an image that takes the press and a text on it (returned).
Text* AddButton(GameObject* o, Color color, std::string label, float fontSize, Color labelColor,
                std::function<void()> onClick) {
  o->AddComponent<Image>()->color = color;
  o->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
  return AddLabel(FillChild(o, "Label"), std::move(label), fontSize, labelColor);
}

GameObject* CanvasRoot(std::string name, int sortingOrder, bool scaled) {
  GameObject* root = GameObject::Create(std::move(name));
  root->rect();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  // AdOverlay::Open repeats this halfway blend by hand to place the close button, so the two must
  // change together.
  if (scaled) root->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
  // An advert stays up while the game changes scenes behind it.
  DontDestroyOnLoad(root);
  return root;
}

}  // namespace

// ---------------------------------------------------------------- full-screen advert

AdOverlay* AdOverlay::Open(const AdOverlayOptions& options, AdOverlayEvents events) {
  Engine::BuildScope scope(Engine::Current());
  GameObject* root = CanvasRoot("AdOverlay", kSortingOrder, true);
  auto* overlay = root->AddComponent<AdOverlay>();
  overlay->options_ = options;
  overlay->events_ = std::move(events);
  // Button handlers capture this Ref instead of the raw pointer and test it on each press, so a
  // press does nothing once it yields null.
  Ref<AdOverlay> self(overlay);

  FillChild(root, "Backdrop")->AddComponent<Image>()->color = Color(0.05f, 0.05f, 0.08f, 0.9f);
  Say(AddLabel(RectChild(root, "Title", {0.5f, 0.5f}, {0, 320}, {900, 160}), "", 110, Color::White()), kTitle);
  overlay->countdown_ =
      AddLabel(RectChild(root, "Countdown", {0.5f, 0.5f}, {0, 60}, {800, 220}), "", 150, Color::Hex(0xFFC94A));
  // A finger wide (48 dp) in every window shape at this canvas's scale, and below the top
  // a tall phone keeps for its status bar (the canvas covers the whole screen).
  Engine& engine = Engine::Current();
  const float w = static_cast<float>(engine.screenWidth()), h = static_cast<float>(engine.screenHeight());
  const float scale = std::sqrt((w / 1080) * (h / 1920));  // the scaler's, halfway between width and height
  // Turns the pixels above the safe area into canvas units; top() is measured from the bottom of
  // the screen. At 2160 by 3840 the scale is 2, so a safe top at 3720 leaves 120 pixels, an inset
  // of 60, and the button goes to y -180. The lower bound on the scale avoids dividing by zero.
  const float inset = (h - SafeArea::Of(engine).top()) / std::max(scale, 1e-3f);
  GameObject* close = RectChild(root, "Close", {1, 1}, {-120, -120 - inset}, {172, 172});
  AddButton(close, Color(1, 1, 1, 0.92f), "X", 80, Color::Black(), [self] {
    if (AdOverlay* o = self.get()) o->Close();
  });
  close->SetActive(options.closeAtStart);
  overlay->close_ = close;
  if (options.downloadArea) {
    GameObject* download = RectChild(root, "Download", {0.5f, 0}, {0, 280}, {760, 172});
    Text* label = AddButton(download, Color::Hex(0x3FA99B), "", 64, Color::White(), [self] {
      if (AdOverlay* o = self.get(); o && o->events_.downloadTapped) o->events_.downloadTapped();
    });
    Say(label, kDownload);
  }
  overlay->ShowCountdown();
  return overlay;
}

float AdOverlay::remaining() const { return std::max(0.0f, options_.seconds - elapsed_); }

// The completed_ flag picks the text, so Update sets it before calling here. Rounding up keeps a
// started second on display: 4.2 seconds left reads 5 and 0.3 reads 1.
void AdOverlay::ShowCountdown() {
  if (!countdown_) return;
  if (completed_ && options_.rewardAtEnd)
    Say(countdown_.get(), kRewardEarned);
  else
    countdown_->text = completed_ ? "" : std::to_string(static_cast<int>(std::ceil(remaining())));
}

void AdOverlay::Update() {
  if (completed_ || closed_) return;
  elapsed_ += Time::deltaTime();
  // The small allowance absorbs rounding from adding many frame times: 4.99995 of 5 seconds
  // already counts as the end.
  if (elapsed_ + 1e-4f >= options_.seconds) {
    // Set before the callback, so that the countdown completes once and a Close made from inside
    // the callback reports true.
    completed_ = true;
    if (close_) close_->SetActive(true);
    ShowCountdown();
    if (events_.completed) events_.completed();
    return;
  }
  ShowCountdown();
}

void AdOverlay::Close() {
  // A second press or call does nothing, so closed is raised at most once; the flag also stops
  // Update from completing the countdown afterwards.
  if (closed_) return;
  closed_ = true;
  Destroy(gameObject());
  if (events_.closed) events_.closed(completed_);
}

// ---------------------------------------------------------------- banner

AdBanner* AdBanner::Open(const AdBannerOptions& options, AdBannerEvents events) {
  Engine::BuildScope scope(Engine::Current());
  // Unscaled: canvas units are screen pixels, as the networks size their banners.
  GameObject* root = CanvasRoot("AdBanner", kSortingOrder, false);
  auto* banner = root->AddComponent<AdBanner>();
  banner->events_ = std::move(events);
  Ref<AdBanner> self(banner);

  GameObject* strip = GameObject::Create("Strip", root);
  RectLayout& r = strip->rect();
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 0};
  r.pivot = {0.5f, 0};
  // The requested height applies only when the engine reserves no strip; a reserved strip takes
  // its height from the screen size, the same rule Fit applies later.
  float h = options.heightPixels;
  if (const Engine& e = Engine::Current(); e.bannerStripReserved())
    h = screen_layout::BannerHeight(e.screenWidth(), e.screenHeight());
  r.sizeDelta = {0, h};
  if (options.clickable) {
    Text* label = AddButton(strip, Color::Hex(0xFFF4E0), "", h * 0.45f, Color::Hex(0x5A3A2A), [self] {
      if (AdBanner* b = self.get(); b && b->events_.clicked) b->events_.clicked();
    });
    Say(label, kBadge);
    label->followsTextSize = false;
  } else {
    strip->AddComponent<Image>()->color = Color::Hex(0xFFF4E0);
    Text* label = AddLabel(FillChild(strip, "Label"), "", h * 0.45f, Color::Hex(0x5A3A2A));
    Say(label, kBadge);
    label->followsTextSize = false;
  }
  banner->strip_ = strip;
  banner->heightPixels_ = h;
  // The band between the game and the advert: it swallows a tap that falls short.
  GameObject* border = GameObject::Create("Border", strip);
  RectLayout& band = border->rect();
  // Pinned to the strip's top edge with its pivot at the bottom, so it grows upward, outside the
  // advert. Fit fills in the height.
  band.anchorMin = {0, 1};
  band.anchorMax = {1, 1};
  band.pivot = {0.5f, 0};
  band.sizeDelta = {0, 0};
  border->AddComponent<Image>()->color = Color::Hex(0xD9C3A5);
  banner->border_ = border;
  banner->Fit();

  if (options.dislike) {
    GameObject* dislike = RectChild(strip, "Dislike", {1, 0.5f}, {-h * 0.5f, 0}, {h * 0.6f, h * 0.6f});
    AddButton(dislike, Color(0.85f, 0.85f, 0.85f, 1), "X", h * 0.35f, Color::Black(), [self] {
      if (AdBanner* b = self.get()) b->OpenDislike(true);
    });
    // A child of the root, not of the strip, so it can be centred on the screen; hiding the strip
    // therefore does not hide it, and SetVisible does so separately.
    GameObject* dialog = RectChild(root, "DislikeDialog", {0.5f, 0.5f}, {0, 0}, kDialogSize);
    dialog->AddComponent<Image>()->color = Color::White();
    Say(AddLabel(RectChild(dialog, "Title", {0.5f, 1}, {0, -80}, {740, 100}), "", 54, Color::Black()), kDislikeTitle);
    for (int i = 0; i < 2; ++i) {
      GameObject* reason =
          RectChild(dialog, "Reason" + std::to_string(i), {0.5f, 0.5f}, {0, 60.0f - 140.0f * i}, {640, 110});
      // The captured index selects the entry in both kReasons and reasons_ when Pick runs, so
      // their sizes and this loop's bound must stay equal.
      Text* label = AddButton(reason, Color(0.92f, 0.92f, 0.92f, 1), "", 48, Color::Black(), [self, i] {
        if (AdBanner* b = self.get()) b->Pick(i);
      });
      Say(label, kReasons[i]);
      banner->reasons_[i] = label;
    }
    Text* cancel = AddButton(RectChild(dialog, "Cancel", {0.5f, 0}, {0, 80}, {400, 100}), Color(0.7f, 0.7f, 0.7f, 1),
                             "", 48, Color::Black(), [self] {
                               if (AdBanner* b = self.get()) b->Pick(-1);
                             });
    Say(cancel, kCancel);
    dialog->SetActive(false);
    // Assigned after the Fit call above, so the dialog gets its scale from a later Fit;
    // OpenDislike runs one before showing it.
    banner->dialog_ = dialog;
  }
  return banner;
}

void AdBanner::Fit() {
  Engine& e = Engine::Current();
  if (!strip_ || !border_) return;
  float banner = heightPixels_, border = 0;
  if (e.bannerStripReserved()) {
    banner = screen_layout::BannerHeight(e.screenWidth(), e.screenHeight());
    border = screen_layout::BannerBorder(e.screenWidth(), e.screenHeight());
  }
  strip_->rect().sizeDelta = {0, banner};
  border_->rect().sizeDelta = {0, border};
  border_->SetActive(border > 0);
  // In screen pixels like the strip: on a screen smaller than the dialog it shrinks to fit,
  // so a longer translation is not cut off at the edges.
  if (dialog_) {
    // The smallest value wins, and the 1 keeps the dialog from growing. A 400 by 800 screen gives
    // 0.94 * 400 / 800 = 0.47 and 0.9 * 800 / 560 = 1.29, so the dialog is drawn 376 pixels wide.
    const float fit = std::min({1.0f, 0.94f * static_cast<float>(e.screenWidth()) / kDialogSize.x,
                                0.9f * static_cast<float>(e.screenHeight()) / kDialogSize.y});
    dialog_->SetLocalScale({fit, fit, 1});
  }
}

void AdBanner::LateUpdate() { Fit(); }

void AdBanner::SetVisible(bool visible) {
  if (strip_) strip_->SetActive(visible);
  // Showing the banner again leaves the dialog closed.
  if (!visible && dialog_) dialog_->SetActive(false);
}

bool AdBanner::visible() const { return strip_ && strip_->activeInHierarchy(); }

void AdBanner::Remove() {
  if (destroyRequested() || (gameObject() && gameObject()->destroyRequested())) return;
  Destroy(gameObject());
}

void AdBanner::OpenDislike(bool open) {
  Fit();
  if (dialog_) dialog_->SetActive(open);
}

void AdBanner::Pick(int index) {
  // Closes the dialog first, so a handler already finds it hidden. A negative index means cancel;
  // otherwise it must be 0 or 1, as it indexes both reason arrays.
  OpenDislike(false);
  if (index < 0) {
    if (events_.dislikeCancelled) events_.dislikeCancelled();
  } else if (events_.dislikeSelected) {
    // The reason as the player read it.
    const Text* reason = reasons_[index].get();
    events_.dislikeSelected(index, reason ? reason->text : kReasons[index].english);
  }
}

}  // namespace bistrova
