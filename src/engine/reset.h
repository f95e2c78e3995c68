#pragma once
// Process-wide state registers how to forget itself, so a test can quit the
// app and start it again on the same data folder without leftovers.
#include <functional>
#include <string>

namespace eng {

class ResetRegistry {
 public:
  // Registering the same name twice replaces the first.
  static void Register(const std::string& name, std::function<void()> reset);
  static void ResetAll();
};

// Registers at static-initialisation time: `static eng::AutoReset r{"x", []{...}};`
struct AutoReset {
  AutoReset(const std::string& name, std::function<void()> fn) { ResetRegistry::Register(name, std::move(fn)); }
};

}  // namespace eng
