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

constexpr const char* kTitleKey = "advert";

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

// A button: an image that takes the press and a text on it.
Button* AddButton(GameObject* o, Color color, std::string label, float fontSize, Color labelColor,
                  std::function<void()> onClick) {
  o->AddComponent<Image>()->color = color;
  auto* button = o->AddComponent<Button>();
  button->onClick.AddListener(std::move(onClick));
  AddLabel(FillChild(o, "Label"), std::move(label), fontSize, labelColor);
  return button;
}

GameObject* CanvasRoot(std::string name, int sortingOrder, bool scaled) {
  GameObject* root = GameObject::Create(std::move(name));
  root->rect();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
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
  Ref<AdOverlay> self(overlay);

  FillChild(root, "Backdrop")->AddComponent<Image>()->color = Color(0.05f, 0.05f, 0.08f, 0.9f);
  Text* title = AddLabel(RectChild(root, "Title", {0.5f, 0.5f}, {0, 320}, {900, 160}), "Advert", 110, Color::White());
  // In the interface's language where the game's texts say it; the English word otherwise.
  if (Localization* texts = Localization::GetOrNull(); texts && texts->Has(kTitleKey))
    title->localizationKey = kTitleKey;
  overlay->countdown_ =
      AddLabel(RectChild(root, "Countdown", {0.5f, 0.5f}, {0, 60}, {800, 220}), "", 150, Color::Hex(0xFFC94A));
  GameObject* close = RectChild(root, "Close", {1, 1}, {-110, -110}, {140, 140});
  AddButton(close, Color(1, 1, 1, 0.92f), "X", 80, Color::Black(), [self] {
    if (AdOverlay* o = self.get()) o->Close();
  });
  close->SetActive(options.closeAtStart);
  overlay->close_ = close;
  if (options.downloadArea) {
    GameObject* download = RectChild(root, "Download", {0.5f, 0}, {0, 280}, {760, 160});
    AddButton(download, Color::Hex(0x3FA99B), "Download the app", 64, Color::White(), [self] {
      if (AdOverlay* o = self.get(); o && o->events_.downloadTapped) o->events_.downloadTapped();
    });
  }
  overlay->ShowCountdown();
  return overlay;
}

float AdOverlay::remaining() const { return std::max(0.0f, options_.seconds - elapsed_); }

void AdOverlay::ShowCountdown() {
  if (!countdown_) return;
  countdown_->text = completed_ ? options_.endText : std::to_string(static_cast<int>(std::ceil(remaining())));
}

void AdOverlay::Update() {
  if (completed_ || closed_) return;
  elapsed_ += Time::deltaTime();
  if (elapsed_ + 1e-4f >= options_.seconds) {
    completed_ = true;
    if (close_) close_->SetActive(true);
    ShowCountdown();
    if (events_.completed) events_.completed();
    return;
  }
  ShowCountdown();
}

void AdOverlay::Close() {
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
  float h = options.heightPixels;
  if (const Engine& e = Engine::Current(); e.bannerStripReserved())
    h = screen_layout::BannerHeight(e.screenWidth(), e.screenHeight());
  r.sizeDelta = {0, h};
  if (options.clickable) {
    AddButton(strip, Color::Hex(0xFFF4E0), "AD", h * 0.45f, Color::Hex(0x5A3A2A), [self] {
      if (AdBanner* b = self.get(); b && b->events_.clicked) b->events_.clicked();
    });
  } else {
    strip->AddComponent<Image>()->color = Color::Hex(0xFFF4E0);
    AddLabel(FillChild(strip, "Label"), "AD", h * 0.45f, Color::Hex(0x5A3A2A));
  }
  banner->strip_ = strip;
  banner->heightPixels_ = h;
  // The band between the game and the advert: it swallows a tap that falls short.
  GameObject* border = GameObject::Create("Border", strip);
  RectLayout& b = border->rect();
  b.anchorMin = {0, 1};
  b.anchorMax = {1, 1};
  b.pivot = {0.5f, 0};
  b.sizeDelta = {0, 0};
  border->AddComponent<Image>()->color = Color::Hex(0xD9C3A5);
  banner->border_ = border;
  banner->Fit();

  if (options.dislike) {
    GameObject* dislike = RectChild(strip, "Dislike", {1, 0.5f}, {-h * 0.5f, 0}, {h * 0.6f, h * 0.6f});
    AddButton(dislike, Color(0.85f, 0.85f, 0.85f, 1), "X", h * 0.35f, Color::Black(), [self] {
      if (AdBanner* b = self.get()) b->OpenDislike(true);
    });
    GameObject* dialog = RectChild(root, "DislikeDialog", {0.5f, 0.5f}, {0, 0}, {800, 560});
    dialog->AddComponent<Image>()->color = Color::White();
    AddLabel(RectChild(dialog, "Title", {0.5f, 1}, {0, -80}, {740, 100}), "Why close this ad?", 54, Color::Black());
    for (int i = 0; i < 2; ++i)
      AddButton(RectChild(dialog, "Reason" + std::to_string(i), {0.5f, 0.5f}, {0, 60.0f - 140.0f * i}, {640, 110}),
                Color(0.92f, 0.92f, 0.92f, 1), kReasons[i], 48, Color::Black(), [self, i] {
                  if (AdBanner* b = self.get()) b->Pick(i);
                });
    AddButton(RectChild(dialog, "Cancel", {0.5f, 0}, {0, 80}, {400, 100}), Color(0.7f, 0.7f, 0.7f, 1), "Cancel", 48,
              Color::Black(), [self] {
                if (AdBanner* b = self.get()) b->Pick(-1);
              });
    dialog->SetActive(false);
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
}

void AdBanner::LateUpdate() { Fit(); }

void AdBanner::SetVisible(bool visible) {
  if (strip_) strip_->SetActive(visible);
  if (!visible && dialog_) dialog_->SetActive(false);
}

bool AdBanner::visible() const { return strip_ && strip_->activeInHierarchy(); }

void AdBanner::Remove() {
  if (destroyRequested() || (gameObject() && gameObject()->destroyRequested())) return;
  Destroy(gameObject());
}

void AdBanner::OpenDislike(bool open) {
  if (dialog_) dialog_->SetActive(open);
}

void AdBanner::Pick(int index) {
  OpenDislike(false);
  if (index < 0) {
    if (events_.dislikeCancelled) events_.dislikeCancelled();
  } else if (events_.dislikeSelected) {
    events_.dislikeSelected(index, kReasons[index]);
  }
}

}  // namespace bistrova
