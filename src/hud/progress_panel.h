#pragma once
// The progress panel, opened from the settings: export the progress to a file, import one
// (what it holds is shown, and replacing asks first), and in a recorded browser visit save
// the replay. Every press answers on the panel: where the file went, or why not.
#include <string>
#include <vector>

#include "hud/progress_port.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui/graphic.h"

namespace bistrova {

class ProgressPanel : public Behaviour {
 public:
  // The views, one shown at a time: the three actions, the name field, the files found,
  // and the import's question.
  Ref<GameObject> actions, naming, files, question;
  Ref<GameObject> saveReplay;                // shown only while the run is recorded
  Ref<Text> message;                         // the last press's answer
  Ref<Text> nameText;                        // the name field as typed, with its caret
  Ref<Text> folderText;                      // where the file goes or is looked for
  Ref<GameObject> save, open;                // the naming view's confirm button: for an export, for an import
  std::vector<Ref<GameObject>> fileButtons;  // their first child's text is a file's name
  Ref<GameObject> noFiles;
  Ref<Text> dayText, coinText, levelText;  // the question's preview

  // The longest name the field takes, in characters.
  static constexpr size_t kMaxNameLength = 48;

  void Start() override;
  void Update() override;

  void Open(bool isOpen);
  void ExportOnClick();
  void ImportOnClick();
  void SaveReplayOnClick();
  void FileOnClick(int index);
  void TypeNameOnClick();
  void ConfirmOnClick();  // the naming view's Save or Open
  void CancelOnClick();
  void ReplaceOnClick();

  // The string-table key of the message for a refusal.
  static const char* MessageKey(ProgressPort::Why why);
  // "bistrova-progress-<YYYY-MM-DD>" on the device's calendar.
  static std::string DefaultName();
  const std::string& typedName() const { return name_; }

 private:
  enum class Mode { Export, Import };
  void Show(GameObject* view);
  void Say(const std::string& text);
  void Refused(ProgressPort::Why why);
  void Checked(const ProgressPort::Answer& answer);
  void Naming(Mode mode, std::string name);
  void ShowName();
  void Point();
  ProgressPort* Port();

  Mode mode_ = Mode::Export;
  std::string name_;
  std::vector<std::string> found_;
  bool picking_ = false;  // the browser's picker is open
};

}  // namespace bistrova
