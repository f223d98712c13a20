#pragma once
// What a shown advert looks like: engine objects the front end draws and the pointer
// presses, like every other piece of interface.
//
// Full-screen advert, root "AdOverlay" (screen-space canvas on top of everything, kept
// across scene loads while shown): "Backdrop" (dims and swallows the game behind),
// "Title" ("Advert"), "Countdown" (whole seconds left, then "Reward earned" for a rewarded
// advert), "Close" (button "X"), and for adverts that promote an app "Download" (button
// "Download the app").
//
// Banner, root "AdBanner": "Strip" (a full-width strip at the bottom with the text "AD";
// a button when the banner answers taps), optionally "Strip/Dislike" (button "X") that
// opens "DislikeDialog" with the buttons "Reason0", "Reason1" and "Cancel". Where the
// engine keeps a strip for the banner, the banner fills it as an adaptive banner (the
// width of the screen, its height from that width) under "Strip/Border", a band that takes
// no taps and keeps the game's buttons apart from the advert's.
//
// Their words are in the interface's language where the game's text tables have them, in
// English otherwise.
#include <functional>
#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui/graphic.h"

namespace bistrova {

struct AdOverlayOptions {
  float seconds = 5.0f;      // countdown until the advert counts as watched
  bool closeAtStart = true;  // else the close button appears when the countdown ends
  bool downloadArea = false;
  bool rewardAtEnd = false;  // "Reward earned" takes the countdown's place once it has ended
};

struct AdOverlayEvents {
  std::function<void()> completed;             // the countdown has ended
  std::function<void(bool completed)> closed;  // the close button, before or after the end
  std::function<void()> downloadTapped;
};

class AdOverlay : public Behaviour {
 public:
  static constexpr int kSortingOrder = 1000;
  static AdOverlay* Open(const AdOverlayOptions& options, AdOverlayEvents events);

  float remaining() const;
  bool completed() const { return completed_; }
  // What the close button does.
  void Close();

  void Update() override;

 private:
  void ShowCountdown();
  AdOverlayOptions options_;
  AdOverlayEvents events_;
  float elapsed_ = 0;
  bool completed_ = false;
  bool closed_ = false;
  Ref<Text> countdown_;
  Ref<GameObject> close_;
};

struct AdBannerOptions {
  float heightPixels = 150;
  bool clickable = false;
  bool dislike = false;  // carries the dislike button and dialog
};

struct AdBannerEvents {
  std::function<void()> clicked;
  std::function<void(int index, const std::string& reason)> dislikeSelected;
  std::function<void()> dislikeCancelled;
};

class AdBanner : public Behaviour {
 public:
  static constexpr int kSortingOrder = 900;
  static AdBanner* Open(const AdBannerOptions& options, AdBannerEvents events);

  void SetVisible(bool visible);
  bool visible() const;
  // Follows the screen's size (a window resized or made full screen).
  void LateUpdate() override;
  // Takes the banner off the screen for good.
  void Remove();

 private:
  void OpenDislike(bool open);
  void Pick(int index);
  void Fit();
  AdBannerEvents events_;
  float heightPixels_ = 0;
  Ref<GameObject> strip_;
  Ref<GameObject> border_;
  Ref<GameObject> dialog_;
  Ref<Text> reasons_[2];
};

}  // namespace bistrova
