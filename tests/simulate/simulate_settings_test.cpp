// Journeys against changed designer data (simulate --set): the children get
// the changed files and nothing else, the report names the change, a bad
// change is refused before anything is played, and simulate compare shows
// two runs side by side.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "simulate/data_settings.h"
#include "simulate/simulate_support.h"

namespace ember {
namespace {

namespace fs = std::filesystem;
using simulate_test::Read;
using simulate_test::Write;

using SimulateSettings = simulate_test::SimulateFixture;

// Plays journeys against changed game data and checks how the change is applied, reported, refused
// and compared. A settings file names data files and, by JSON pointer, the values to replace in
// them; this one lifts a shrine's heal from 10 to 25. The first test runs the same seeds with and
// without it, then feeds both reports to compare, so any difference comes from the change. The
// others cover settings that must be turned down before play and inputs that compare cannot use.
constexpr const char* kStrongerShrines =
    R"({"name": "stronger shrines", "changes": {"map.json": {"/planets/0/shrineHeal": 25}}})";

TEST_F(SimulateSettings, TheJourneysPlayTheChangeAndTheReportNamesIt) {
  Write(dir / "shrines.json", kStrongerShrines);
  // An overlay this process was given never reaches the children of a run
  // of the shipped data (the stand-in fails on an overlay without map.json).
  ::setenv("EMBERLODE_DATA_OVERLAY", (dir / "stray").c_str(), 1);
  // Both statuses are stored and asserted only after unsetenv. A failing ASSERT returns from the
  // test at once and would leave the variable set for later tests in this process.
  const int shipped = Run({"--journeys", "2", "--seed", "10"}, dir / "shipped");
  const int changed = Run({"--journeys", "2", "--seed", "10", "--set", (dir / "shrines.json").string()}, dir / "changed");
  ::unsetenv("EMBERLODE_DATA_OVERLAY");
  ASSERT_EQ(shipped, 0) << err.str();
  ASSERT_EQ(changed, 0) << err.str();

  const nlohmann::json a = Report(dir / "shipped"), b = Report(dir / "changed");
  EXPECT_TRUE(a["settings"].is_null());
  EXPECT_EQ(b["settings"], nlohmann::json::parse(R"({"name": "stronger shrines", "changes": [
      {"file": "map.json", "at": "/planets/0/shrineHeal", "was": 10, "now": 25}]})"));
  // The stand-in adds the first shrine heal it reads to every arrival's health.
  EXPECT_EQ(a["planets"][1]["arrival"]["health"]["mean"], 45.0);
  // This is 45 plus the whole new heal of 25, not plus the 15 between the old heal and the new, so
  // the shipped run's 45 has no heal added.
  EXPECT_EQ(b["planets"][1]["arrival"]["health"]["mean"], 70.0);
  EXPECT_NE(err.str().find("simulate: playing \"stronger shrines\": map.json /planets/0/shrineHeal 10 -> 25"),
            std::string::npos)
      << err.str();
  // The battle table has no health column, so a change that moves only the arrival health must
  // leave it byte for byte the same.
  EXPECT_EQ(Read(dir / "shipped" / "journeys.csv"), Read(dir / "changed" / "journeys.csv"));

  out.str("");
  // One report is given by its folder and the other by its file; the table names the report.json
  // of both.
  ASSERT_EQ(Command("compare", {(dir / "shipped").string(), (dir / "changed" / "report.json").string()}), 0)
      << err.str();
  const std::string table = out.str();
  EXPECT_NE(table.find("A: " + (dir / "shipped" / "report.json").string() + ": the shipped data; 2 journeys, seed 10"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("B: " + (dir / "changed" / "report.json").string() +
                       ": \"stronger shrines\": map.json /planets/0/shrineHeal 10 -> 25; 2 journeys"),
            std::string::npos)
      << table;
  EXPECT_EQ(table.find("note:"), std::string::npos) << "the same journeys: no note";
  // Neptune: the arrival health differs by the change, the rest is the same.
  const size_t row = table.find("\n1  Neptune");
  ASSERT_NE(row, std::string::npos) << table;
  // Cuts out Neptune's line without its line breaks. With row at 200 and the next break at 280, it
  // starts at 201 and takes 79 characters.
  const std::string neptune = table.substr(row + 1, table.find('\n', row + 1) - row - 1);
  EXPECT_NE(neptune.find("  45.00  70.00 +25.00"), std::string::npos) << neptune;
  // The first and the last plus sign are the same one, the +25.00 found just above.
  EXPECT_EQ(neptune.find('+'), neptune.rfind('+')) << "one difference only: " << neptune;
}

TEST_F(SimulateSettings, ABadChangeIsRefusedBeforeAnythingIsPlayed) {
  // The cases go from the file's form to its meaning. A misspelled pointer is refused, not added
  // as a new value; "20" as text fails against a number; -5 is a number but breaks a rule of the
  // game once applied. The pair "/planets/0" and "/planets/0/shrineHeal" is refused because one
  // change lies inside the other.
  struct Case {
    std::string text;
    const char* said;
  } cases[] = {
      {"{", "not valid JSON"},
      {"[]", "must hold one object"},
      {R"({"changes": {"map.json": {"/planets/0/shrineHeal": 1}}, "colour": 1})", "unknown key \"colour\""},
      {R"({"name": "", "changes": {"map.json": {"/planets/0/shrineHeal": 1}}})", "\"name\" must be a text"},
      {R"({"changes": {}})", "\"changes\" must be an object of data files"},
      {R"({"changes": {"tutorial.json": {"/steps": []}}})", "no data file a simulation may change"},
      {R"({"changes": {"map.json": []}})", "must be an object of JSON pointers"},
      {R"({"changes": {"map.json": {"planets/0": 1}}})", "not a JSON pointer"},
      {R"({"changes": {"map.json": {"/planets/0/shrineHeel": 1}}})", "the shipped file holds no such value"},
      {R"({"changes": {"map.json": {"/planets/0/shrineHeal": "20"}}})", "must be a number like the shipped value"},
      {R"({"changes": {"map.json": {"/planets/0/shrineHeal": -5}}})",
       "the changed file breaks a rule of the game: planets[0]: shrineHeal must not be negative"},
      {R"({"changes": {"map.json": {"/planets/0": {}, "/planets/0/shrineHeal": 5}}})", "changes what \"/planets/0\""},
      {R"({"changes": {"player_start.json": {"/health": 99}}})", "breaks a rule of the game: health: "},
  };
  for (const Case& c : cases) {
    err.str("");
    Write(dir / "set.json", c.text);
    EXPECT_EQ(Run({"--journeys", "1", "--seed", "10", "--set", (dir / "set.json").string()}, dir / "out"), 2)
        << c.text;
    EXPECT_NE(err.str().find("simulate: --set " + (dir / "set.json").string() + ": "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(c.said), std::string::npos) << c.text << "\n" << err.str();
    // Refused before play also means that no report appears, not even an empty one.
    EXPECT_FALSE(fs::exists(dir / "out" / "report.json"));
  }
  err.str("");
  // A missing settings file counts as a bad argument and gives 2, while a missing folder given to
  // merge or compare gives 1.
  EXPECT_EQ(Run({"--journeys", "1", "--seed", "10", "--set", (dir / "none.json").string()}, dir / "out"), 2);
  EXPECT_NE(err.str().find("none.json: no such file"), std::string::npos) << err.str();
}

TEST_F(SimulateSettings, CompareRefusesWhatIsNoReport) {
  // Valid JSON with the right key but a number under it, so parsing alone is not enough to pass as
  // a report.
  Write(dir / "notes.json", R"({"planets": 3})");
  EXPECT_EQ(Command("compare", {(dir / "notes.json").string(), (dir / "notes.json").string()}), 1);
  EXPECT_NE(err.str().find("notes.json: not a balance report"), std::string::npos) << err.str();
  EXPECT_EQ(Command("compare", {(dir / "nowhere").string(), (dir / "notes.json").string()}), 1);
  EXPECT_NE(err.str().find("nowhere: no such file"), std::string::npos) << err.str();
  // Exactly two names are taken: none, one or three give the usage, and so does an option in place
  // of the second.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{}, {"a"}, {"a", "b", "c"}, {"a", "--b"}}) {
    err.str("");
    EXPECT_EQ(Command("compare", bad), 2);
    EXPECT_NE(err.str().find("usage: simulate compare A B"), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace ember
