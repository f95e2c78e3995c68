#pragma once
// What the simulator's tests share: the stand-in game (a script that prints
// canned journeys by seed, tests/data/simulate/stand_in_game.sh), a scratch
// folder and the simulate command run against them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "simulate/simulate_command.h"

namespace ember::simulate_test {

namespace fs = std::filesystem;

inline std::string StandIn() {
  const char* root = std::getenv("EMBER_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/data/simulate/stand_in_game.sh";
}

inline std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

inline void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

inline const char* const kReportFiles[] = {"report.json", "journeys.csv", "balance.svg"};

struct SimulateFixture : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("journey-simulate-test-" + std::to_string(::getpid()));
  std::ostringstream out, err;

  void SetUp() override { fs::remove_all(dir); }
  void TearDown() override { fs::remove_all(dir); }

  // `simulate ARGS` against the stand-in, writing to `outDir`.
  int Run(std::vector<std::string> args, const fs::path& outDir) {
    args.insert(args.begin(), "simulate");
    args.insert(args.end(), {"--game", StandIn(), "--out", outDir.string(), "--seconds", "500"});
    return RunSimulateCommand(args, out, err);
  }
  // `simulate SUBCOMMAND ARGS` (merge, compare).
  int Command(const std::string& subcommand, std::vector<std::string> args) {
    args.insert(args.begin(), {"simulate", subcommand});
    return RunSimulateCommand(args, out, err);
  }
  nlohmann::json Report(const fs::path& outDir) { return nlohmann::json::parse(Read(outDir / "report.json")); }
  // The work folder a run kept for its unfinished journeys, removed.
  void RemoveKeptWork() {
    const std::string said = err.str();
    for (size_t kept = said.find("kept in "); kept != std::string::npos; kept = said.find("kept in ", kept + 1))
      fs::remove_all(said.substr(kept + 8, said.find('\n', kept) - kept - 8));
  }
};

}  // namespace ember::simulate_test
