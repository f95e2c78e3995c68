#pragma once
// The rule calculators behind the tools program, for tuning the rules:
//   capture --card V --table A,B,...          -> {"exists":true|false}
//   enemy-move --hand A,B,... --table C,D,... -> {"card":V,"capture":[...]}
//   damage --attack A --defense D [--attacker player|enemy] [--planet P]
//                                             -> {"damage":N}
// Options take their value as the next argument or after '='. An empty table
// is written --table "". `args` starts with the subcommand's name.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ember::rules {

// Returns the exit status: 0 on success, 2 with a reason and a usage line on
// `err` for bad arguments. `--help` after a subcommand prints its usage on
// `out` and returns 0.
int RunRulesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// True for the subcommands RunRulesCommand handles, so a tools main can
// dispatch to it.
bool IsRulesCommand(const std::string& name);

// Each command's usage line and what it prints, for the tools program's own usage.
std::vector<std::pair<std::string, std::string>> RulesUsage();

}  // namespace ember::rules
