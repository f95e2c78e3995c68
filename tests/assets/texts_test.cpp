// The manual, comet and credits texts read from data/texts/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/texts.h"
#include "core/game_data.h"
#include "core/third_party_notices.h"
#include "engine/log.h"
#include "support/harness.h"

namespace ember {
namespace {

TEST(TextsTest, BrokenTextsNameTheRuleTheyBreak) {
  struct Case {
    std::string text;
    std::string rule;  // empty: fit to show
  };
  // Newline, carriage return and tab are allowed, while NUL and escape are refused. The reported
  // byte is where the broken sequence begins: in "ab\xC3" the lead byte sits at index 2 and lacks
  // its continuation, whether the text ends there or goes on with a bracket. The NUL case passes
  // its length of 3, as the literal would otherwise end after "a". The last row is one byte over
  // 65536.
  const Case cases[] = {
      {"How to play\nCapture cards.\r\n\tLay cards.", ""},
      {"Caf\xC3\xA9 \xE2\x98\x85 \xF0\x9F\x9A\x80", ""},
      {"", "the text is empty"},
      {" \n\t\n", "the text is empty"},
      {"ab\xC3", "not valid UTF-8 at byte 2"},
      {"ab\xC3(", "not valid UTF-8 at byte 2"},
      {"\xFF", "not valid UTF-8 at byte 0"},
      {std::string("a\0b", 3), "control character at byte 1"},
      {"a\x1b[31mb", "control character at byte 1"},
      {std::string((64 << 10) + 1, 'a'), "longer than 64 KiB"},
  };
  // Shows at most 20 bytes of the text, so the 64 KiB case does not flood the output.
  for (const Case& c : cases) EXPECT_EQ(TextProblem(c.text), c.rule) << c.text.substr(0, 20);
}

TEST(TextsTest, TheShippedTextsAreFitAndCoverWhatTheyMust) {
  // Reads the files with ReadText and not with LoadGameText, whose fallback to the built-in copy
  // would hide a broken file.
  for (const char* asset : {"ManualText", "CometText", "EmberlodeCredits"}) {
    std::string why;
    auto text = GameData::ReadText(std::string("texts/") + asset + ".txt", &why);
    ASSERT_TRUE(text) << why;
    EXPECT_EQ(TextProblem(*text), "") << asset;
  }
  const std::string manual = LoadGameText("ManualText");
  for (const char* topic : {"Capture", "Lay", "counter", "exchange", "mana", "MAP", "checkpoint", "Shrines", "comet"})
    EXPECT_NE(manual.find(topic), std::string::npos) << topic;
  // The works come from THIRD_PARTY_NOTICES.md, as the credits show them.
  const std::string credits = WithThirdPartyCredits(LoadGameText("EmberlodeCredits"));
  // The newlines inside the parts pin the layout as well as the words: a work, its licence on the
  // next line, and one blank line between the last work and the thanks.
  for (const char* part : {"Built with\nSDL2\nzlib", "SDL2_ttf\nzlib", "FreeType\nFreeType licence", "DejaVu",
                           "nlohmann/json\nMIT", "Emscripten runtime\nMIT licence\n\nThank you"})
    EXPECT_NE(credits.find(part), std::string::npos) << part << "\n" << credits;
  // The placeholder must be gone, replaced by the list of works.
  EXPECT_EQ(credits.find("{built-with}"), std::string::npos);
  EXPECT_EQ(credits.find("The zlib licence"), std::string::npos) << "the licence texts are no works";
  EXPECT_EQ(credits.find("GoogleTest"), std::string::npos) << "the tests' tools are in no build of the game";
}

TEST(TextsTest, AMissingOrBrokenFileFallsBackToTheBuiltInCopy) {
  // Starts from an empty log, so the messages looked for below come from this test's own loads.
  eng::Log::Clear();
  const std::string dir = eng::test::MakeTempDir("ember-texts");
  std::filesystem::create_directories(dir + "/texts");
  { std::ofstream(dir + "/texts/CometText.txt") << "   \n"; }
  // The directory holds a CometText of nothing but white space and no ManualText, so one setup
  // covers both a broken and a missing file.
  GameData::SetDir(dir);
  const std::string comet = LoadGameText("CometText");
  const std::string manual = LoadGameText("ManualText");
  GameData::SetDir("");
  EXPECT_EQ(comet, std::string(*GameData::BuiltIn("texts/CometText.txt")));
  EXPECT_EQ(manual, std::string(*GameData::BuiltIn("texts/ManualText.txt")));
  EXPECT_TRUE(eng::Log::Contains("data/texts/CometText.txt: the text is empty; using the built-in copy"));
  EXPECT_TRUE(eng::Log::Contains("data/texts/ManualText.txt: missing ("));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ember
