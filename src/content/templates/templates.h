#pragma once
// Object templates loaded by path at run time.
namespace bistrova {
class ResourceStore;
namespace content {

inline constexpr const char* kDishTemplate = "dish";

void RegisterTemplates(ResourceStore& store);

}  // namespace content
}  // namespace bistrova
