// The command line of the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/sdl/app_options.h"
#include "engine/engine.h"

namespace eng {
namespace {

// Checks how the command line is parsed, what the usage text lists and how a run acts on the
// options. The parser tests pass literal argument lists and compare the fields, or the exact error
// message of a refused line. The run tests fill AppOptions directly, keep their data folder under
// the test temp folder and read the code RunApp returns: 0 for a finished run, 2 for options that
// cannot work and 1 when there is no display. Registered scenes stay known after a run, which
// later runs and the usage text rely on.
TEST(AppOptionsTest, ParsesEveryOption) {
  auto p = ParseAppOptions({"--offscreen", "--screenshot", "out.png", "--screenshot-at", "2.5", "--seconds=30",
                            "--speed", "4", "--data-dir", "/tmp/d", "--scene", "MapScene", "--autoplay", "--dev",
                            "--log", "run.log", "--analytics", "off"});
  ASSERT_TRUE(p.ok()) << p.error;
  const AppOptions& o = p.options;
  EXPECT_TRUE(o.offscreen);
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_FLOAT_EQ(o.screenshotAt, 2.5f);
  EXPECT_FLOAT_EQ(o.seconds, 30);
  EXPECT_FLOAT_EQ(o.speed, 4);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.scene, "MapScene");
  EXPECT_TRUE(o.autoplay);
  EXPECT_TRUE(o.dev);
  EXPECT_EQ(o.logFile, "run.log");
  // Three states are told apart: on, off and not given. The check comes first because the value is
  // read on the next line.
  ASSERT_TRUE(o.analytics.has_value());
  EXPECT_FALSE(*o.analytics);

  // An empty command line is valid and shows the defaults.
  auto d = ParseAppOptions({});
  ASSERT_TRUE(d.ok());
  EXPECT_FLOAT_EQ(d.options.screenshotAt, 1.0f);
  EXPECT_FLOAT_EQ(d.options.speed, 1.0f);
  EXPECT_FALSE(d.options.analytics.has_value());
  EXPECT_FALSE(d.options.dev) << "the developer panel is off for players";
  EXPECT_TRUE(ParseAppOptions({"--headless"}).options.headless);
  EXPECT_TRUE(ParseAppOptions({"--help"}).options.help);
  EXPECT_TRUE(ParseAppOptions({"--version"}).options.version);
  EXPECT_TRUE(*ParseAppOptions({"--analytics=on"}).options.analytics);
  EXPECT_FALSE(d.options.seed.has_value());
  EXPECT_EQ(ParseAppOptions({"--seed=-5"}).options.seed, -5);
  // The largest 32-bit signed value is still a seed; one more is refused in the test below.
  EXPECT_EQ(ParseAppOptions({"--seed", "2147483647"}).options.seed, 2147483647);
  EXPECT_EQ(d.options.journeys, 0);
  EXPECT_EQ(ParseAppOptions({"--autoplay", "--journeys", "3"}).options.journeys, 3);
  // The file ending is accepted in capitals too.
  EXPECT_TRUE(ParseAppOptions({"--offscreen", "--screenshot", "Shot.PNG", "--screenshot-at", "2"}).ok());
  // A UI dump alone is reason enough for --screenshot-at, without a picture.
  EXPECT_TRUE(ParseAppOptions({"--offscreen", "--ui-dump", "ui.json", "--screenshot-at", "2"}).ok());
}

// Each message is compared in full, since it is what the user reads. Some cases use options that
// are fine alone and clash only in combination.
TEST(AppOptionsTest, RejectsBadCommandLines) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--fullscreen"}, "unknown option --fullscreen"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--seconds"}, "--seconds needs a number"},
      {{"--seconds", "ten"}, "--seconds needs a number, not 'ten'"},
      {{"--seconds", "0"}, "--seconds must be more than 0"},
      {{"--speed", "-2"}, "--speed must be more than 0"},
      {{"--speed", "inf"}, "--speed needs a number, not 'inf'"},
      {{"--screenshot-at", "-1"}, "--screenshot-at must be at least 0"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--scene="}, "--scene needs a value"},
      {{"--analytics", "maybe"}, "--analytics needs on or off, not 'maybe'"},
      {{"--seed"}, "--seed needs a whole number, not ''"},
      {{"--seed", "1.5"}, "--seed needs a whole number, not '1.5'"},
      {{"--seed", "2147483648"}, "--seed needs a whole number, not '2147483648'"},
      {{"--journeys", "0"}, "--journeys needs a whole number of at least 1, not '0'"},
      {{"--journeys=two"}, "--journeys needs a whole number of at least 1, not 'two'"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--dev=on"}, "--dev takes no value"},
      {{"--headless", "--offscreen"}, "--headless and --offscreen exclude each other"},
      {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a picture; use --offscreen instead of --headless"},
      // The next option is not the missing value.
      {{"--log", "--headless"}, "--log needs a value"},
      {{"--speed", "--headless"}, "--speed needs a number"},
      {{"--offscreen", "--screenshot", "a.png", "--screenshot-at", "5", "--seconds", "1"},
       "--screenshot-at 5 is after the run ends (--seconds 1), so no screenshot would be taken"},
      {{"--verbose=1"}, "--verbose takes no value"},
      // Options that would be ignored without a word, and a picture in another format than its name says.
      {{"--journeys", "2"}, "--journeys counts the bot's journeys; it needs --autoplay"},
      {{"--offscreen", "--screenshot-at", "2"}, "--screenshot-at needs --screenshot or --ui-dump"},
      {{"--offscreen", "--screenshot", "shot.jpg"}, "--screenshot writes PNG pictures; name the file .png, not 'shot.jpg'"},
      {{"--offscreen", "--screenshot", "shot"}, "--screenshot writes PNG pictures; name the file .png, not 'shot'"},
  };
  for (const Case& c : cases) {
    auto p = ParseAppOptions(c.args);
    // The first argument names the failing case, so every case needs at least one.
    EXPECT_EQ(p.error, c.error) << c.args[0];
  }
}

TEST(AppOptionsTest, UsageNamesEveryOption) {
  std::string u = AppUsage();
  // Options that take a value are searched together with their placeholder, so the usage text must
  // show that as well.
  for (const char* opt : {"--headless", "--offscreen", "--screenshot FILE", "--screenshot-at S", "--seconds S",
                          "--speed X", "--data-dir DIR", "--scene NAME", "--autoplay", "--dev", "--log FILE",
                          "--analytics on|off", "--seed N", "--journeys N", "--verbose", "--help", "--version"})
    EXPECT_NE(u.find(opt), std::string::npos) << opt;
}

TEST(AppOptionsTest, UsageListsTheRegisteredScenes) {
  // An empty scene is enough, because only its name has to appear in the usage text.
  Engine::RegisterScene("ListedScene", [] {});
  EXPECT_NE(AppUsage().find("ListedScene"), std::string::npos);
}

TEST(AppOptionsTest, LogFileThatCannotBeWrittenIsACommandLineError) {
  AppOptions o;
  // Headless needs no display, and the short time would end the run soon if the log file were
  // accepted after all.
  o.headless = true;
  o.seconds = 0.1f;
  o.logFile = "/nonexistent-folder/run.log";
  o.dataDir = ::testing::TempDir() + "/ember-app-options-log";
  EXPECT_EQ(RunApp(o, nullptr), 2);
  std::filesystem::remove_all(o.dataDir);
}

// Found before the run, and before the data folder and its lock are made.
TEST(AppOptionsTest, RunThatCannotWorkLeavesNoDataFolder) {
  AppOptions o;
  o.offscreen = true;
  o.seconds = 0.1f;
  o.dataDir = ::testing::TempDir() + "/ember-app-options-early";
  // A folder left by an earlier run would make the check below fail for the wrong reason.
  std::filesystem::remove_all(o.dataDir);
  // The parent folder does not exist, so the picture could never be written. The run must refuse
  // before it makes its data folder.
  o.screenshot = "/nonexistent-folder/shot.png";
  EXPECT_EQ(RunApp(o, nullptr), 2);
  EXPECT_FALSE(std::filesystem::exists(o.dataDir));

  // No display: a driver that does not exist stands in for it.
  o.offscreen = false;
  // Without this the bad picture path would still end the run with 2, and the display would never
  // be tried.
  o.screenshot.clear();
  ::setenv("SDL_VIDEODRIVER", "no-such-display", 1);
  // A missing display returns 1, apart from the 2 for options that cannot work.
  EXPECT_EQ(RunApp(o, nullptr), 1);
  ::unsetenv("SDL_VIDEODRIVER");
  // The data folder must still not exist, so the display too is tried before the folder is made.
  EXPECT_FALSE(std::filesystem::exists(o.dataDir));
}

TEST(AppOptionsTest, HeadlessRunStepsFixedFramesUntilSecondsPass) {
  std::string dir = ::testing::TempDir() + "/ember-app-options-run";
  AppOptions o;
  o.headless = true;
  o.seconds = 0.5f;
  o.speed = 2;  // two frames of 1/60 s per step: 30 of them, the same game as speed 1
  o.dataDir = dir;
  int registered = 0, frames = 0;
  // The callback registers the scene and must be called once per run.
  int rc = RunApp(o, [&] {
    ++registered;
    Engine::RegisterScene("CountScene", [&] {
      struct Counter : Component {
        int* n;
        // Takes the address of the test's own counter, so the updates can be read after the run
        // has ended and its objects are gone.
        explicit Counter(int* p) : n(p) {}
        void Update() override { ++*n; }
      };
      GameObject::Create("Counter")->AddComponent<Counter>(&frames);
    });
  });
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(registered, 1);
  // The scene was not asked for, so the run shows an empty canvas and counts nothing.
  EXPECT_EQ(frames, 0);
  // The options of the last run can still be read after it returns.
  EXPECT_EQ(CurrentAppOptions().seconds, 0.5f);

  o.scene = "CountScene";
  frames = 0;
  // No callback this time: the scene registered during the first run is still known.
  EXPECT_EQ(RunApp(o, nullptr), 0);
  // Half a second at 1/60 s per frame is 30 updates. Speed 2 runs them two to a step, in 15 steps,
  // and does not change their number.
  EXPECT_EQ(frames, 30);

  // An unknown scene name is an error in the options and does not fall back to an empty canvas.
  o.scene = "NoSuchScene";
  EXPECT_EQ(RunApp(o, nullptr), 2);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
