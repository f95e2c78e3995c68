/*
 * Passes a command to the module that runs it, and prints the usage of those modules as one
 * aligned list. RunToolsCommand compares the names in turn, and a command that matches none of
 * them goes to RunEncounterCommand, whose result is returned unchanged.
 */
#include "tools/tools_commands.h"

#include <ostream>
#include <string>

#include "assets/save_world.h"
#include "simulate/simulate_command.h"
#include "tools/encounter_cli.h"
#include "tools/icon_command.h"
#include "tools/level_cli.h"
#include "tools/rules_cli.h"
#include "tools/save_command.h"

namespace ember {

void PrintUsageLine(std::ostream& out, const std::string& usage, const std::string& summary) {
  constexpr size_t kColumn = 37;
  out << "  " << usage;
  // At least two blanks must fit between usage and summary. A usage of 35 characters gets two; one
  // of 36 puts the summary on the next line, behind 39 blanks: the indent of 2 plus kColumn.
  if (usage.size() + 1 < kColumn)
    out << std::string(kColumn - usage.size(), ' ');
  else
    out << "\n" << std::string(kColumn + 2, ' ');
  out << summary << "\n";
}

void PrintToolsUsage(std::ostream& out) {
  for (const auto& [usage, summary] : SaveUsage()) PrintUsageLine(out, usage, summary);
  for (const auto& [usage, summary] : rules::RulesUsage()) PrintUsageLine(out, usage, summary);
  PrintUsageLine(out, LevelUsage(), "{\"level\": L, \"required\": N, \"maxHealth\": H}");
  PrintUsageLine(out, kSimulateUsage, "whole journeys played by the bot; report.json, journeys.csv");
  // The 39 blanks continue the summary's column, so they must change together with kColumn in
  // PrintUsageLine.
  out << std::string(39, ' ') << "and balance.svg in DIR (default ./simulation); with --shard\n";
  out << std::string(39, ' ') << "K/N one part of them, as DIR/part.json\n";
  PrintUsageLine(out, kSimulateMergeUsage, "the parts' report, as one run of all of them writes it");
  PrintUsageLine(out, kSimulateCompareUsage, "two reports' per-planet figures and their differences");
  PrintEncounterToolsUsage(out);
  PrintUsageLine(out, kIconUsage, "the game's icon as a PNG file (256 x 256)");
}

int RunToolsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) return -1;
  const std::string& cmd = args[0];
  if (cmd == "save") {
    // The game's map and skills, so the check judges the file as the game does.
    RegisterSaveWorld();
    // RunSaveCommand expects the form first, so "save" is cut off here; the other commands get the
    // whole list.
    return RunSaveCommand(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
  }
  if (rules::IsRulesCommand(cmd)) return rules::RunRulesCommand(args, out, err);
  if (cmd == "level") return RunLevelCommand(args, out, err);
  if (cmd == "simulate") return RunSimulateCommand(args, out, err);
  if (cmd == "icon") return RunIconCommand(args, out, err);
  // This call has no name test and must stay last.
  return RunEncounterCommand(args, out, err);
}

}  // namespace ember
