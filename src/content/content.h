#pragma once
// Authored content: registers the scenes, templates, sprites, clips and string tables
// with the engine.
#include <functional>
#include <vector>

namespace bistrova {
class Engine;
namespace content {

void RegisterContent(Engine& engine);
// Clears process-wide game state (static single-instance fields, once-per-process flags,
// the shared record) so that a new session in the same process starts like a new process.
void ResetProcessState();
// Work a front end can run on a worker thread ahead of need, one picture or sound a job:
// pictures are painted and sounds synthesised only on first use otherwise, which in a
// window would stall a frame. Each job is thread-safe.
std::vector<std::function<void()>> PreparationJobs();
// Lets go of what the preparation jobs keep for reuse on the calling thread, once they are done.
void ReleasePreparationScratch();

}  // namespace content
}  // namespace bistrova
