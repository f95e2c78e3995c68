/*
 * Keeps one reset callback per name and runs them all in name order.
 */
#include "engine/reset.h"

#include <map>

namespace eng {
namespace {
// Built on first use, since registrations arrive during static initialisation from several files.
std::map<std::string, std::function<void()>>& Table() {
  static std::map<std::string, std::function<void()>> t;
  return t;
}
}  // namespace
void ResetRegistry::Register(const std::string& name, std::function<void()> reset) { Table()[name] = std::move(reset); }
void ResetRegistry::ResetAll() {
  for (auto& [name, fn] : Table()) fn();
}
}  // namespace eng
