/*
 * Mirrors the game's pressable elements and its news to the page for a screen reader, and carries
 * the reader's focus and presses back. AfterFrame hands news over at once but refreshes the
 * element list on a countdown. Page calls arrive through the two exported C functions, which reach
 * the live object through g_access and shorten that countdown when they succeed.
 */
#include "app/web/web_access.h"

#include <emscripten.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/log.h"
#include "platform/ui/focus_ring.h"

namespace bistrova::web {
namespace {

constexpr int kLookEvery = 10;      // frames between two looks at the list (6 a second at 60)
constexpr int kLookAfterPress = 2;  // frames after a press: the picked state or the next screen
constexpr double kReportEveryMs = 20000;

WebAccess* g_access = nullptr;

// JavaScript inside: not for clang-format.
// clang-format off
EM_JS(void, bistrova_access_list, (const char* json), {
  const access = Module.bistrovaPage && Module.bistrovaPage.access;
  if (access) access.update(JSON.parse(UTF8ToString(json)));
});
EM_JS(void, bistrova_access_say, (const char* text), {
  const access = Module.bistrovaPage && Module.bistrovaPage.access;
  if (access) access.say(UTF8ToString(text));
});
// clang-format on

}  // namespace

WebAccess::WebAccess(Engine& engine) : engine_(engine) { g_access = this; }

WebAccess::~WebAccess() {
  // A newer instance may have taken g_access over, so only this object's own registration is
  // withdrawn.
  if (g_access == this) g_access = nullptr;
}

void WebAccess::AfterFrame() {
  for (const std::string& line : feed_.TakeNews(engine_)) bistrova_access_say(line.c_str());
  const FocusRing* ring = engine_.GetModule<FocusRing>();
  // The count drops even while the ring is busy, so an overdue look happens on the first idle
  // frame. A count of 2 set by a press leads to a look on the second call after it.
  if (--framesToLook_ > 0 || (ring && ring->busy())) return;
  framesToLook_ = kLookEvery;
  const double start = emscripten_get_now();
  const bool changed = feed_.Refresh(engine_);
  if (changed) {
    nlohmann::json list = nlohmann::json::array();
    for (const ReaderElement& e : feed_.elements())
      list.push_back(
          {{"id", e.id}, {"name", e.name}, {"enabled", e.enabled}, {"picked", e.picked}, {"focused", e.focused}});
    // By default dump throws on invalid UTF-8; with replace, U+FFFD goes in its place.
    bistrova_access_list(list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    ++sent_;
  }
  const double end = emscripten_get_now();
  lookMs_ += end - start;
  ++looks_;
  if (reportedAt_ == 0) reportedAt_ = end;
  if (end - reportedAt_ < kReportEveryMs) return;
  char line[120];
  std::snprintf(line, sizeof line, "web: reader list %.3f ms a look on average (%d looks, %d sent)", lookMs_ / looks_,
                looks_, sent_);
  Log::Info(line);
  reportedAt_ = end;
  lookMs_ = 0;
  looks_ = sent_ = 0;
}

void WebAccess::Press(int id) {
  // The page's list can be older than the screen, so the id may be gone; then no early look is
  // asked for.
  if (!feed_.Press(engine_, id)) {
    Log::Info("web: the reader's button " + std::to_string(id) + " is no longer on the screen");
    return;
  }
  framesToLook_ = kLookAfterPress;
}

void WebAccess::Focus(int id) {
  if (feed_.Focus(engine_, id)) framesToLook_ = kLookAfterPress;
}

}  // namespace bistrova::web

// A reader's button focused (index.html).
extern "C" EMSCRIPTEN_KEEPALIVE void bistrova_access_focus(int id) {
  if (bistrova::web::g_access) bistrova::web::g_access->Focus(id);
}

// A reader's button pressed (index.html).
extern "C" EMSCRIPTEN_KEEPALIVE void bistrova_access_press(int id) {
  if (bistrova::web::g_access) bistrova::web::g_access->Press(id);
}
