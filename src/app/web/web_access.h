#pragma once
// The game for a screen reader in the browser: the page keeps a visually hidden button for
// each element a press reaches now (ReaderFeed's list, in the game's language), sent only
// when the list changes, and a polite live region for the news (the order, the stage, the
// grade). A press on a button comes back here and goes through the focus ring.
#include "app/runner/reader_feed.h"
#include "platform/engine.h"

namespace bistrova::web {

class WebAccess {
 public:
  explicit WebAccess(Engine& engine);
  ~WebAccess();
  WebAccess(const WebAccess&) = delete;
  WebAccess& operator=(const WebAccess&) = delete;

  // After each stepped frame: the news at once, the list a few times a second (and soon
  // after a press) and only when it changed.
  void AfterFrame();
  // A press from the page, done through the focus ring in a coming frame.
  void Press(int id);
  // The reader's focus moved onto a button: the ring shows where it is.
  void Focus(int id);

 private:
  Engine& engine_;
  ReaderFeed feed_;
  int framesToLook_ = 0;
  // What the list costs, reported now and then.
  double lookMs_ = 0;
  int looks_ = 0, sent_ = 0;
  double reportedAt_ = 0;
};

}  // namespace bistrova::web
