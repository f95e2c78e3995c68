#pragma once
// One part of a simulation split over machines: `simulate --shard K/N` plays
// the K-th of N equal runs of the journeys of a seed and writes what each
// journey printed as part.json; `simulate merge` reads the parts back, checks
// that they are all the parts of one run, and puts the journeys in order, so
// the report is the one a single run of all of them writes.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "simulate/journey_runner.h"

namespace ember {

inline constexpr const char* kPartFile = "part.json";

struct ShardSpec {
  int part = 1;  // 1-based
  int parts = 1;
};

// "K/N" with 1 <= K <= N; nullopt for anything else.
std::optional<ShardSpec> ParseShard(const std::string& text);

// The journeys of part K of N: numbers first .. first + count - 1 of
// `journeys`, the parts' sizes differing by one at most.
struct JourneyRange {
  int first = 0;
  int count = 0;
};
JourneyRange ShardRange(int journeys, ShardSpec shard);

struct SimulationPart {
  long long seed = 0;
  int journeys = 0;  // of the whole run
  ShardSpec shard;
  long long secondsCap = 0;
  nlohmann::ordered_json settings;  // SettingsJson: what was changed, null for the shipped data
  std::vector<JourneyResult> results;  // the part's journeys, in order
};

std::string PartJson(const SimulationPart& part);
// A part file is outside input: nullopt with `why` naming the entry at fault.
std::optional<SimulationPart> ReadPart(const std::filesystem::path& file, std::string* why);

// The parts as one run of all their journeys (shard 1/1); nullopt with `why`
// when they belong to different runs (seed, journeys, parts, seconds cap,
// changed data) or a part is missing or given twice. `names` say where each
// part came from.
std::optional<SimulationPart> MergeParts(std::vector<SimulationPart> parts, const std::vector<std::string>& names,
                                         std::string* why);

}  // namespace ember
