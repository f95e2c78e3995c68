#pragma once
// emberlode-tools save dump FILE and save check FILE.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ember {

// args are what follows "save": {"dump", FILE} or {"check", FILE}.
// Returns 0 on success, 1 for a file that cannot be read, 2 for a usage error.
// `save --help` prints the usage on `out` and returns 0.
int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// Each form's usage line and what it does, for the tools program's own usage.
std::vector<std::pair<std::string, std::string>> SaveUsage();

}  // namespace ember
