// emberlode-tools: the save file as JSON, and the designer's rule calculators.
#include <iostream>
#include <string>
#include <vector>

#include "tools/tools_commands.h"

#ifndef EMBER_VERSION
#define EMBER_VERSION "0.1.0"
#endif

namespace {

void Usage(std::ostream& out) {
  out << "usage: emberlode-tools <command> [options]\n";
  ember::PrintToolsUsage(out);
  out << "  --help, --version\n";
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own name is dropped, so args[0] is the command.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    // Without arguments the usage is an error, on stderr with status 2; when asked for, it goes to
    // stdout with status 0.
    Usage(args.empty() ? std::cerr : std::cout);
    return args.empty() ? 2 : 0;
  }
  const std::string& cmd = args[0];
  if (cmd == "--version") {
    std::cout << "emberlode-tools " << EMBER_VERSION << "\n";
    return 0;
  }
  int rc = ember::RunToolsCommand(args, std::cout, std::cerr);
  // A negative result means no command matched, so a command's own exit status must be 0 or more.
  if (rc >= 0) return rc;
  std::cerr << "emberlode-tools: unknown command '" << cmd << "'\n";
  Usage(std::cerr);
  return 2;
}
