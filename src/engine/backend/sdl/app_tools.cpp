/*
 * Runs the tester's tools around the frame loop. Prepare must come first, since it keeps the
 * options that Attach and Finish read; the step hooks then run on either side of an engine step. A
 * tool that was not asked for stays a null pointer, and its hook does nothing.
 */
#include "engine/backend/sdl/app_tools.h"

#include <fstream>
#include <iostream>

#include "engine/backend/sdl/layout_watch.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/ui_capture.h"
#include "engine/input_record.h"
#include "engine/log.h"

namespace eng {

AppTools::AppTools() = default;
AppTools::~AppTools() = default;

std::string AppTools::Prepare(const AppOptions& o) {
  options_ = o;
  fixedFrames_ = !o.record.empty() || !o.replay.empty();
  if (!o.layoutCheck.empty() && o.headless) return "--layout-check measures drawn pixels; use --offscreen";
  if (!o.replay.empty()) {
    std::vector<RecordedInput> events;
    std::string why;
    if (!ReadInputRecording(o.replay, events, &why)) return "--replay " + why;
    Log::Info("Replaying " + std::to_string(events.size()) + " touches from " + o.replay);
    replayer_ = std::make_unique<InputReplayer>(std::move(events));
  }
  if (!o.record.empty()) {
    recorder_ = std::make_unique<InputRecorder>();
    std::string why;
    if (!recorder_->Open(o.record, &why)) return "--record " + why;
  }
  return {};
}

void AppTools::Attach(SdlBackend* sdl) {
  sdl_ = sdl;
  if (!options_.layoutCheck.empty()) layout_ = std::make_unique<LayoutWatch>(sdl, options_.layoutTour, options_.layoutCheck + ".screens");
}

void AppTools::BeforeStep() {
  if (!replayer_) return;
  replayer_->BeforeFrame();
  // Dropping the finished replayer makes later steps return at once, so the message is logged
  // once.
  if (replayer_->finished()) {
    Log::Info("The replay has ended; the game is yours");
    replayer_.reset();
  }
}

void AppTools::AfterStep() {
  if (layout_) layout_->AfterFrame();
}

bool AppTools::Capture(const AppOptions& o) {
  bool ok = true;
  // Without an SDL back end a screenshot counts as failed, but the UI dump is still tried.
  if (!o.screenshot.empty() && !(sdl_ && sdl_->SaveScreenshot(o.screenshot))) ok = false;
  if (!o.uiDump.empty() && !WriteUiDump(sdl_, o.uiDump)) ok = false;
  return ok;
}

bool AppTools::Finish() {
  if (recorder_) recorder_->Close();
  if (!layout_) return true;
  const std::string report = layout_->Report();
  std::ofstream out(options_.layoutCheck, std::ios::trunc);
  out << report;
  // Flushing brings a failed write into the stream state before the test below.
  out.flush();
  if (!out) {
    std::cerr << "emberlode: --layout-check " << options_.layoutCheck << ": cannot write there\n";
    return false;
  }
  // Prints the report's first line; without a newline, npos + 1 wraps to 0 and nothing is printed.
  std::cout << report.substr(0, report.find('\n') + 1);
  return true;
}

}  // namespace eng
