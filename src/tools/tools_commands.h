#pragma once
// emberlode-tools commands that need the game's content (roster, levels, map).
#include <iosfwd>
#include <string>
#include <vector>

namespace ember {

// One line of the tools program's usage: the command's own usage text and what it prints.
void PrintUsageLine(std::ostream& out, const std::string& usage, const std::string& summary);
void PrintContentToolsUsage(std::ostream& out);
// Returns the exit status, or -1 when the command is not one of these.
int RunContentToolsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ember
