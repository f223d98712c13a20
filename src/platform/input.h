#pragma once
// Touch, mouse and key input. The front end, scripted tests and the autoplay bot queue raw
// events; they are applied at the start of the next frame, in order, and game code reads the
// frame's state through the static functions (screen pixels, origin bottom-left).
//
// A frame never both presses and releases the same finger, button or key: such a queue is
// split over frames, so a tap queued within one frame is still seen as a press, then a
// release. The first touch also acts as mouse button 0, as on a phone.
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "platform/engine.h"
#include "platform/math.h"

namespace bistrova {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// The numbers are the key byte of a replay file: new keys go at the end.
enum class Key { Escape, Back, Space, Enter, Up, Down, Left, Right, Tab, Backspace };

// One raw event as queued, before it is applied to a frame.
struct InputEvent {
  enum class Kind { Touch, MouseMove, MouseButton, Key, Text } kind = Kind::Touch;
  int id = 0;  // finger, button, key or typed code point
  TouchPhase phase = TouchPhase::Began;
  bool down = false;
  Vec2 position;
};

class Input : public EngineModule {
 public:
  static constexpr int kMouseButtons = 3;
  static constexpr int kKeys = 10;
  // The highest code point a typed character may be.
  static constexpr int kMaxCodePoint = 0x10FFFF;

  // --- feeding (front end, tests, bot)
  void QueueTouch(int fingerId, TouchPhase phase, Vec2 screenPos);
  void QueueMouseMove(Vec2 screenPos);
  void QueueMouseButton(int button, bool down, Vec2 screenPos);
  void QueueKey(Key key, bool down);
  // Typed text (UTF-8), one event per character; control characters are dropped.
  void QueueText(std::string_view utf8);
  // Queues an event as it stands, unseen by the listeners (a replay's recorded events).
  void QueueUnheard(const InputEvent& e);
  // Listeners see every event queued through the calls above, in order, and may keep it
  // out of the game by returning false (a replay keeps live input out; a recording notes
  // what the game gets). The id is for RemoveListener.
  using Listener = std::function<bool(const InputEvent&)>;
  int AddListener(Listener listener);
  void RemoveListener(int id);
  // Events waiting for a later frame.
  size_t pendingEvents() const { return queue_.size(); }

  // --- reading (game code); all zero/false when no engine or no input module runs
  static int touchCount();
  static Touch GetTouch(int index);  // index in [0, touchCount())
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec3 mousePosition();  // z is 0
  static bool GetKeyDown(Key key);
  static bool GetKey(Key key);
  static bool GetKeyUp(Key key);
  // The characters typed this frame, as UTF-8.
  static std::string typedText();
  // A text field is taking what is typed: the front end then sends a space as text only.
  void SetTyping(bool typing) { typing_ = typing; }
  bool typing() const { return typing_; }
  // The module of the current engine, or null.
  static Input* Get();

  // --- state of this frame (the event system reads it)
  const std::vector<Touch>& touches() const { return touches_; }
  // The mouse as moved and clicked by a real mouse, without the touch emulation.
  bool rawMouseDown(int button) const;
  bool rawMouseHeld(int button) const;
  bool rawMouseUp(int button) const;
  Vec2 rawMousePosition() const { return rawMouse_.position; }
  Vec2 rawMouseDelta() const { return rawMouse_.delta; }
  // Whether a real mouse has sent anything yet (headless runs usually have none).
  bool mouseUsed() const { return mouseUsed_; }

  void BeginFrame() override;

 private:
  using Event = InputEvent;
  struct Buttons {
    std::array<bool, kMouseButtons> held{};
    std::array<bool, kMouseButtons> down{};
    std::array<bool, kMouseButtons> up{};
    Vec2 position;
    Vec2 delta;
  };
  bool Apply(const Event& e);  // false: belongs to a later frame
  void Enqueue(const Event& e);
  void UpdateEmulatedMouse();

  std::deque<Event> queue_;
  std::vector<std::pair<int, Listener>> listeners_;
  int nextListener_ = 1;
  std::vector<Touch> touches_;
  Buttons rawMouse_;
  Buttons mouse_;           // raw mouse combined with the primary touch
  int primaryFinger_ = -1;  // the touch that acts as mouse button 0
  bool mouseUsed_ = false;
  Vec2 lastPointer_;  // where the mouse or the primary touch was last; the mouse stays there
  std::array<bool, kKeys> keyHeld_{};
  std::array<bool, kKeys> keyDown_{};
  std::array<bool, kKeys> keyUp_{};
  std::string typed_;
  bool typing_ = false;
};

// Scripted pointer for tests and the bot: queues touch events frame by frame through the
// same path a player's finger takes and steps the engine itself (frames of frameDelta).
class ScriptedPointer {
 public:
  explicit ScriptedPointer(Engine& engine, int fingerId = 0, float frameDelta = 1.0f / 60.0f)
      : engine_(engine), fingerId_(fingerId), frameDelta_(frameDelta) {}

  // Finger down at p, one frame.
  void Press(Vec2 p);
  // Finger moves to p, one frame.
  void MoveTo(Vec2 p);
  // Finger up at its last position, one frame.
  void Release();
  // Press at p, hold for one frame, release.
  void Tap(Vec2 p);
  // Press at from, move in steps (>= 1) evenly over seconds to to, release at to.
  void Drag(Vec2 from, Vec2 to, float seconds, int steps);

  bool down() const { return down_; }
  Vec2 position() const { return position_; }

 private:
  void Frame();
  Engine& engine_;
  int fingerId_;
  float frameDelta_;
  bool down_ = false;
  Vec2 position_;
};

void Tap(Engine& engine, Vec2 screenPos);
void Drag(Engine& engine, Vec2 from, Vec2 to, float seconds, int steps);

}  // namespace bistrova
