// A simulation split over machines: every split of a run's journeys into
// parts, merged, writes the very bytes one run of all of them writes, and
// parts that are not the whole of one run are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "simulate/journey_part.h"
#include "simulate/simulate_support.h"

namespace ember {
namespace {

namespace fs = std::filesystem;
using simulate_test::kReportFiles;
using simulate_test::Read;
using simulate_test::Write;

using SimulateParts = simulate_test::SimulateFixture;

TEST(ShardRange, PartsAreEqualUpToOneAndCoverEveryJourneyOnce) {
  for (int journeys : {1, 7, 40, 10000})
    for (int parts : {1, 2, 3, 4, 7}) {
      if (parts > journeys) continue;
      int next = 0;
      for (int k = 1; k <= parts; ++k) {
        const JourneyRange r = ShardRange(journeys, {k, parts});
        // Each part must start where the one before ended, which rules out gaps and overlaps; the
        // total after the loop rules out a short end. For 10000 journeys in 7 parts the sizes may
        // be 1428 or 1429, since 7 * 1428 = 9996 leaves 4 to spread.
        EXPECT_EQ(r.first, next) << k << "/" << parts << " of " << journeys;
        EXPECT_GE(r.count, journeys / parts);
        EXPECT_LE(r.count, journeys / parts + 1);
        next += r.count;
      }
      EXPECT_EQ(next, journeys);
    }
  EXPECT_FALSE(ParseShard("0/4"));
  EXPECT_FALSE(ParseShard("4/+4"));
  EXPECT_EQ(ParseShard("4/4")->part, 4);
}

// Whatever the parts and the order they are given in, and with journeys that
// did not finish among them (seeds 3 and 4 die and run out of time).
TEST_F(SimulateParts, MergedPartsWriteTheFilesOfOneRun) {
  // Seven journeys from seed 10 use seeds 10 to 16, which all finish, and are split up to one
  // journey a part. Four from seed 1 use seeds 1 to 4, of which two do not finish, in three parts
  // that cannot be equal.
  struct Case {
    int journeys, seed;
    std::vector<int> splits;
  } cases[] = {{7, 10, {1, 2, 3, 7}}, {4, 1, {3}}};
  for (const Case& c : cases) {
    const std::string journeys = std::to_string(c.journeys), seed = std::to_string(c.seed);
    const fs::path whole = dir / ("whole-" + seed);
    const int wholeStatus = Run({"--journeys", journeys, "--seed", seed, "--jobs", "3"}, whole);
    for (int n : c.splits) {
      SCOPED_TRACE(journeys + " journeys of seed " + seed + " in " + std::to_string(n) + " parts");
      std::vector<std::string> partDirs;
      for (int k = n; k >= 1; --k) {  // the merge is given them last first
        const fs::path part = dir / ("part-" + seed + "-" + std::to_string(k) + "-of-" + std::to_string(n));
        // The stand-in finishes no journey of seeds 3 to 7.
        const JourneyRange range = ShardRange(c.journeys, {k, n});
        // True when the part's seeds overlap 3 to 7. With seed 1, a part of one journey starting
        // at 3 plays seed 4: 4 <= 7 and 4 >= 3, so status 1 is expected. With seed 10 the first
        // comparison already fails and the part must end with 0.
        const bool holdsUnfinished = c.seed + range.first <= 7 && c.seed + range.first + range.count - 1 >= 3;
        EXPECT_EQ(Run({"--journeys", journeys, "--seed", seed, "--shard", std::to_string(k) + "/" + std::to_string(n)},
                      part),
                  holdsUnfinished ? 1 : 0)
            << err.str();
        EXPECT_FALSE(fs::exists(part / "report.json")) << "a part writes only part.json";
        partDirs.push_back(part.string());
      }
      const fs::path merged = dir / ("merged-" + seed + "-" + std::to_string(n));
      partDirs.insert(partDirs.end(), {"--out", merged.string()});
      // A merge ends with the status of the whole run, so unfinished journeys still give 1 after
      // merging.
      EXPECT_EQ(Command("merge", partDirs), wholeStatus) << err.str();
      for (const char* file : kReportFiles) {
        // Two missing files would both read as empty and compare equal.
        EXPECT_FALSE(Read(whole / file).empty()) << file;
        EXPECT_EQ(Read(merged / file), Read(whole / file)) << file;
      }
    }
  }
  // The error stream is not cleared in this test, so it still names the work folder of each run
  // that kept one.
  RemoveKeptWork();
}

// Part files made to order: two parts of 4 journeys of seed 10.
struct MergeRefusals : SimulateParts {
  // Builds part k of n as a run would number it: ShardRange picks the journeys and each seed is
  // the run's seed plus the journey's index. Part(2) holds journeys 2 and 3 with seeds 12 and 13.
  // Each result is finished and has a single completion record at 12.5 seconds.
  SimulationPart Part(int k, int n = 2, long long seed = 10, int journeys = 4) {
    SimulationPart p;
    p.seed = seed;
    p.journeys = journeys;
    p.shard = {k, n};
    p.secondsCap = 500;
    const JourneyRange range = ShardRange(journeys, p.shard);
    for (int i = range.first; i < range.first + range.count; ++i) {
      JourneyResult r;
      r.index = i;
      r.seed = seed + i;
      r.finished = true;
      r.records.push_back({CompleteEvent{}, 12.5});
      p.results.push_back(r);
    }
    return p;
  }
  // Returns the folder, not the file, because merge is given folders and looks for kPartFile
  // inside.
  std::string Save(const std::string& name, const SimulationPart& p) {
    Write(dir / name / kPartFile, PartJson(p));
    return (dir / name).string();
  }
};

TEST_F(MergeRefusals, PartsOfAnotherRunOrAMissingOrRepeatedPartAreRefused) {
  SimulationPart otherSettings = Part(2);
  otherSettings.settings = {{"name", "stronger shrines"}, {"changes", nlohmann::ordered_json::array()}};
  SimulationPart otherCap = Part(2);
  otherCap.secondsCap = 600;
  const std::string one = Save("one", Part(1)), two = Save("two", Part(2));
  // Each part made for a mismatch differs from Part(1) in one respect, so the message can be tied
  // to it. The part given first sets what the others are measured against: seed 11 given second is
  // reported as "11, not 10".
  struct Case {
    std::vector<std::string> parts;
    const char* said;
  } cases[] = {
      {{one}, "missing part 2/2 of the run"},
      {{Save("a", Part(1, 4)), Save("b", Part(3, 4))}, "missing parts 2/4, 4/4 of the run"},
      {{one, one, two}, "part 1/2 given twice: "},
      {{one, Save("seed", Part(2, 2, 11))}, "is a part of another run: seed 11, not 10"},
      {{one, Save("journeys", Part(2, 2, 10, 6))}, "is a part of another run: journeys 6, not 4"},
      {{one, Save("parts", Part(2, 3))}, "is a part of another run: parts 3, not 2"},
      {{one, Save("cap", otherCap)}, "is a part of another run: --seconds 600, not 500"},
      {{one, Save("settings", otherSettings)}, "its changed data differ from "},
  };
  for (const Case& c : cases) {
    out.str("");
    err.str("");
    std::vector<std::string> args = c.parts;
    args.insert(args.end(), {"--out", (dir / "merged").string()});
    EXPECT_EQ(Command("merge", args), 2) << c.said;
    EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("nothing written"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(dir / "merged" / "report.json"));
  }
  // The same two parts merge once nothing is wrong with the set, which shows that the refusals
  // above came from the odd part and not from the parts as built.
  EXPECT_EQ(Command("merge", {one, two, "--out", (dir / "merged").string()}), 0) << err.str();
  EXPECT_EQ(Report(dir / "merged")["journeys"], 4);
}

// A part file is outside input: whatever is wrong in it is named, nothing merged.
TEST_F(MergeRefusals, ABrokenPartFileIsNamedAndNothingIsMerged) {
  const std::string good = PartJson(Part(1));
  // Parses the good text anew for every edit, so no case carries the damage of another.
  auto edited = [&](const std::function<void(nlohmann::json&)>& edit) {
    nlohmann::json j = nlohmann::json::parse(good);
    edit(j);
    return j.dump();
  };
  // The good part holds journeys 0 and 1 with seeds 10 and 11. That is why erasing one result
  // leaves too few, results[1] must name journey 1, results[0] must have seed 10, and part 3 is
  // out of range for 2 parts.
  struct Case {
    std::string text;
    const char* said;
  } cases[] = {
      {"{\"seed\": ", "not valid JSON"},
      {"[]", "must hold one object"},
      {edited([](auto& j) { j["emberlodeSimulationPart"] = 2; }), "written by another version of the simulator"},
      {edited([](auto& j) { j["results"].erase(1); }), "results: must list the part's 2 journeys"},
      {edited([](auto& j) { j["results"][1]["journey"] = 5; }), "results[1]: \"journey\" must be 1"},
      {edited([](auto& j) { j["results"][0]["seed"] = 3; }), "results[0]: \"seed\" must be 10"},
      {edited([](auto& j) { j["results"][0]["records"][0]["kind"] = "party"; }),
       "results[0].records[0]: unknown kind \"party\""},
      {edited([](auto& j) { j["results"][0]["records"][0]["at"] = -1; }),
       "results[0].records[0]: \"at\" must be a number of seconds"},
      {edited([](auto& j) { j["part"] = 3; }), "\"part\" must be a whole number 1 to 2"},
      {edited([](auto& j) { j.erase("settings"); }), "\"settings\" is missing"},
  };
  const std::string two = Save("two", Part(2));
  for (const Case& c : cases) {
    err.str("");
    Write(dir / "bad" / kPartFile, c.text);
    // The other part is sound and completes the run, so only the broken file can cause the
    // refusal. Its path must lead the message.
    EXPECT_EQ(Command("merge", {(dir / "bad").string(), two, "--out", (dir / "merged").string()}), 1) << c.said;
    EXPECT_NE(err.str().find((dir / "bad" / kPartFile).string() + ": "), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(c.said), std::string::npos) << err.str();
  }
  err.str("");
  EXPECT_EQ(Command("merge", {(dir / "nowhere").string()}), 1);
  EXPECT_NE(err.str().find("no such file"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(dir / "merged"));
}

TEST(SimulateMergeArguments, BadArgumentsGetTheUsageAndStatus2) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"--out", "x"}, {"a", "--out"}, {"a", "--out", ""}, {"a", "--out", "x", "--out", "y"}, {"a", "--bogus"}};
  for (const auto& c : cases) {
    std::vector<std::string> args = c;
    args.insert(args.begin(), {"simulate", "merge"});
    std::ostringstream out, err;
    // The guard is needed because back() on an empty vector is undefined.
    EXPECT_EQ(RunSimulateCommand(args, out, err), 2) << (c.empty() ? "" : c.back());
    EXPECT_NE(err.str().find("usage: simulate merge DIR..."), std::string::npos) << err.str();
  }
}

}  // namespace
}  // namespace ember
