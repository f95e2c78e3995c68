// emberlode-tools save dump and save check: what each prints, and its exit
// status, on sound, mended, broken and missing files and on bad arguments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "core/save/save_file.h"
#include "support/harness.h"
#include "tools/save_command.h"

namespace ember {
namespace {

std::string DataFile(const std::string& name) {
  const char* root = std::getenv("EMBER_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/data/nrbf/" + name;
}

TEST(SaveCommand, CommandsAndExitCodes) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out, err;
  };
  std::string good = DataFile("exact_all_kinds.dat");
  std::string bad = DataFile("gen/MakeSaveFiles.cs");
  const std::string sound = eng::test::MakeTempDir("save-check") + "/SaveData.dat";
  ASSERT_TRUE(SaveFile::Write(sound, {{"SaveDataRefresh", 1.0f}, {"planetNumber", int32_t{3}}, {"GDPR", true}}).ok);
  // Bit flips in the key names: one is read back as its key, the other's loss is a wipe.
  const std::string flipped = sound + ".flipped", unmarked = sound + ".unmarked", nulled = sound + ".null";
  ASSERT_TRUE(SaveFile::Write(flipped, {{"SaveDataRefresh", 1.0f}, {"planetNumbes", int32_t{3}}}).ok);
  ASSERT_TRUE(SaveFile::Write(unmarked, {{"SaveDataRefrash", 1.0f}, {"SaveDataRefrosh", 1.0f}, {"planetNumber", 3}}).ok);
  ASSERT_TRUE(SaveFile::Write(nulled, {{"SaveDataRefresh", std::monostate{}}, {"planetNumber", 3}}).ok);
  // The format sample carries values no game would save.
  for (const Case& c : {Case{{"dump", good}, 0, "{\"key\": \"TutorialProgress\", \"kind\": \"TutorialStage\"", ""},
                        Case{{"check", sound}, 0, "ok, 3 entries", ""},
                        Case{{"check", flipped}, 1, "", "\"planetNumbes\" is one character away from \"planetNumber\""},
                        Case{{"check", unmarked}, 1, "", "would wipe this file at its next start: it has no \"SaveDataRefresh\""},
                        Case{{"check", nulled}, 1, "", "its \"SaveDataRefresh\" holds null"},
                        Case{{"check", good}, 1, "", "runID: Saved value \"runID\" = -2147483648 is outside -1 to"},
                        Case{{"check", bad}, 1, "", "SerializationHeader at offset 0"},
                        Case{{"dump", bad}, 1, "", "does not start with a header"},
                        Case{{"check", "/nonexistent/SaveData.dat"}, 1, "", "cannot open"},
                        Case{{"check"}, 2, "", "usage"},
                        Case{{"load", good}, 2, "", "usage"},
                        Case{{"--help"}, 0, "usage: emberlode-tools save dump FILE", ""},
                        // Help after the command is help, not a file of that name.
                        Case{{"dump", "--help"}, 0, "usage: emberlode-tools save dump FILE", ""},
                        Case{{"check", "-h"}, 0, "usage: emberlode-tools save check FILE", ""},
                        Case{{"dmup", good}, 2, "", "unknown command 'dmup'"},
                        Case{{"dump", good, good}, 2, "", "one FILE only"}}) {
    SCOPED_TRACE(c.args[0]);
    std::ostringstream out, err;
    EXPECT_EQ(RunSaveCommand(c.args, out, err), c.code);
    EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
    EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    // Each line names the file once.
    if (c.args.size() == 2) {
      std::istringstream lines(err.str());
      for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.find(c.args[1], line.find(c.args[1]) + 1), std::string::npos) << line;
    }
  }
  std::filesystem::remove_all(std::filesystem::path(sound).parent_path());
}

}  // namespace
}  // namespace ember
