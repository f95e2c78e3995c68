// --ui-dump on the real game: the consent screen's controls and a tutorial
// hint with the card it points at, in the offscreen screenshot's pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/harness.h"

namespace {

// "#rrggbb" in lower-case hex. (Not std::regex: GCC 12 warns inside its own
// <regex> in a sanitizer build, a false alarm that -Werror would stop at.)
bool IsHexColour(const std::string& s) {
  return s.size() == 7 && s[0] == '#' &&
         s.find_first_not_of("0123456789abcdef", 1) == std::string::npos;
}

nlohmann::json Dump(const std::string& dir, const std::string& args) {
  const std::string json = dir + "/ui.json";
  const std::string cmd = EMBER_GAME_BINARY " --offscreen --seed 1 --data-dir " + dir + "/data --ui-dump " + json +
                          " " + args + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(json);
  return nlohmann::json::parse(in, nullptr, false);
}

const nlohmann::json* Named(const nlohmann::json& dump, const std::string& name) {
  for (const auto& e : dump["elements"])
    if (e["name"] == name) return &e;
  return nullptr;
}

TEST(UiDumpGame, TheConsentScreensControlsAndTexts) {
  const std::string dir = eng::test::MakeTempDir("uidump");
  const nlohmann::json d = Dump(dir, "--screenshot-at 1.5");
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["canvas"], nlohmann::json::array({449, 972}));
  const nlohmann::json* accept = Named(d, "GDPRAcceptButton");
  ASSERT_TRUE(accept);
  EXPECT_EQ((*accept)["kind"], "button");
  EXPECT_EQ((*accept)["text"], "ACCEPT");
  ASSERT_EQ((*accept)["hit"].size(), 4u);
  for (const auto& e : d["elements"]) {
    ASSERT_EQ(e["rect"].size(), 4u) << e;
    const auto& r = e["rect"];
    EXPECT_TRUE(r[0] >= -1 && r[1] >= -1 && r[0].get<double>() + r[2].get<double>() <= 450) << e << " is on screen";
    if (e["kind"] == "text") {
      EXPECT_GT(e["fontPx"].get<double>(), 5) << e;
      EXPECT_TRUE(IsHexColour(e["color"].get<std::string>())) << e;
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(UiDumpGame, AHintNamesWhatItPointsAt) {
  const std::string dir = eng::test::MakeTempDir("uidump");
  // The tutorial's first hints that point at a card or a button come in its first seconds.
  bool found = false;
  for (const char* at : {"6", "8", "10", "14"}) {
    std::filesystem::remove_all(dir + "/data");
    const nlohmann::json d = Dump(dir, std::string("--autoplay --screenshot-at ") + at);
    ASSERT_FALSE(d.is_discarded());
    for (const auto& hint : d["elements"]) {
      if (hint["kind"] != "hint" || !hint.contains("target")) continue;
      for (const auto& e : d["elements"]) found = found || (e.contains("hit") && e["hit"] == hint["target"]);
    }
    if (found) break;
  }
  EXPECT_TRUE(found) << "a hint's target is the hit area of what it points at";
  std::filesystem::remove_all(dir);
}

}  // namespace
