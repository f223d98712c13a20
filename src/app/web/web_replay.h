#pragma once
// Replays and portable progress in the browser. ?record records the visit into the data
// folder (so into IndexedDB) as "replays/last.bsr"; ?replay=URL fetches a replay and plays
// it on a folder of its own that is not kept. The page gets Module.bistrovaSaveReplay(),
// Module.bistrovaExportProgress() (downloads) and Module.bistrovaImportProgress(bytes)
// (checks, asks, replaces and reloads), which the settings panel's buttons call.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/runner/command_line.h"
#include "app/runner/game_session.h"

namespace bistrova::web {

// Takes ?record (no value) and ?replay=URL out of the arguments before the shared parser
// sees them; false (logged) when they are malformed.
bool TakeReplayOptions(std::vector<std::string>& args);
// Once the data folder is ready: fetches a replay asked for, then calls start (with false
// when the replay could not be had: the page then shows nothing and says why).
void PrepareRun(const Options& options, std::function<void(bool ok)> start);

// The session to run: the replay's, or the options' with the recording opened first.
SessionOptions RunSession(const Options& options);
void AttachRun(Engine& engine);
// Steps one frame if a replay or a recording runs (true), else leaves it to the caller.
bool StepRun(GameSession& session, float dt);
// After the quit step: the recording is closed and flushed.
void FinishRun();
bool Replaying();

}  // namespace bistrova::web
