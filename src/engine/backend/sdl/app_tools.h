#pragma once
// The tester's tools of the main loop: --ui-dump, --record, --replay and
// --layout-check. RunApp calls these few hooks and nothing else of them.
#include <memory>
#include <string>

#include "engine/backend/sdl/app_options.h"

namespace eng {

class SdlBackend;
class InputRecorder;
class InputReplayer;
class LayoutWatch;

class AppTools {
 public:
  AppTools();
  ~AppTools();
  // Reads the replay and opens the record before anything starts; a message
  // (the caller exits with status 2) when a file is malformed or unwritable.
  std::string Prepare(const AppOptions& o);
  // After the back end exists.
  void Attach(SdlBackend* sdl);
  // Recording and replaying need frames of a fixed length, so that a game
  // time names the same frame in every mode.
  bool fixedFrames() const { return fixedFrames_; }
  void BeforeStep();
  void AfterStep();
  // Whether the screenshot moment brings something to write.
  bool capturesAt(const AppOptions& o) const { return !o.screenshot.empty() || !o.uiDump.empty(); }
  // The screenshot and the UI dump of this frame; false when one failed.
  bool Capture(const AppOptions& o);
  // Writes the layout report; false when it could not be written.
  bool Finish();

 private:
  AppOptions options_;
  SdlBackend* sdl_ = nullptr;
  bool fixedFrames_ = false;
  std::unique_ptr<InputRecorder> recorder_;
  std::unique_ptr<InputReplayer> replayer_;
  std::unique_ptr<LayoutWatch> layout_;
};

}  // namespace eng
