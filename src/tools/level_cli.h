#pragma once
// The level calculator behind the tools program, for tuning the levels:
//   level --level L   -> {"level": L, "required": N, "maxHealth": H}
// N is the experience from level L to L + 1, H the maximum health at level L.
// The option takes its value as the next argument or after '='. `args`
// starts with the subcommand's name.
#include <ostream>
#include <string>
#include <vector>

namespace ember {

constexpr int kMaxToolLevel = 1000000;

// 0 on success; 2 with the reason and a usage line on `err` for bad
// arguments. `--help` prints the usage on `out` and returns 0.
int RunLevelCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The command's usage line, shared with the tools program's own usage.
const char* LevelUsage();

}  // namespace ember
