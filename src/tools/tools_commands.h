#pragma once
// Every command of emberlode-tools: the save file, the rule and level
// calculators, the enemies of the map, the balance simulator and the icon.
#include <iosfwd>
#include <string>
#include <vector>

namespace ember {

// One line of the tools program's usage: the command's own usage text and what it prints.
void PrintUsageLine(std::ostream& out, const std::string& usage, const std::string& summary);
// Every command's lines, from the commands themselves, so this list and a
// command's own --help never differ.
void PrintToolsUsage(std::ostream& out);
// args[0] is the command. Returns the exit status, or -1 when it is none of these.
int RunToolsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ember
