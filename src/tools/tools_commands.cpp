#include "tools/tools_commands.h"

#include <ostream>
#include <string>

#include "tools/level_cli.h"
#include "simulate/simulate_command.h"
#include "tools/encounter_cli.h"

namespace ember {

void PrintUsageLine(std::ostream& out, const std::string& usage, const std::string& summary) {
  constexpr size_t kColumn = 37;
  out << "  " << usage;
  if (usage.size() + 1 < kColumn)
    out << std::string(kColumn - usage.size(), ' ');
  else
    out << "\n" << std::string(kColumn + 2, ' ');
  out << summary << "\n";
}

void PrintContentToolsUsage(std::ostream& out) {
  PrintUsageLine(out, LevelUsage(), "{\"level\": L, \"required\": N, \"maxHealth\": H}");
  PrintUsageLine(out, kSimulateUsage, "whole journeys played by the bot; report.json, journeys.csv");
  out << std::string(39, ' ') << "and balance.svg in DIR (default ./simulation); with --shard\n";
  out << std::string(39, ' ') << "K/N one part of them, as DIR/part.json\n";
  PrintUsageLine(out, kSimulateMergeUsage, "the parts' report, as one run of all of them writes it");
  PrintUsageLine(out, kSimulateCompareUsage, "two reports' per-planet figures and their differences");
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
