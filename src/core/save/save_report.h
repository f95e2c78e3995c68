#pragma once
// The save file as the tools program shows it: `save dump FILE` and
// `save check FILE`.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/save/save_value.h"

namespace ember {

// {"entries": [{"key": K, "kind": KIND, "value": V}, ...]} in file order; a
// TutorialStage also carries "name", a checkpoint stack lists [stats, node]
// pairs top first.
std::string SaveDumpJson(const std::vector<SaveEntry>& entries);

// Empty when the game would read the file as it is; else why not (the record
// and its byte offset, each value it would mend, or why it would wipe it).
std::string SaveCheck(const std::string& path);

// args are what follows "save": {"dump", FILE} or {"check", FILE}.
// Returns 0 on success, 1 for a file that cannot be read, 2 for a usage error.
// `save --help` prints the usage on `out` and returns 0.
int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// Each form's usage line and what it does, for the tools program's own usage.
std::vector<std::pair<std::string, std::string>> SaveUsage();

}  // namespace ember
