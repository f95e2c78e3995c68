// emberlode-tools: the save file as JSON, and the designer's rule calculators.
#include <iostream>
#include <string>
#include <vector>

#include "battle/rules/rules_cli.h"
#include "content/tools_commands.h"
#include "core/save/save_cli.h"

namespace {

void Usage(std::ostream& out) {
  out << "usage: emberlode-tools <command> [options]\n"
         "  save dump FILE                       the save file as JSON\n"
         "  save check FILE                      exit 0 when FILE reads, else why and exit 1\n"
         "  capture --card V --table A,B,...     {\"exists\": true|false}\n"
         "  enemy-move --hand A,B --table C,D    the enemy's card and captured table cards\n"
         "  damage --attack A --defense D [--attacker enemy --planet P]\n";
  ember::PrintContentToolsUsage(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    Usage(args.empty() ? std::cerr : std::cout);
    return args.empty() ? 2 : 0;
  }
  const std::string& cmd = args[0];
  if (cmd == "save") return ember::RunSaveCommand(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, std::cerr);
  if (cmd == "capture" || cmd == "enemy-move" || cmd == "damage") return ember::rules::RunRulesCommand(args, std::cout, std::cerr);
  int rc = ember::RunContentToolsCommand(args, std::cout, std::cerr);
  if (rc >= 0) return rc;
  std::cerr << "unknown command: " << cmd << "\n";
  Usage(std::cerr);
  return 2;
}
