#pragma once
// Authored content: registers the scenes, templates, sprites, clips and string tables
// with the engine.
namespace bistrova {
class Engine;
namespace content {

void RegisterContent(Engine& engine);
// Clears process-wide game state (static single-instance fields, once-per-process flags,
// the shared record) so that a new session in the same process starts like a new process.
void ResetProcessState();

}  // namespace content
}  // namespace bistrova
