/*
 * Carries the player's progress to and from files, through the installed port. A press asks the
 * port for an Answer, then switches the view with Show or writes a line with Say. An import first
 * goes through Check and Checked, which previews the file; the progress is replaced only once
 * ReplaceOnClick confirms it. When the port answers pending, Update polls until the picked file
 * arrives. The mode, the typed name, the found list and the picking flag carry state from one
 * press to the next.
 */
#include "hud/progress_panel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "core/base_utils.h"
#include "core/game_data.h"
#include "core/loading.h"
#include "hud/hud_lookup.h"
#include "order/game_manager.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/wall_clock.h"

namespace bistrova {

namespace {

// The port is a function-local static, so it exists from the first call on, whichever of Get and
// Install comes first.
std::unique_ptr<ProgressPort>& Installed() {
  static std::unique_ptr<ProgressPort> port;
  return port;
}

// Without a localization the key itself is returned, so a message still shows something.
std::string Tr(std::string_view key) {
  Localization* loc = Localization::GetOrNull();
  return loc ? loc->Translate(key) : std::string(key);
}

// In UTF-8 a byte of the form 10xxxxxx continues a character, so counting the other bytes counts
// characters: "é" is C3 A9 and counts once.
size_t CodePoints(std::string_view s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Pops bytes until a character's first byte has gone, so no half character is left: "aé" (61 C3
// A9) loses A9, then C3, and stops at "a".
void DropLastCodePoint(std::string& s) {
  while (!s.empty()) {
    const bool lead = (s.back() & 0xC0) != 0x80;
    s.pop_back();
    if (lead) return;
  }
}

// The imported progress is the game's from now on: the record and the preferences are
// read again, and the game scene starts on them as it does after an order.
void PlayImported() {
  Engine::Current().ReopenPrefs();
  GameData& record = GameData::Shared();
  // Starting from the packaged record keeps the replaced game's values out of any field the load
  // leaves alone.
  record = GameData::Packaged();
  BaseUtils::LoadGameData(record);
  constexpr const char* kLanguages[] = {"Chinese", "Arabic", "English"};
  // The range check guards the index into the three-entry table; a number outside 0 to 2 leaves
  // the language as it is.
  if (record.isSetLanguage && record.setLanguageNum >= 0 && record.setLanguageNum < 3)
    Localization::Get().SetLanguage(kLanguages[record.setLanguageNum]);
  GameManager::recordLoaded = false;
  SceneLoader::LoadScene(Loading::kGameScene);
}

}  // namespace

ProgressPort* ProgressPort::Get() { return Installed().get(); }
// Installing destroys the port held before, so a pointer taken earlier from Get must not be kept
// across this call.
void ProgressPort::Install(std::unique_ptr<ProgressPort> port) { Installed() = std::move(port); }

// None shares the message of Unavailable, so a default Answer still gives a usable key. The switch
// has no default label, which lets the compiler warn when a new reason is not handled.
const char* ProgressPanel::MessageKey(ProgressPort::Why why) {
  using W = ProgressPort::Why;
  switch (why) {
    case W::Oversized:
      return "progress_oversized";
    case W::Foreign:
      return "progress_foreign";
    case W::FutureVersion:
      return "progress_future";
    case W::Cut:
      return "progress_cut";
    case W::Damaged:
      return "progress_damaged";
    case W::BadValues:
      return "progress_bad_values";
    case W::Unreadable:
      return "progress_unreadable";
    case W::Missing:
      return "progress_missing";
    case W::BadName:
      return "progress_bad_name";
    case W::NothingToExport:
      return "progress_nothing";
    case W::WriteFailed:
      return "progress_write_failed";
    case W::Unavailable:
    case W::None:
      break;
  }
  return "progress_unavailable";
}

std::string ProgressPanel::DefaultName() {
  const WallClock::Instant now = WallClock::NowUtc();
  // The offset is added before rounding down to days, so the date turns at local midnight: 23:30
  // UTC at two hours ahead is already the next day.
  const auto local = std::chrono::floor<std::chrono::days>(now + WallClock::UtcOffset(now));
  const std::chrono::year_month_day day{std::chrono::sys_days{local.time_since_epoch()}};
  // A four-digit year gives 18 characters of prefix and 10 of date, 29 bytes with the terminator.
  // The name also fits within kMaxNameLength.
  char buf[40];
  std::snprintf(buf, sizeof buf, "bistrova-progress-%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return buf;
}

// For presses that cannot work without a port, so that its absence is logged. Code for which
// having none is normal calls ProgressPort::Get directly.
ProgressPort* ProgressPanel::Port() {
  ProgressPort* port = ProgressPort::Get();
  if (!port) Log::Error("ProgressPanel: this build has no way to carry progress");
  return port;
}

void ProgressPanel::Start() {
  if (ProgressPort* port = ProgressPort::Get(); saveReplay) saveReplay->SetActive(port && port->recording());
}

void ProgressPanel::Point() {
  if (SoundManager* s = hud::Sounds("progress panel")) s->PlayPointSound();
}

// Views are compared by pointer, so a view left unset in the scene is skipped. Typing mode follows
// the view here, on for the name field and off for the others.
void ProgressPanel::Show(GameObject* view) {
  for (GameObject* v : {actions.get(), naming.get(), files.get(), question.get()})
    if (v) v->SetActive(v == view);
  // The answer stays under the actions and the name field; the list and the question
  // have the screen to themselves.
  if (message) message->gameObject()->SetActive(view == actions.get() || view == naming.get());
  if (Input* input = Input::Get()) input->SetTyping(view == naming.get());
}

void ProgressPanel::Say(const std::string& text) {
  if (message) message->text = text;
}

void ProgressPanel::Refused(ProgressPort::Why why) { Say(Tr(MessageKey(why)) + "\n" + Tr("progress_nothing_changed")); }

void ProgressPanel::Open(bool isOpen) {
  Point();
  gameObject()->SetActive(isOpen);
  if (ProgressPort* port = ProgressPort::Get(); saveReplay) saveReplay->SetActive(port && port->recording());
  if (isOpen) {
    Say("");
    Show(actions.get());
  } else if (Input* input = Input::Get()) {
    // Closing does not go through Show, so typing mode has to be ended here. A file checked but
    // not yet replaced is given up as well.
    input->SetTyping(false);
    if (ProgressPort* port = ProgressPort::Get()) port->Forget();
  }
}

// Prepares the name field for either direction. The mode stored here is what ConfirmOnClick later
// uses to choose between Check and Export, and it must agree with the one button left visible.
void ProgressPanel::Naming(Mode mode, std::string name) {
  mode_ = mode;
  name_ = std::move(name);
  if (save) save->SetActive(mode == Mode::Export);
  if (open) open->SetActive(mode == Mode::Import);
  ProgressPort* port = ProgressPort::Get();
  if (folderText) folderText->text = port ? port->folder() : "";
  // The message stays visible under the name field, so the previous answer is cleared first.
  Say("");
  ShowName();
  Show(naming.get());
}

void ProgressPanel::ShowName() {
  // The caret is added only to the shown text; name_ stays the plain name handed to the port.
  if (nameText) nameText->text = name_ + "|";
}

void ProgressPanel::ExportOnClick() {
  Point();
  ProgressPort* port = Port();
  if (!port) return Say(Tr("progress_unavailable"));
  // Where files have names, this press only opens the name field and ConfirmOnClick does the
  // export. Otherwise the export happens at once and the name is not used.
  if (port->namesFiles()) return Naming(Mode::Export, DefaultName());
  const ProgressPort::Answer a = port->Export("");
  if (a.ok) return Say(Tr("progress_downloaded"));
  Say(Tr(MessageKey(a.why)));
}

void ProgressPanel::ImportOnClick() {
  Point();
  ProgressPort* port = Port();
  if (!port) return Say(Tr("progress_unavailable"));
  if (!port->namesFiles()) {
    const ProgressPort::Answer a = port->Check("");
    // Pending means the picker is open: the flag makes Update ask for the result, which then
    // reaches Checked as an immediate answer would.
    if (a.pending) {
      picking_ = true;
      return Say(Tr("progress_picking"));
    }
    return Checked(a);
  }
  // Asking for no more files than there are buttons keeps entry i on button i, the index
  // FileOnClick uses. With five buttons and two files, buttons 0 and 1 are shown and 2 to 4
  // hidden.
  found_ = port->Found(fileButtons.size());
  for (size_t i = 0; i < fileButtons.size(); ++i) {
    GameObject* b = fileButtons[i].get();
    if (!b) continue;
    b->SetActive(i < found_.size());
    if (i < found_.size())
      if (GameObject* label = b->GetChild(0))
        if (auto* text = label->GetComponent<Text>()) text->text = found_[i];
  }
  if (noFiles) noFiles->SetActive(found_.empty());
  if (folderText) folderText->text = port->folder();
  Show(files.get());
}

void ProgressPanel::SaveReplayOnClick() {
  Point();
  ProgressPort* port = Port();
  // Without a port the default Answer is not ok and has no reason, which becomes the unavailable
  // message.
  const ProgressPort::Answer a = port ? port->SaveReplay() : ProgressPort::Answer{};
  Say(a.ok ? Tr("replay_downloaded") : Tr(MessageKey(a.why)));
}

void ProgressPanel::FileOnClick(int index) {
  Point();
  ProgressPort* port = Port();
  // The index comes from the caller, so it is checked against the last list found; one outside it
  // does nothing.
  if (!port || index < 0 || static_cast<size_t>(index) >= found_.size()) return;
  Checked(port->Check(found_[static_cast<size_t>(index)]));
}

void ProgressPanel::TypeNameOnClick() {
  Point();
  Naming(Mode::Import, "");
}

// Runs for the visible confirm button and also for Enter, which Update passes on.
void ProgressPanel::ConfirmOnClick() {
  Point();
  ProgressPort* port = Port();
  if (!port) return Say(Tr("progress_unavailable"));
  if (mode_ == Mode::Import) {
    const ProgressPort::Answer a = port->Check(name_);
    // A name that names nothing usable: the field stays for another try.
    if (!a.ok && (a.why == ProgressPort::Why::BadName || a.why == ProgressPort::Why::Missing))
      return Say(Tr(MessageKey(a.why)));
    return Checked(a);
  }
  const ProgressPort::Answer a = port->Export(name_);
  if (!a.ok) {
    // A bad name can be corrected, so the field stays open; other failures return to the actions
    // with their message.
    if (a.why == ProgressPort::Why::BadName) return Say(Tr(MessageKey(a.why)));
    Show(actions.get());
    return Say(Tr(MessageKey(a.why)));
  }
  Show(actions.get());
  Say(Tr("progress_exported") + "\n" + a.where);
}

void ProgressPanel::CancelOnClick() {
  Point();
  picking_ = false;
  if (ProgressPort* port = ProgressPort::Get()) port->Forget();
  // Read before Show hides the question; afterwards it would be inactive and the player would not
  // be told that nothing changed.
  const bool asked = question && question->activeSelf();
  Show(actions.get());
  Say(asked ? Tr("progress_nothing_changed") : "");
}

// The common end of the imports from the list, the typed name and the picker. It changes no
// progress: success only fills the preview and asks the question.
void ProgressPanel::Checked(const ProgressPort::Answer& a) {
  if (!a.ok) {
    Show(actions.get());
    return Refused(a.why);
  }
  if (dayText) dayText->text = Tr("day") + "  " + std::to_string(a.summary.day);
  if (coinText) coinText->text = Tr("coins") + "  " + std::to_string(a.summary.coins);
  if (levelText) levelText->text = Tr("total_level") + "  " + std::to_string(a.summary.buildLevel);
  Show(question.get());
}

void ProgressPanel::ReplaceOnClick() {
  Point();
  ProgressPort* port = Port();
  if (!port) return;
  const ProgressPort::Answer a = port->Replace();
  Show(actions.get());
  if (!a.ok) return Refused(a.why);
  Say(Tr("progress_replaced"));
  // A port that restarts the build loads the new progress itself, so the game is reloaded here
  // only for the others.
  if (!port->restartsAfterReplace()) PlayImported();
}

void ProgressPanel::Update() {
  if (picking_) {
    // An empty result means the picker is still open, so the flag stays set and the next frame
    // asks again.
    if (ProgressPort* port = ProgressPort::Get())
      if (std::optional<ProgressPort::Answer> a = port->Picked()) {
        picking_ = false;
        // Closed without a file: nothing to say beyond an empty line.
        if (a->pending) return Say("");
        Checked(*a);
      }
  }
  if (!naming || !naming->activeInHierarchy()) return;
  bool changed = false, taking = true;
  for (char c : Input::typedText()) {
    // A character's first byte decides for the bytes that follow it. Separators never
    // enter the name; the rest is checked when it is used.
    if ((c & 0xC0) != 0x80) taking = c != '/' && c != '\\' && CodePoints(name_) < kMaxNameLength;
    if (!taking) continue;
    name_ += c;
    changed = true;
  }
  if (Input::GetKeyDown(Key::Backspace) && !name_.empty()) {
    DropLastCodePoint(name_);
    changed = true;
  }
  if (changed) ShowName();
  // Enter is handled last, so characters typed in the same frame are already in the name.
  if (Input::GetKeyDown(Key::Enter)) ConfirmOnClick();
}

}  // namespace bistrova
