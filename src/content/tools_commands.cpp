/*
 * Picks a content tool by the first argument and prints their usage in aligned columns; -1 means
 * no command here matched.
 */
#include "content/tools_commands.h"

#include <ostream>
#include <string>

#include "battle/record/level_cli.h"

namespace ember {

void PrintUsageLine(std::ostream& out, const std::string& usage, const std::string& summary) {
  constexpr size_t kColumn = 37;
  out << "  " << usage;
  // Summaries start after 39 characters: a 10-character usage gets 27 spaces, one of 36 or more
  // wraps.
  if (usage.size() + 1 < kColumn)
    out << std::string(kColumn - usage.size(), ' ');
  else
    out << "\n" << std::string(kColumn + 2, ' ');
  out << summary << "\n";
}

void PrintContentToolsUsage(std::ostream& out) {
  PrintUsageLine(out, LevelUsage(), "{\"level\": L, \"required\": N, \"maxHealth\": H}");
}

int RunContentToolsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return -1;
  if (args[0] == "level") return RunLevelCommand(args, out, err);
  return -1;
}

}  // namespace ember
