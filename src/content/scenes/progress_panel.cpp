/*
 * Builds the progress panel once, hidden, with a ProgressPanel component to answer its presses.
 * One window holds four views that fill it, Actions, Naming, Files and Question, and only Actions
 * starts switched on. OnClick joins each button to a method of the component, reached through a
 * Ref. At the end the component is handed the objects it works on, and the settings' own button is
 * wired to open the panel.
 */
#include "content/scenes/progress_panel.h"

#include <string>
#include <utility>

#include "content/scenes/kit.h"
#include "hud/progress_panel.h"
#include "platform/log.h"
#include "platform/ui/widgets.h"

namespace bistrova::content {

namespace {

using namespace kit;
using namespace kit::palette;

constexpr Color kOutline = Color::Hex(0x7A3E1B);
// The view has no height for a fourth row: it would be centred at y -385 and reach down to -455,
// into the buttons below, whose top edge is at -360.
constexpr int kFileRows = 3;

// key is looked up in the interface language, not shown as it stands. A press does nothing until
// the caller passes the result to OnClick.
GameObject* CaptionButton(GameObject* parent, std::string name, Vec2 at, Vec2 size, const char* sprite, const char* key,
                          float fontSize = 52) {
  GameObject* b = Rect(parent, std::move(name), at, size);
  AddImage(b, sprite, kWhite, ImageType::Sliced);
  FingerSized(b);
  b->AddComponent<Button>();
  AddLabel(Fill(b, "Text", 14), key, fontSize, kWhite, true)->outlineColor = kOutline;
  return b;
}

// The listener keeps a copy of the Ref and asks it at each press, so a press that comes after the
// panel is destroyed is logged instead of reaching a dead object. The button must already have its
// Button component.
template <class F>
void OnClick(GameObject* button, Ref<ProgressPanel> panel, F handler) {
  button->GetComponent<Button>()->onClick.AddListener([panel, handler] {
    if (ProgressPanel* p = panel.get())
      handler(*p);
    else
      Log::Error("progress: the panel is gone");
  });
}

// Two buttons side by side: the one that acts and the one that steps back. Under Arabic
// the acting one leads on the right.
std::pair<GameObject*, GameObject*> ButtonPair(GameObject* view, float y, const char* name, const char* key,
                                               const char* sprite) {
  // Buttons 360 wide at x -195 and 195 span -375 to -15 and 15 to 375, which leaves 30 units
  // between them.
  GameObject* row = Rect(view, "Buttons", {0, y}, {760, 150});
  GameObject* act = CaptionButton(row, name, {-195, 0}, {360, 140}, sprite, key);
  GameObject* back = CaptionButton(row, "Cancel", {195, 0}, {360, 140}, "UI/button_orange", "cancel");
  Mirrored(row);
  return {act, back};
}

// Starts empty and has no language key: the component is handed the Text to write into.
Text* Line(GameObject* parent, std::string name, Vec2 at, Vec2 size, float fontSize, Color color) {
  Text* t = AddText(Rect(parent, std::move(name), at, size), "", fontSize, color, true);
  return t;
}

}  // namespace

void BuildProgressPanel(GameObject* menu) {
  GameObject* panel = ModalPanel(menu, "ProgressPanel");
  auto* handler = panel->AddComponent<ProgressPanel>();
  Ref<ProgressPanel> ref = handler;

  GameObject* window = Rect(panel, "Window", {0, 0}, {860, 1160});
  AddImage(window, "UI/panel", kWhite, ImageType::Sliced);
  GameObject* ribbon = Rect(window, "Ribbon", {0, 560}, {700, 150});
  AddImage(ribbon, "UI/ribbon", kCoral, ImageType::Sliced)->raycastTarget = false;
  AddLabel(Fill(ribbon, "Text", 24), "progress", 58, kWhite, true)->outlineColor = kOutline;

  // The three actions, and the answer under them.
  GameObject* actions = Fill(window, "Actions");
  GameObject* exportButton =
      CaptionButton(actions, "Export", {0, 310}, {640, 150}, "UI/button_green", "export_progress");
  GameObject* importButton = CaptionButton(actions, "Import", {0, 80}, {640, 150}, "UI/button_blue", "import_progress");
  GameObject* replayButton =
      CaptionButton(actions, "SaveReplay", {0, -150}, {640, 150}, "UI/button_blue", "save_replay");
  replayButton->SetActive(false);
  GameObject* back = CaptionButton(actions, "Back", {0, -500}, {360, 130}, "UI/button_orange", "back");
  OnClick(exportButton, ref, [](ProgressPanel& p) { p.ExportOnClick(); });
  OnClick(importButton, ref, [](ProgressPanel& p) { p.ImportOnClick(); });
  OnClick(replayButton, ref, [](ProgressPanel& p) { p.SaveReplayOnClick(); });
  OnClick(back, ref, [](ProgressPanel& p) { p.Open(false); });

  // The name field: what is typed shows with a caret; the folder under it.
  GameObject* naming = Fill(window, "Naming");
  AddLabel(Rect(naming, "Label", {0, 360}, {740, 80}), "file_name", 48, kInk, true);
  GameObject* field = Rect(naming, "Field", {0, 240}, {760, 130});
  AddImage(field, "UI/panel_dark", kWhite, ImageType::Sliced);
  Text* name = AddText(Fill(field, "Text", 18), "", 46, kWhite, false);
  GameObject* folderLine = Rect(naming, "Folder", {0, 115}, {760, 80});
  // Right-aligned so that it meets the left-aligned folder text: this box ends at x -125 and that
  // one begins at -120. Mirrored swaps the two alignments under a right-to-left language.
  AddLabel(Rect(folderLine, "Label", {-250, 0}, {250, 80}), "folder", 38, kInk, true)->alignment =
      TextAnchor::MiddleRight;
  Text* folder = Line(folderLine, "Text", {130, 0}, {500, 80}, 38, kTeal);
  folder->alignment = TextAnchor::MiddleLeft;
  Mirrored(folderLine);
  auto [save, cancelName] = ButtonPair(naming, -90, "Save", "save_file", "UI/button_green");
  // Stands exactly on Save, in the row found through save->parent(), and runs the same
  // ConfirmOnClick. If one is moved, the other has to follow.
  GameObject* open = CaptionButton(save->parent(), "Open", {-195, 0}, {360, 140}, "UI/button_green", "open_file");
  OnClick(save, ref, [](ProgressPanel& p) { p.ConfirmOnClick(); });
  OnClick(open, ref, [](ProgressPanel& p) { p.ConfirmOnClick(); });
  // The Cancel buttons of all three views call this same method without an argument, so the call
  // does not say which view it came from.
  OnClick(cancelName, ref, [](ProgressPanel& p) { p.CancelOnClick(); });
  // The views share one area, so this one and the two below start hidden, or they would lie over
  // Actions.
  naming->SetActive(false);

  // The progress files found in the folder, newest first, and a way to type a name.
  GameObject* files = Fill(window, "Files");
  AddLabel(Rect(files, "Label", {0, 430}, {760, 100}), "progress_files_here", 44, kInk, true);
  GameObject* none = Rect(files, "None", {0, 290}, {740, 110});
  AddLabel(none, "no_progress_files", 44, kTeal, true);
  for (int i = 0; i < kFileRows; ++i) {
    // Centres at y 290, 65 and -160 leave 85 units between rows 140 high. The first row shares its
    // centre with the None line.
    GameObject* b = Rect(files, "File" + std::to_string(i), {0, 290.0f - 225.0f * i}, {740, 140});
    AddImage(b, "UI/panel_dark", kWhite, ImageType::Sliced);
    FingerSized(b);
    b->AddComponent<Button>();
    // The name is the file's own: it is not translated, and shrinks to fit.
    AddText(Fill(b, "Text", 16), "", 40, kWhite, false);
    // i is captured by value, so each row keeps its own number, which is also its index in
    // fileButtons.
    OnClick(b, ref, [i](ProgressPanel& p) { p.FileOnClick(i); });
    handler->fileButtons.emplace_back(b);
    b->SetActive(false);
  }
  auto [type, cancelFiles] = ButtonPair(files, -430, "TypeName", "type_name", "UI/button_blue");
  OnClick(type, ref, [](ProgressPanel& p) { p.TypeNameOnClick(); });
  OnClick(cancelFiles, ref, [](ProgressPanel& p) { p.CancelOnClick(); });
  files->SetActive(false);

  // The import's question: what the file holds, and whether to replace.
  GameObject* question = Fill(window, "Question");
  AddLabel(Rect(question, "Title", {0, 360}, {760, 200}), "import_question", 46, kInk, true);
  Text* day = Line(question, "Day", {0, 190}, {700, 80}, 50, kCoral);
  Text* coins = Line(question, "Coins", {0, 100}, {700, 80}, 50, kCoral);
  Text* level = Line(question, "Level", {0, 10}, {700, 80}, 50, kTeal);
  auto [replace, cancelQuestion] = ButtonPair(question, -250, "Replace", "replace", "UI/button_green");
  OnClick(replace, ref, [](ProgressPanel& p) { p.ReplaceOnClick(); });
  OnClick(cancelQuestion, ref, [](ProgressPanel& p) { p.CancelOnClick(); });
  question->SetActive(false);

  // The answer to the last press: where the file went, or why nothing changed.
  Text* message = Line(window, "Message", {0, -330}, {780, 150}, 40, kInk);

  handler->actions = actions;
  handler->naming = naming;
  handler->files = files;
  handler->question = question;
  handler->saveReplay = replayButton;
  handler->message = message;
  handler->nameText = name;
  handler->folderText = folder;
  handler->save = save;
  handler->open = open;
  handler->noFiles = none;
  handler->dayText = day;
  handler->coinText = coins;
  handler->levelText = level;

  // The settings must be built before this call, as their button is looked up by path. Without it
  // the panel still exists, but nothing here opens it.
  if (GameObject* opener = menu->Find("SetPanel/GlobalSet/Progress")) {
    OnClick(opener, ref, [](ProgressPanel& p) { p.Open(true); });
  } else {
    Log::Error("progress: the settings have no \"SetPanel/GlobalSet/Progress\" to open the panel");
  }
}

}  // namespace bistrova::content
