/*
 * Runs the rules commands in process and checks their exit status and both output streams against
 * tables of cases. One table holds calls that must succeed with an exact result and a silent
 * stderr; the other holds calls that must fail with a reason and the usage, and print nothing to
 * stdout. Adding a case to either table is enough to have it checked.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/rules_cli.h"

namespace ember::rules {
namespace {

// The third field is read differently by the two tests: compared whole in the first, searched for
// in stderr in the second.
struct CliCase {
  std::vector<std::string> args;
  int status;
  std::string out;  // exact stdout; for failures, a piece of stderr
};

// The quotes keep an empty argument, or one with a space such as '--table=5, 5', visible in a
// failure message.
std::string Join(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += " '" + a + "'";
  return s;
}

TEST(RulesCli, Commands) {
  // Several moves are possible in some enemy cases, and the expected one pins the choice. With 5
  // against 3,2,1,4 both 3+2 and 1+4 fit, and 1,4 is taken. With 9 and 2 against 2,7 the 9 takes
  // both cards instead of the 2 taking one. With an empty table the 7 is played rather than the 3,
  // capturing nothing.
  const CliCase cases[] = {
      {{"capture", "--card", "7", "--table", "3,4,9"}, 0, "{\"exists\": true}\n"},
      {{"capture", "--card", "7", "--table", "8,9,10"}, 0, "{\"exists\": false}\n"},
      {{"capture", "--table", "", "--card", "5"}, 0, "{\"exists\": false}\n"},
      {{"capture", "--card=10", "--table=5, 5"}, 0, "{\"exists\": true}\n"},
      {{"enemy-move", "--hand", "5", "--table", "3,2,1,4"}, 0, "{\"card\": 5, \"capture\": [1, 4]}\n"},
      {{"enemy-move", "--hand", "9,2", "--table", "2,7"}, 0, "{\"card\": 9, \"capture\": [2, 7]}\n"},
      {{"enemy-move", "--hand", "2,9", "--table", "4,5"}, 0, "{\"card\": 9, \"capture\": [4, 5]}\n"},
      {{"enemy-move", "--hand", "7,3", "--table", ""}, 0, "{\"card\": 7, \"capture\": []}\n"},
      {{"damage", "--attack", "5", "--defense", "3"}, 0, "{\"damage\": 12}\n"},
      {{"damage", "--attack", "0", "--defense", "0"}, 0, "{\"damage\": 4}\n"},
      {{"damage", "--attack", "40", "--defense", "2", "--attacker", "enemy", "--planet", "0"}, 0,
       "{\"damage\": 1}\n"},
      {{"damage", "--attack", "10", "--defense", "10", "--attacker", "enemy", "--planet", "3"}, 0,
       "{\"damage\": 20}\n"},
      {{"damage", "--attack", "10", "--defense", "10", "--attacker", "player", "--planet", "0"}, 0,
       "{\"damage\": 20}\n"},
      {{"capture", "--help"}, 0, "usage: capture --card V --table A,B,...\n"},
  };
  for (const CliCase& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunRulesCommand(c.args, out, err), c.status) << Join(c.args) << ": " << err.str();
    EXPECT_EQ(out.str(), c.out) << Join(c.args);
    // Help counts as success too, so its text belongs on stdout and stderr stays empty.
    EXPECT_EQ(err.str(), "") << Join(c.args);
  }
}

TEST(RulesCli, BadArgumentsGetAReasonAndUsage) {
  // 0 and 11 lie just outside the card values. An empty table is valid, but an empty entry within
  // a list, as in 1,,2 or after a final comma, is not. Naming the enemy as attacker makes --planet
  // required, though damage can be asked for with neither.
  const CliCase cases[] = {
      {{}, 2, "usage: capture"},
      {{"shuffle"}, 2, "unknown command \"shuffle\""},
      {{"capture", "--card", "7"}, 2, "missing --table"},
      {{"capture", "--card", "11", "--table", "1"}, 2, "card values 1 to 10"},
      {{"capture", "--card", "0", "--table", "1"}, 2, "card values 1 to 10"},
      {{"capture", "--card", "7x", "--table", "1"}, 2, "\"7x\""},
      {{"capture", "--card", "7", "--table", "1,,2"}, 2, "card values"},
      {{"capture", "--card", "7", "--table", "1,2,"}, 2, "card values"},
      {{"capture", "--card", "7", "--table", "1,-2"}, 2, "\"-2\""},
      {{"capture", "--card", "7", "--table", "99999999999"}, 2, "card values"},
      {{"capture", "--card", "7", "--card", "6", "--table", ""}, 2, "--card given twice"},
      {{"capture", "--card"}, 2, "--card needs a value"},
      {{"capture", "--card", "3", "--table", "1", "--hand", "2"}, 2, "unknown option \"--hand\""},
      {{"capture", "--card", "3", "--table", "1", "extra"}, 2, "unexpected argument"},
      {{"enemy-move", "--hand", "", "--table", "1"}, 2, "at least one card"},
      {{"damage", "--attack", "5"}, 2, "missing --defense"},
      {{"damage", "--attack", "-1", "--defense", "3"}, 2, "0 or more"},
      {{"damage", "--attack", "1", "--defense", "3", "--attacker", "enemy"}, 2, "needs --planet"},
      {{"damage", "--attack", "1", "--defense", "3", "--attacker", "boss", "--planet", "1"}, 2,
       "player or enemy"},
      {{"damage", "--attack", "1", "--defense", "3", "--planet", "10"}, 2, "planet number 0 to 9"},
  };
  for (const CliCase& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunRulesCommand(c.args, out, err), c.status) << Join(c.args);
    EXPECT_EQ(out.str(), "") << Join(c.args);
    // Only a fragment is matched, so the rest of the message can be reworded without touching the
    // table.
    EXPECT_NE(err.str().find(c.out), std::string::npos) << Join(c.args) << ": " << err.str();
    EXPECT_NE(err.str().find("usage: "), std::string::npos) << Join(c.args);
  }
}

}  // namespace
}  // namespace ember::rules
