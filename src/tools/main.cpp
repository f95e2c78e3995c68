// emberlode-tools: the save file as JSON, and the designer's rule calculators.
#include <iostream>
#include <string>
#include <vector>

#include "tools/rules_cli.h"
#include "assets/save_world.h"
#include "tools/tools_commands.h"
#include "core/save/save_cli.h"
#include "tools/icon_command.h"

#ifndef EMBER_VERSION
#define EMBER_VERSION "0.1.0"
#endif

namespace {

// Each command's line comes from the command itself, so this list and the
// command's own --help never differ.
void Usage(std::ostream& out) {
  out << "usage: emberlode-tools <command> [options]\n";
  for (const auto& [usage, summary] : ember::SaveUsage()) ember::PrintUsageLine(out, usage, summary);
  for (const auto& [usage, summary] : ember::rules::RulesUsage()) ember::PrintUsageLine(out, usage, summary);
  ember::PrintContentToolsUsage(out);
  ember::PrintUsageLine(out, ember::kIconUsage, "the game's icon as a PNG file (256 x 256)");
  out << "  --help, --version\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    Usage(args.empty() ? std::cerr : std::cout);
    return args.empty() ? 2 : 0;
  }
  const std::string& cmd = args[0];
  if (cmd == "--version") {
    std::cout << "emberlode-tools " << EMBER_VERSION << "\n";
    return 0;
  }
  if (cmd == "save") {
    // The game's map and skills, so the check judges the file as the game does.
    ember::RegisterSaveWorld();
    return ember::RunSaveCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
  }
  if (ember::rules::IsRulesCommand(cmd)) return ember::rules::RunRulesCommand(args, std::cout, std::cerr);
  if (cmd == "icon") return ember::RunIconCommand(args, std::cout, std::cerr);
  int rc = ember::RunContentToolsCommand(args, std::cout, std::cerr);
  if (rc >= 0) return rc;
  std::cerr << "emberlode-tools: unknown command '" << cmd << "'\n";
  Usage(std::cerr);
  return 2;
}
