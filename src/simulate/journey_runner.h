#pragma once
// Runs whole journeys as child processes of the game, a few at a time, and
// collects the record lines each one prints. A child's output is outside
// input: lines that look like records but do not parse are counted and
// skipped; a child that dies, stops early or outlives its wall-time limit is
// reported, never taken for a finished journey.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "devtools/autoplay/journey_record.h"

namespace ember {

struct JourneyResult {
  int index = 0;  // 0-based
  long long seed = 0;
  std::vector<JourneyRecord> records;
  int malformedLines = 0;
  bool finished = false;  // a "complete" record and a clean exit
  bool failed = false;    // the child died, was stopped or never started (not merely out of time)
  std::string problem;    // why not finished
};

struct JourneyPlan {
  std::string game;  // the game program
  int first = 0;     // the number of the first journey (a shard of a larger run starts past 0)
  int journeys = 1;
  long long seed = 0;  // journey i plays seed + i
  int jobs = 1;
  long long secondsCap = 0;    // simulated seconds, passed on to the game
  long long wallLimit = 0;     // wall seconds a child may run before it is stopped; 0: no limit
  std::filesystem::path work;  // a fresh data folder per journey is made in here
  // Designer data that stands in for the shipped files (GameData::OverlayDir);
  // empty: the children play the shipped data, whatever this process was given.
  std::string dataOverlay;
};

struct JourneyProgress {
  int done = 0;
  int running = 0;
  int unfinished = 0;
};

// Results in journey order (numbers first to first + journeys - 1) whatever
// order the children end in. `onProgress`
// is called when a child ends and about once a second.
std::vector<JourneyResult> RunJourneys(const JourneyPlan& plan,
                                       const std::function<void(const JourneyProgress&)>& onProgress);

// The arguments one journey's child is started with (argv[0] is the game).
std::vector<std::string> JourneyArguments(const JourneyPlan& plan, int index, const std::filesystem::path& dataDir);

}  // namespace ember
