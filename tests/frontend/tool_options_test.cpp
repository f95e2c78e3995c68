// The tester's options: --ui-dump, --record, --replay, --layout-check.
#include <gtest/gtest.h>

#include "engine/backend/sdl/app_options.h"

using namespace eng;

namespace {

TEST(ToolOptionsTest, ParsesTheToolsOptions) {
  // Mixes the two ways to give a value, as the next argument and after an equals sign.
  auto p = ParseAppOptions({"--offscreen", "--ui-dump", "ui.json", "--record=taps.jsonl", "--replay", "old.jsonl",
                            "--layout-check", "layout.txt", "--layout-tour", "A,,B,C", "--layout-pictures", "shots"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_EQ(p.options.uiDump, "ui.json");
  EXPECT_EQ(p.options.record, "taps.jsonl");
  EXPECT_EQ(p.options.replay, "old.jsonl");
  EXPECT_EQ(p.options.layoutCheck, "layout.txt");
  // The empty entry between the two commas is dropped, not kept as an empty name.
  EXPECT_EQ(p.options.layoutTour, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(p.options.layoutPictures, "shots");
  EXPECT_TRUE(ParseAppOptions({"--headless", "--ui-dump", "ui.json"}).ok()) << "a dump needs no picture";
}

// Checks the exact message for a missing value, for options that contradict each other and for
// options that need another one.
TEST(ToolOptionsTest, RejectsWhatCannotWork) {
  // An option that follows is not taken as a value: "--replay --headless" reports that --replay
  // has none. An empty value after the equals sign counts as missing too.
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--record"}, "--record needs a value"},
      {{"--replay", "--headless"}, "--replay needs a value"},
      {{"--ui-dump="}, "--ui-dump needs a value"},
      {{"--record", "t.jsonl", "--replay", "t.jsonl"}, "--record and --replay name the same file"},
      {{"--headless", "--layout-check", "l.txt"}, "--layout-check measures drawn pixels; use --offscreen instead of --headless"},
      {{"--offscreen", "--layout-tour", "A"}, "--layout-tour needs --layout-check"},
      {{"--offscreen", "--layout-pictures", "d"}, "--layout-pictures needs --layout-check"},
      {{"--headless", "--ui-dump", "u.json", "--screenshot-at", "3", "--seconds", "2"},
       "--screenshot-at 3 is after the run ends (--seconds 2), so no UI dump would be written"},
  };
  // Only the first argument is printed on failure, so cases that start alike are told apart by
  // their messages.
  for (const auto& c : cases) EXPECT_EQ(ParseAppOptions(c.args).error, c.error) << c.args[0];
}

TEST(ToolOptionsTest, UsageNamesThem) {
  const std::string u = AppUsage();
  // Looks for each option together with its placeholder, so changing either in the usage text
  // means changing it here.
  for (const char* opt : {"--ui-dump FILE", "--record FILE", "--replay FILE", "--layout-check FILE", "--layout-tour A,B",
                          "--layout-pictures DIR"})
    EXPECT_NE(u.find(opt), std::string::npos) << opt;
}

}  // namespace
