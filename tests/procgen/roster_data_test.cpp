// The roster file: the shipped one passes, a broken one is refused with the
// entry and the rule it breaks.
#include <gtest/gtest.h>

#include <functional>

#include "procgen/paths.h"
#include "procgen/roster.h"
#include "core/game_data.h"
#include "support/data_files.h"

namespace {

using namespace ember;
using namespace ember::procgen;
using nlohmann::json;

TEST(RosterFile, TheShippedFilePassesAndIsWhatTheGameShows) {
  // The file is parsed here directly and then compared with what Roster gives, so a roster that
  // came from anywhere else would show up as a difference.
  const auto names = ParseRoster(ShippedData(kRosterFile));
  ASSERT_EQ(names.size(), size_t(kPlanetCount));
  for (int p = 0; p < kPlanetCount; ++p) {
    // Equal lengths must hold before the loop below uses one index for both lists.
    ASSERT_EQ(Roster(p).size(), names[size_t(p)].size());
    for (size_t i = 0; i < names[size_t(p)].size(); ++i) EXPECT_EQ(Roster(p)[i].name, names[size_t(p)][i]);
  }
  EXPECT_EQ(Roster(0)[0].name, "Frost Sentry") << "the tutorial battle's opponent";
  // Together with the line above this pins both ends of the order: the first enemy of planet 0 and
  // the boss of planet 9.
  EXPECT_EQ(Roster(9)[size_t(kRosterSize - 1)].name, "The Emberlode");
}

TEST(RosterFile, BrokenFilesNameTheEntryAndTheRule) {
  // Returns a reference into the document, so assigning to the result changes that entry in place.
  // Cases that use it have to capture it, hence [&] in their lambdas.
  auto name = [](json& d, int p, int i) -> json& { return d["planets"][size_t(p)]["enemies"][size_t(i)]; };
  // Each case breaks one rule, then gives the place and the message expected for it. Indexes count
  // from 0, so erasing enemy 13 removes the boss and leaves 13 names. The 5000-character name
  // shows that a message quotes no more than the first 40 characters.
  const BrokenData cases[] = {
      {"a list", [](json& d) { d = json::array(); }, "", "the file must hold one object"},
      {"no planets", [](json& d) { d.erase("planets"); }, "", "\"planets\" is missing"},
      {"nine planets", [](json& d) { d["planets"].erase(9); }, "planets",
       "needs one entry for each planet, Pluto to the Sun; it has 9"},
      {"a planet not an object", [](json& d) { d["planets"][2] = "Uranus"; }, "planets[2]", "must be an object"},
      {"planets out of order", [](json& d) { std::swap(d["planets"][0], d["planets"][1]); }, "planets[0]",
       "\"planet\" must be \"Pluto\" (Pluto first, the Sun last), not \"Neptune\""},
      {"no enemies", [](json& d) { d["planets"][4].erase("enemies"); }, "planets[4]", "\"enemies\" is missing"},
      {"no boss", [](json& d) { d["planets"][4]["enemies"].erase(13); }, "planets[4]",
       "needs 14 enemies, the boss last; it has 13"},
      {"one too many", [](json& d) { d["planets"][4]["enemies"].push_back("Extra"); }, "planets[4]",
       "needs 14 enemies, the boss last; it has 15"},
      {"a name as a number", [&](json& d) { name(d, 3, 5) = 5; }, "planets[3].enemies[5]", "must be a name"},
      {"an empty name", [&](json& d) { name(d, 3, 5) = ""; }, "planets[3].enemies[5]", "a name must not be empty"},
      {"a line break", [&](json& d) { name(d, 3, 5) = "Ring\nShepherd"; }, "planets[3].enemies[5]",
       "a name must not hold control characters"},
      {"no letter", [&](json& d) { name(d, 3, 5) = "- -"; }, "planets[3].enemies[5]",
       "\"- -\" needs a letter or digit (A-Z, 0-9)"},
      {"too long", [&](json& d) { name(d, 3, 5) = "The Very Long Ring Shepherd"; }, "planets[3].enemies[5]",
       "\"The Very Long Ring Shepherd\" is 27 characters; at most 24"},
      {"a runaway name", [&](json& d) { name(d, 3, 5) = std::string(5000, 'x'); }, "planets[3].enemies[5]",
       "\"" + std::string(40, 'x') + "...\" is 5000 characters; at most 24"},
      // Portraits are found by the name's letters and digits alone.
      {"a twin portrait", [&](json& d) { name(d, 0, 7) = "Ice-Mite"; }, "planets[0].enemies[7]",
       "\"Ice-Mite\" has the portrait name of enemies[2] \"Ice Mite\""},
  };
  // Every case is meant as a change to the shipped file, which passes as it stands, so the refusal
  // can be put down to that one edit.
  ExpectEachRefused(ParseRoster, ShippedData(kRosterFile), cases);
}

TEST(RosterFile, NamesCountCharactersNotBytes) {
  json doc = ShippedData(kRosterFile);
  // 24 characters, more bytes: still fits the name line.
  doc["planets"][0]["enemies"][1] = "Ch\u00e4r\u00f6n W\u00efsp of the \u00d8rbit";
  // The name has four letters outside ASCII, each two bytes in UTF-8, so it is 24 characters but
  // 28 bytes. It sits exactly on the limit: a check that counted bytes would throw here.
  EXPECT_NO_THROW(ParseRoster(doc));
}

}  // namespace
