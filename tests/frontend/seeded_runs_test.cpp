// --seed makes a run repeat itself line for line; without it every start of
// the app deals anew.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "core/save/save_file.h"
#include "core/game_names.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

// Runs the game through the shell and returns all it printed. Standard error is merged in, so
// lines logged there are compared too. If the process can't be started, the result is empty.
std::string Output(const std::string& args) {
  const std::string cmd = EMBER_GAME_BINARY " --headless --autoplay " + args + " 2>&1";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  // The buffer isn't zero-terminated, so the byte count from each read decides how much is
  // appended.
  for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

// Reads in binary mode so that no byte is translated. A file that can't be opened gives an empty
// string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// rfind with position 0 can match only at the start of the line, so a prefix found further along
// isn't counted.
int Count(const std::string& text, const std::string& prefix) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.rfind(prefix, 0) == 0;
  return n;
}

TEST(SeededRuns, TwoRunsWithTheSameSeedPrintTheSameLines) {
  const std::string root = eng::test::MakeTempDir("seeded");
  std::string out[2];
  // Each run gets its own data directory. With a shared one, the second run would start from the
  // save the first left behind and take another course.
  for (int i = 0; i < 2; ++i) out[i] = Output("--seed 4242 --seconds 800 --data-dir " + root + "/" + std::to_string(i));
  // From the title through the tutorial battle onto the map and its battles.
  EXPECT_EQ(Count(out[0], "planet 1 reached"), 1) << out[0];
  EXPECT_GE(Count(out[0], "map planet="), 8) << out[0];
  EXPECT_GE(Count(out[0], "battle "), 10) << out[0];
  EXPECT_EQ(out[0], out[1]);
  for (const char* file : {"SaveData.dat", "analytics.jsonl"})
    EXPECT_EQ(Bytes(root + "/0/" + file), Bytes(root + "/1/" + file)) << file << " is the same too";
  EXPECT_NE(Output("--seed 4243 --seconds 800 --data-dir " + root + "/other"), out[0]) << "the seed matters";
  fs::remove_all(root);
}

TEST(SeededRuns, WithoutASeedEveryStartDealsAnew) {
  const std::string root = eng::test::MakeTempDir("unseeded");
  // A player past the tutorial, whose first battle deals from a shuffled deck.
  std::set<std::string> firstBattles;
  for (int i = 0; i < 3; ++i) {
    const std::string dir = root + "/" + std::to_string(i);
    fs::create_directories(dir);
    ASSERT_TRUE(ember::SaveFile::Write(dir + "/SaveData.dat",
                                       {{ember::keys::kSaveDataRefresh, 1.0f},
                                        {ember::keys::kTutorialProgress, ember::TutorialStageValue{-2}},
                                        {ember::keys::kGdpr, true}})
                    .ok);
    const std::string out = Output("--verbose --seconds 60 --data-dir " + dir);
    // The enemy's moves follow from the cards dealt.
    std::string moves;
    // Only lines before the first battle's result count. If that line never appears, find returns
    // npos and the whole output is searched.
    std::istringstream in(out.substr(0, out.find("battle 1 ")));
    for (std::string line; std::getline(in, line);)
      if (line.rfind("[Enemy]", 0) == 0) moves += line + "\n";
    EXPECT_FALSE(moves.empty()) << out;
    firstBattles.insert(moves);
  }
  // Equal deals collapse into one entry of the set. Two distinct ones among three starts are
  // enough, so a chance match between two of them doesn't fail the test.
  EXPECT_GT(firstBattles.size(), 1u) << "three starts, one deal";
  fs::remove_all(root);
}

}  // namespace
