// The game's --record and --replay: a bad line stops the start with its
// number, and a recorded play replays to the same save in another mode.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

// Runs the built game as a child process and judges it by its exit status, its merged output and
// the files it leaves in a temporary folder. The first test hands it replay files it must refuse.
// The second chains four runs with the same seed and length: written taps are replayed and
// recorded at once, the recording is replayed headless and offscreen, and a run without taps
// serves as the control. Each of those four has its own data folder, so the saves can be compared
// byte for byte.
struct GameRun {
  int status = -1;
  std::string out;
};

// The arguments reach the shell unquoted, so a path in them must hold no spaces. The pipe is read
// to its end before pclose waits for the child, which could otherwise stall on a full pipe. The
// status stays -1 when the pipe cannot be opened or the child does not exit normally.
GameRun Game(const std::string& args) {
  GameRun r;
  const std::string cmd = EMBER_GAME_BINARY " " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// A file that cannot be opened reads as an empty string, so callers must rule that out themselves.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(RecordReplay, AMalformedLineStopsTheStartWithItsNumber) {
  const std::string dir = eng::test::MakeTempDir("replay-bad");
  const std::string taps = dir + "/taps.jsonl";
  // The unnamed stream closes at the semicolon, so both lines are on disk before the game starts.
  // The second lacks "y", hence the ":2:" expected below.
  std::ofstream(taps) << "{\"t\":1,\"event\":\"down\",\"x\":10,\"y\":20}\n"
                         "{\"t\":1.1,\"event\":\"up\",\"x\":10}\n";
  const GameRun r = Game("--headless --seconds 1 --data-dir " + dir + "/data --replay " + taps);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.out.find("--replay " + taps + ":2: \"y\" is missing"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir + "/data/SaveData.dat")) << "refused before anything starts";
  const GameRun missing = Game("--headless --seconds 1 --data-dir " + dir + "/data --replay " + dir + "/none.jsonl");
  EXPECT_EQ(missing.status, 2) << missing.out;
  fs::remove_all(dir);
}

// Taps by hand (here written out, in the offscreen screenshot's pixels):
// accept the terms, start, and tap through the tutorial's first hints.
const char* const kHandPlay =
    "{\"t\":1.5,\"event\":\"down\",\"x\":224,\"y\":725,\"canvas\":[449,972]}\n"
    "{\"t\":1.6,\"event\":\"up\",\"x\":224,\"y\":725,\"canvas\":[449,972]}\n"
    "{\"t\":3.0,\"event\":\"down\",\"device\":\"mouse\",\"x\":224,\"y\":486,\"canvas\":[449,972]}\n"
    "{\"t\":3.1,\"event\":\"up\",\"device\":\"mouse\",\"x\":224,\"y\":486,\"canvas\":[449,972]}\n"
    "{\"t\":9.0,\"event\":\"down\",\"x\":224,\"y\":600,\"canvas\":[449,972]}\n"
    "{\"t\":9.1,\"event\":\"up\",\"x\":224,\"y\":600,\"canvas\":[449,972]}\n"
    "{\"t\":12.0,\"event\":\"down\",\"x\":224,\"y\":600,\"canvas\":[449,972]}\n"
    "{\"t\":12.1,\"event\":\"up\",\"x\":224,\"y\":600,\"canvas\":[449,972]}\n";

TEST(RecordReplay, ARecordedPlayReplaysToTheSameSaveInEveryMode) {
  const std::string dir = eng::test::MakeTempDir("replay");
  std::ofstream(dir + "/hand.jsonl") << kHandPlay;
  // The "player": the written taps, played offscreen and recorded.
  const GameRun played = Game("--offscreen --seed 5 --seconds 16 --data-dir " + dir + "/a --replay " + dir +
                          "/hand.jsonl --record " + dir + "/rec.jsonl");
  ASSERT_EQ(played.status, 0) << played.out;
  // Its recording, replayed headless and offscreen on fresh folders.
  const GameRun headless =
      Game("--headless --seed 5 --seconds 16 --data-dir " + dir + "/b --replay " + dir + "/rec.jsonl");
  ASSERT_EQ(headless.status, 0) << headless.out;
  const GameRun offscreen =
      Game("--offscreen --seed 5 --seconds 16 --data-dir " + dir + "/c --replay " + dir + "/rec.jsonl");
  ASSERT_EQ(offscreen.status, 0) << offscreen.out;

  // The written taps carry no "frame", so finding one shows that the recorder added it; the mouse
  // taps must also keep their device.
  const std::string rec = Bytes(dir + "/rec.jsonl");
  EXPECT_NE(rec.find("\"frame\":"), std::string::npos) << rec;
  EXPECT_NE(rec.find("\"device\":\"mouse\""), std::string::npos) << rec;
  const std::string save = Bytes(dir + "/a/SaveData.dat");
  // Without this, three missing saves would compare as equal.
  ASSERT_FALSE(save.empty());
  EXPECT_EQ(Bytes(dir + "/b/SaveData.dat"), save);
  EXPECT_EQ(Bytes(dir + "/c/SaveData.dat"), save);
  const GameRun none = Game("--headless --seed 5 --seconds 16 --data-dir " + dir + "/d");
  EXPECT_NE(Bytes(dir + "/d/SaveData.dat"), save) << "without the taps the save differs";
  fs::remove_all(dir);
}

}  // namespace
