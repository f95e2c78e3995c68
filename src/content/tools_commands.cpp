#include "content/tools_commands.h"

#include <ostream>

#include "battle/record/level_cli.h"
#include "content/simulate/simulate_command.h"
#include "content/encounter_cli.h"

namespace ember {

void PrintContentToolsUsage(std::ostream& out) {
  out << "  level --level L                      {\"level\": L, \"required\": N, \"maxHealth\": H}\n";
  out << "  " << SIMULATE_USAGE << "\n"
      << "                                       whole journeys played by the bot; report.json, journeys.csv\n"
      << "                                       and balance.svg in DIR (default ./simulation)\n";
  PrintEncounterToolsUsage(out);
}

int RunContentToolsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return -1;
  if (args[0] == "level") return RunLevelCommand(args, out, err);
  if (args[0] == "simulate") return RunSimulateCommand(args, out, err);
  if (int rc = RunEncounterCommand(args, out, err); rc >= 0) return rc;
  return -1;
}

}  // namespace ember
