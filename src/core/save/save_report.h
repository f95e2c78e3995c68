#pragma once
// The save file as people read it: its entries as JSON, and what the game
// would mend or wipe on reading it (`emberlode-tools save dump` and `save
// check`, and the tests' dumps).
#include <string>
#include <vector>

#include "core/save/save_file.h"
#include "core/save/save_value.h"

namespace ember {

// {"entries": [{"key": K, "kind": KIND, "value": V}, ...]} in file order; a
// TutorialStage also carries "name", a checkpoint stack lists [stats, node]
// pairs top first.
std::string SaveDumpJson(const std::vector<SaveEntry>& entries);

// What the game would do on reading the file `r` holds: one line per mended
// value, and a warning when the whole store would be wiped; empty when it
// reads the file as it is. Mends `r`'s entries as the game would.
std::vector<std::string> SaveCheckLines(SaveFile::Result& r);

// Empty when the game would read the file as it is; else why not (the record
// and its byte offset, each value it would mend, or why it would wipe it).
std::string SaveCheck(const std::string& path);

}  // namespace ember
