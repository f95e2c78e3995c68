// The level calculator: the experience a level needs and its health, and
// what it says about arguments it cannot use.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/level_cli.h"

namespace ember {
namespace {

TEST(LevelCommand, PrintsTheRequirementAndHealth) {
  // An empty errHas means stderr is not checked; otherwise it is a fragment the message must
  // contain, beside the usage line.
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out, errHas;
  };
  // The value may follow as its own argument or after an equals sign. A number with trailing text,
  // such as 2x, is refused rather than read as 2, and 99999999999 does not fit in 32 bits.
  const Case cases[] = {
      {{"level", "--level", "0"}, 0, "{\"level\": 0, \"required\": 10, \"maxHealth\": 8}\n", ""},
      {{"level", "--level", "3"}, 0, "{\"level\": 3, \"required\": 29, \"maxHealth\": 32}\n", ""},
      {{"level", "--level=1"}, 0, "{\"level\": 1, \"required\": 18, \"maxHealth\": 16}\n", ""},
      {{"level", "--help"}, 0, "usage: level --level L\n", ""},
      {{"level"}, 2, "", "missing --level"},
      {{"level", "--level"}, 2, "", "--level needs a value"},
      {{"level", "--level", "-1"}, 2, "", "whole number 0 to"},
      {{"level", "--level", "2x"}, 2, "", "not \"2x\""},
      {{"level", "--level", "99999999999"}, 2, "", "whole number"},
      {{"level", "--level", "1", "--level", "2"}, 2, "", "given twice"},
      {{"level", "--lvl", "1"}, 2, "", "unexpected argument"},
  };
  // Output is compared even for refused arguments, whose expected text is empty, so an error may
  // not leave a partial result on stdout.
  for (const Case& c : cases) {
    std::ostringstream out, err;
    std::string line;
    for (auto& a : c.args) line += a + " ";
    EXPECT_EQ(RunLevelCommand(c.args, out, err), c.status) << line;
    EXPECT_EQ(out.str(), c.out) << line;
    if (!c.errHas.empty()) {
      EXPECT_NE(err.str().find(c.errHas), std::string::npos) << line << ": " << err.str();
      EXPECT_NE(err.str().find("usage: level --level L"), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace ember
