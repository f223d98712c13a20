#include "content/content.h"

#include "platform/engine.h"

namespace bistrova::content {

void RegisterContent(Engine& /*engine*/) {}
void ResetProcessState() {}

}  // namespace bistrova::content
