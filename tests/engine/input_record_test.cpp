// Recorded touches: the line format both ways, and a file's bad line refused
// with its number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/input_record.h"
#include "support/harness.h"

using namespace eng;

namespace {

// The written line is compared as a whole, so key order and number forms count too: 400 is written
// as 400.0 in a position, while the canvas sizes stay whole numbers.
TEST(InputRecordTest, ALineReadsBackAsItWasWritten) {
  RecordedInput r;
  r.frame = 75;
  r.t = 1.2333;
  r.event.kind = InputEvent::Kind::MouseDown;
  r.event.position = {211.5f, 400};
  r.canvas = {449, 972};
  const std::string line = RecordedInputLine(r);
  EXPECT_EQ(line, R"({"frame":75,"t":1.2333,"event":"down","device":"mouse","id":0,"x":211.5,"y":400.0,"canvas":[449,972]})");
  std::string why;
  auto back = ParseRecordedInput(line, &why);
  // An assert rather than an expect, because the result is dereferenced right below.
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->frame, 75);
  EXPECT_EQ(back->event.kind, InputEvent::Kind::MouseDown);
  EXPECT_EQ(back->event.position, Vec2(211.5f, 400));
  EXPECT_EQ(back->canvas, Vec2(449, 972));
  // Written by hand: no frame, touch by default.
  auto hand = ParseRecordedInput(R"({"t":2,"event":"up","x":1,"y":2})", &why);
  ASSERT_TRUE(hand) << why;
  // A missing frame reads as 0, and "up" without a device becomes TouchUp, where "down" with
  // "mouse" above became MouseDown.
  EXPECT_EQ(hand->frame, 0);
  EXPECT_EQ(hand->event.kind, InputEvent::Kind::TouchUp);
}

TEST(InputRecordTest, MalformedLinesAreRefusedWithTheReason) {
  // `why` is only a fragment looked up in the full reason, so one fragment can serve several
  // cases: a negative time and a fractional frame both answer "in range".
  const struct {
    const char* line;
    const char* why;
  } cases[] = {
      {"not json", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {R"({"t":1,"event":"jump","x":1,"y":2})", "unknown event"},
      {R"({"t":1,"event":"down","device":"pen","x":1,"y":2})", "unknown event"},
      {R"({"event":"down","x":1,"y":2})", "\"t\" is missing"},
      {R"({"t":1,"event":"down","y":2})", "\"x\" is missing"},
      {R"({"t":"soon","event":"down","x":1,"y":2})", "\"t\" is not a number"},
      {R"({"t":-1,"event":"down","x":1,"y":2})", "in range"},
      {R"({"t":1,"frame":2.5,"event":"down","x":1,"y":2})", "in range"},
      {R"({"t":1,"event":"down","x":1,"y":2,"canvas":[0,5]})", "\"canvas\""},
      {R"({"t":1,"event":"down","x":1,"y":2,"canvas":"big"})", "\"canvas\""},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(ParseRecordedInput(c.line, &why)) << c.line;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.line << ": " << why;
  }
}

TEST(InputRecordTest, AFileNamesItsFirstBadLine) {
  const std::string dir = test::MakeTempDir("record");
  const std::string path = dir + "/taps.jsonl";
  const struct {
    std::string text;
    std::string error;  // empty: read
  } cases[] = {
      {"{\"t\":1,\"event\":\"down\",\"x\":1,\"y\":2}\n\n{\"t\":1.5,\"event\":\"up\",\"x\":1,\"y\":2}\n", ""},
      {"{\"t\":1,\"event\":\"down\",\"x\":1,\"y\":2}\n\n{\"t\":1.5,\"event\":\"up\"}\n", path + ":3: \"x\" is missing"},
      {"{\"t\":2,\"event\":\"down\",\"x\":1,\"y\":2}\n{\"t\":1,\"event\":\"up\",\"x\":1,\"y\":2}\n",
       path + ":2: goes back in time"},
  };
  for (const auto& c : cases) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before it
    // is read back.
    std::ofstream(path, std::ios::trunc) << c.text;
    std::vector<RecordedInput> events;
    std::string error;
    EXPECT_EQ(ReadInputRecording(path, events, &error), c.error.empty()) << c.text;
    EXPECT_EQ(error, c.error);
    if (c.error.empty()) {
      // Three lines with an empty one between them give two events.
      EXPECT_EQ(events.size(), 2u);
    }
  }
  std::vector<RecordedInput> events;
  std::string error;
  EXPECT_FALSE(ReadInputRecording(dir + "/missing.jsonl", events, &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// What the engine folds is written in the screenshot's pixels, and a replay
// puts it back on the same frame and the same spot.
TEST(InputRecordTest, ARecordingReplaysOnTheSameFrames) {
  // Both runs use this one file: run 0 writes it, run 1 reads it.
  const std::string dir = test::MakeTempDir("record");
  const std::string path = dir + "/taps.jsonl";
  // The touches reported after each frame, one list per run; the two lists must come out equal.
  std::vector<Touch> seen[2];
  for (int run = 0; run < 2; ++run) {
    test::Harness h;
    h.Build([] {});
    InputRecorder recorder;
    std::unique_ptr<InputReplayer> replayer;
    if (run == 0) {
      ASSERT_TRUE(recorder.Open(path, nullptr));
    } else {
      std::vector<RecordedInput> events;
      std::string error;
      ASSERT_TRUE(ReadInputRecording(path, events, &error)) << error;
      ASSERT_EQ(events.size(), 3u);
      // The touch was queued at y = 200 measured from the bottom. On a canvas 2436 high the file
      // holds 2436 - 200 = 2236, and the replayer has to turn it back for the positions below to
      // agree.
      EXPECT_EQ(events[0].event.position, Vec2(100, 2436 - 200));  // y down from the top
      replayer = std::make_unique<InputReplayer>(std::move(events));
    }
    for (int frame = 1; frame <= 10; ++frame) {
      if (run == 0 && frame == 3) Input::Queue({InputEvent::Kind::TouchDown, 0, {100, 200}, {}, {}});
      if (run == 0 && frame == 5) Input::Queue({InputEvent::Kind::TouchMove, 0, {150, 260}, {}, {}});
      if (run == 0 && frame == 8) Input::Queue({InputEvent::Kind::TouchUp, 0, {150, 260}, {}, {}});
      // Replayed events enter before the step, at the same point where run 0 queues its own, so
      // both are folded into the same frame.
      if (replayer) replayer->BeforeFrame();
      h.Step();
      // A held finger is reported on frames without an event as well, so frames 4, 6 and 7 add a
      // touch each.
      for (const Touch& t : Input::touches()) seen[run].push_back(t);
    }
    // Closed before the next run opens the file for reading. In run 1 the recorder was never
    // opened.
    recorder.Close();
  }
  // The loop indexes both lists by the first one's size, so a difference must stop the test here.
  ASSERT_EQ(seen[0].size(), seen[1].size());
  for (size_t i = 0; i < seen[0].size(); ++i) {
    EXPECT_EQ(seen[0][i].position, seen[1][i].position) << i;
    EXPECT_EQ(seen[0][i].phase, seen[1][i].phase) << i;
  }
  EXPECT_EQ(seen[0].size(), 6u);  // down on frame 3 to up on frame 8
  std::filesystem::remove_all(dir);
}

}  // namespace
