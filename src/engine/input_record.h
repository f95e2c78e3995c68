#pragma once
// Touches and clicks written down with their game time and played back at the
// same times: one JSON object a line, positions in the pixels of the
// screenshot (origin top-left) of a `canvas` of that size, e.g.
//   {"frame":75,"t":1.2333,"event":"down","device":"mouse","id":0,"x":211,"y":400,"canvas":[449,972]}
// `frame` is the frame that takes the event (1 is the first); a line without
// it is played on the first frame at or after `t`.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"

namespace eng {

struct RecordedInput {
  int frame = 0;  // 0: by `t`
  double t = 0;
  InputEvent event{InputEvent::Kind::TouchDown, 0, {}, {}, {}};  // position in screenshot pixels
  Vec2 canvas;    // 0 x 0: the current screen
};

// One line of a recording; nullopt with `why` for a malformed one.
std::optional<RecordedInput> ParseRecordedInput(const std::string& line, std::string* why);
std::string RecordedInputLine(const RecordedInput& r);
// Every line of a file (blank lines are skipped); false with "FILE:LINE: why".
bool ReadInputRecording(const std::string& path, std::vector<RecordedInput>& out, std::string* error);

// Writes every touch and click the engine folds, as it folds it.
class InputRecorder {
 public:
  ~InputRecorder();
  // False with a message when the file cannot be written.
  bool Open(const std::string& path, std::string* error);
  void Close();

 private:
  void Write(const InputEvent& e);
  std::FILE* file_ = nullptr;
  bool mouseHeld_ = false;
};

// Queues a recording's events before the frames that take them.
class InputReplayer {
 public:
  explicit InputReplayer(std::vector<RecordedInput> events) : events_(std::move(events)) {}
  // Call before each Engine::Step: queues what the coming frame takes.
  void BeforeFrame();
  bool finished() const { return next_ >= events_.size(); }

 private:
  std::vector<RecordedInput> events_;
  size_t next_ = 0;
};

}  // namespace eng
