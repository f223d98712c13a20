#pragma once
// The six customer templates, "Customers/customer_0" to "Customers/customer_5", numbered
// as the saved queue numbers them.
#include <string>
#include <vector>

namespace bistrova {
class ResourceStore;
struct Prefab;
namespace content {

inline constexpr int kCustomerCount = 6;

std::string CustomerTemplatePath(int model);
void RegisterCustomers(ResourceStore& store);
// The templates in model order, for the director's allHumanModel.
std::vector<const Prefab*> LoadCustomerTemplates();

}  // namespace content
}  // namespace bistrova
