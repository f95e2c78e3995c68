#pragma once
// emberlode-tools encounter and encounters: the enemy the map generates for
// a node, and the whole table of every planet's enemy nodes.
#include <iosfwd>
#include <string>
#include <vector>

namespace ember {

void PrintEncounterToolsUsage(std::ostream& out);
// args[0] is "encounter" or "encounters". Returns the exit status, or -1 for
// another command.
int RunEncounterCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ember
