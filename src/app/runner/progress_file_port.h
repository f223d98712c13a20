#pragma once
// The desktop's side of the progress panel: progress files the player names, written to
// and read from one folder (the Downloads folder). A typed name is only ever a plain file
// name in that folder.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/runner/progress_file.h"
#include "hud/progress_port.h"

namespace bistrova::progress_file {

inline constexpr std::string_view kExtension = ".bistrova";
inline constexpr size_t kMaxNameBytes = 120;

// XDG_DOWNLOAD_DIR (an absolute path), else ~/Downloads if it is there, else the home
// folder, else the current one.
std::filesystem::path DownloadsFolder();

// The typed name as a file name in the folder, with the extension added when it lacks it;
// nullopt for anything that is not a plain name: empty, a separator, a control character,
// "..", a leading dot, or longer than kMaxNameBytes.
std::optional<std::string> SafeFileName(std::string_view typed);

ProgressPort::Why WhyOf(Refusal refusal);

// The port over dataDir's progress and the folder's files.
std::unique_ptr<ProgressPort> DesktopPort(std::filesystem::path dataDir, std::filesystem::path folder);

}  // namespace bistrova::progress_file
