// emberlode-tools simulate, run against a stand-in game (a script that prints
// canned journeys by seed): the figures of two journeys, broken output, dying
// and hanging children, bad arguments, and the same files from the same seed.
#include "simulate/simulate_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "simulate/simulate_support.h"

namespace ember {
namespace {

namespace fs = std::filesystem;
using simulate_test::Read;

using Simulate = simulate_test::SimulateFixture;

TEST_F(Simulate, TwoJourneysGivePerPlanetFigures) {
  // An ASSERT, since Report parses report.json and throws if a failed run left none.
  ASSERT_EQ(Run({"--journeys", "2", "--seed", "1", "--jobs", "2"}, dir), 0) << err.str();
  const nlohmann::json r = Report(dir);
  EXPECT_EQ(r["journeys"], 2);
  EXPECT_EQ(r["finished"], 2);
  EXPECT_TRUE(r["unfinished"].empty());
  EXPECT_TRUE(r["settings"].is_null()) << "the shipped data";
  EXPECT_EQ(r["malformedLines"], 2);  // a planet past the Sun and a shrine without its node
  EXPECT_EQ(r["simulatedSeconds"], 4330.0);
  // The two journeys last 2133 and 2197 seconds, which add up to the 4330 above and average 2165.
  EXPECT_EQ(r["secondsToComplete"], nlohmann::json({{"min", 2133.0}, {"mean", 2165.0}, {"max", 2197.0}}));

  const nlohmann::json& pluto = r["planets"][0];
  EXPECT_EQ(pluto["name"], "Pluto");
  EXPECT_EQ(pluto["journeys"], 2);
  EXPECT_EQ(pluto["battles"], 7);
  EXPECT_EQ(pluto["defeats"], 2);
  // Five wins in seven battles, 5 / 7 = 0.71428..., kept to three decimals. The mean enemy level
  // below is kept to two: 23 / 7 = 3.2857... becomes 3.29.
  EXPECT_EQ(pluto["winRate"], 0.714);
  EXPECT_EQ(pluto["enemyLevel"], nlohmann::json({{"min", 2}, {"mean", 3.29}, {"max", 5}}));
  EXPECT_EQ(pluto["shrinesUsed"], 1);  // the one sent in two pieces
  EXPECT_TRUE(pluto["arrival"]["level"].is_null());
  EXPECT_EQ(pluto["simulatedSeconds"], 216.0 + 280.0);  // from the start to the arrival on Neptune

  const nlohmann::json& neptune = r["planets"][1];
  EXPECT_EQ(neptune["arrival"]["count"], 2);
  EXPECT_EQ(neptune["arrival"]["level"], nlohmann::json({{"min", 3}, {"mean", 3.5}, {"max", 4}}));
  EXPECT_EQ(neptune["arrival"]["maxHealth"], nlohmann::json({{"min", 50}, {"mean", 50.0}, {"max", 50}}));
  EXPECT_EQ(neptune["shrinesUsed"], 2);
  EXPECT_EQ(r["planets"][9]["name"], "Sun");
  EXPECT_EQ(r["planets"][9]["journeys"], 2);

  const std::string csv = Read(dir / "journeys.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "journey,seed,battle,planet,node,ring,enemyLevel,playerLevel,result,seconds,at");
  // Read against the header: journey 1 with seed 2, its battle 1, planet 0, node 1, ring 1, an
  // enemy of level 2 against a player of level 1, lost after 56.50 seconds, at 61.00 seconds.
  EXPECT_NE(csv.find("\n1,2,1,0,1,1,2,1,defeat,56.50,61.00\n"), std::string::npos);
  // One header line, then one line a battle: 30 and 31 for the two journeys, 62 in all.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 30 + 31);
  const std::string svg = Read(dir / "balance.svg");
  EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
  EXPECT_NE(svg.find("Mercury"), std::string::npos);
  EXPECT_NE(err.str().find("simulated s per wall s"), std::string::npos) << err.str();
}

TEST_F(Simulate, TheSameSeedWritesTheSameFilesWhateverTheJobs) {
  ASSERT_EQ(Run({"--journeys", "2", "--seed", "1", "--jobs", "1"}, dir / "a"), 0) << err.str();
  ASSERT_EQ(Run({"--journeys", "2", "--seed", "1", "--jobs", "2"}, dir / "b"), 0) << err.str();
  for (const char* file : {"report.json", "journeys.csv", "balance.svg"}) {
    // Read gives an empty string for a missing file, so without this check two missing files would
    // pass as equal.
    EXPECT_FALSE(Read(dir / "a" / file).empty()) << file;
    EXPECT_EQ(Read(dir / "a" / file), Read(dir / "b" / file)) << file;
  }
}

TEST_F(Simulate, ChildrenThatFailAreReportedNotTakenForJourneys) {
  // seeds 3 to 6: killed by a signal, out of simulated time, hung, exit status 3
  EXPECT_EQ(Run({"--journeys", "4", "--seed", "3", "--wall-limit", "1"}, dir), 1);
  const nlohmann::json r = Report(dir);
  EXPECT_EQ(r["finished"], 0);
  ASSERT_EQ(r["unfinished"].size(), 4u);
  EXPECT_EQ(r["unfinished"][0]["seed"], 3);
  // Only the start is compared, so the message may go on after the signal's number.
  EXPECT_EQ(r["unfinished"][0]["problem"].get<std::string>().rfind("killed by signal 11", 0), 0u);
  // The 500 is the cap that Run passes as --seconds; the 1 in the hung journey's message comes
  // from --wall-limit. The entries stand in journey order, so index 1 is seed 4.
  EXPECT_EQ(r["unfinished"][1]["problem"], "no journey complete within 500 simulated seconds (the last record at 186)");
  EXPECT_EQ(r["unfinished"][1]["battles"], 3);
  EXPECT_EQ(r["unfinished"][2]["problem"], "stopped after 1 wall seconds");
  EXPECT_EQ(r["unfinished"][3]["problem"], "exit status 3");
  EXPECT_EQ(r["malformedLines"], 2);         // an overlong record and the cut one
  // What the dying and the capped journeys played is listed apart, in no table.
  EXPECT_EQ(r["planets"][0]["battles"], 0);
  EXPECT_EQ(r["planets"][0]["journeys"], 0);
  EXPECT_EQ(Read(dir / "journeys.csv"),
            "journey,seed,battle,planet,node,ring,enemyLevel,playerLevel,result,seconds,at\n");
  EXPECT_NE(
      out.str().find("unfinished, not in the table above:\n  journey 0 (seed 3): 2 battles, the last record at 123 s: "
                     "killed by signal 11"),
      std::string::npos)
      << out.str();

  const std::string said = err.str();
  const size_t kept = said.find("kept in ");
  ASSERT_NE(kept, std::string::npos) << said;
  // The path runs from just after "kept in ", 8 characters long, to the end of that line. With the
  // phrase at 100 and the line break at 130, it starts at 108 and is 22 characters long. TearDown
  // clears only dir, so the kept folder is removed here.
  const fs::path work = said.substr(kept + 8, said.find('\n', kept) - kept - 8);
  EXPECT_TRUE(fs::exists(work / "journey-0.stderr.log")) << work;
  fs::remove_all(work);
}

// Finishing fewer journeys than asked is a failure, even when no child died.
TEST_F(Simulate, AGameThatCompletesNothingFails) {
  EXPECT_EQ(Run({"--journeys", "1", "--seed", "7"}, dir), 1) << err.str();
  const nlohmann::json r = Report(dir);
  EXPECT_EQ(r["finished"], 0);
  ASSERT_EQ(r["unfinished"].size(), 1u);
  EXPECT_EQ(r["unfinished"][0]["problem"], "exited without playing (no record lines)");
  EXPECT_NE(err.str().find("journey 0 (seed 7): exited without playing (no record lines)"), std::string::npos)
      << err.str();
  const std::string said = err.str();
  const size_t kept = said.find("kept in ");
  // The test matters here: npos + 8 wraps round to 7, and the cut-out text would then be no path
  // at all, yet be handed to remove_all.
  if (kept != std::string::npos) fs::remove_all(said.substr(kept + 8, said.find('\n', kept) - kept - 8));
}

TEST_F(Simulate, MissingGameIsAnErrorNotAnEmptyReport) {
  std::vector<std::string> args = {"simulate", "--journeys", "1", "--game", (dir / "no-such-game").string(),
                                   "--out",    dir.string()};
  EXPECT_EQ(RunSimulateCommand(args, out, err), 1);
  EXPECT_NE(err.str().find("no game program"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "report.json"));
}

TEST(SimulateArguments, BadArgumentsGetTheUsageAndStatus2) {
  // Most rows break one rule each. Some are less plain: seed 2147483647 with two journeys would
  // need 2147483648 for the second, past a signed 32-bit number; "--journeys=2" followed by
  // "--journeys" is a repeat in mixed spelling; shard "1/5" asks for more parts than the 4
  // journeys; and "1/4" is well formed but lacks the seed.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--seed", "1"},
      {"--journeys", "0"},
      {"--journeys", "-3"},
      {"--journeys", "two"},
      {"--journeys", "2x"},
      {"--journeys", "100001"},
      {"--journeys", "2", "--journeys", "3"},
      {"--journeys=2", "--journeys", "3"},
      {"--journeys"},
      {"--journeys", "2", "--jobs", "0"},
      {"--journeys", "2", "--seed", "-1"},
      {"--journeys", "2", "--seed", "2147483647"},
      {"--journeys", "2", "--seconds", "0"},
      {"--journeys", "2", "--out", ""},
      {"--journeys", "2", "--out="},
      {"--journeys", "2", "extra"},
      {"--journeys", "2", "--bogus", "1"},
      // A shard is named K/N with 1 <= K <= N, N at most the journeys, and the seed given.
      {"--journeys", "4", "--seed", "1", "--shard", "0/4"},
      {"--journeys", "4", "--seed", "1", "--shard", "5/4"},
      {"--journeys", "4", "--seed", "1", "--shard", "1/0"},
      {"--journeys", "4", "--seed", "1", "--shard", "junk"},
      {"--journeys", "4", "--seed", "1", "--shard", "1/"},
      {"--journeys", "4", "--seed", "1", "--shard", "/4"},
      {"--journeys", "4", "--seed", "1", "--shard", "-1/4"},
      {"--journeys", "4", "--seed", "1", "--shard", "1/4x"},
      {"--journeys", "4", "--seed", "1", "--shard", "1/2/4"},
      {"--journeys", "4", "--seed", "1", "--shard", "1/5"},
      {"--journeys", "4", "--shard", "1/4"},
      {"--journeys", "4", "--set", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c;
    args.insert(args.begin(), "simulate");
    // Fresh streams for each case, so a usage text from an earlier one cannot satisfy the check.
    std::ostringstream out, err;
    std::string shown;
    for (const auto& a : c) shown += a + " ";
    EXPECT_EQ(RunSimulateCommand(args, out, err), 2) << shown;
    EXPECT_NE(err.str().find("usage: simulate --journeys N"), std::string::npos) << shown << err.str();
  }
}

}  // namespace
}  // namespace ember
