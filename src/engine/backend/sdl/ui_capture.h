#pragma once
// The frame's elements as the SDL back end draws them: text placed and sized
// exactly as drawn, with its glyphs for measuring contrast on the pixels.
#include <string>

#include "engine/ui/ui_dump.h"

namespace eng {

class SdlBackend;

// The measurer of texts as `sdl` draws them (null: the texts' boxes).
TextMeasurer DrawnTextMeasurer(SdlBackend* sdl);
UiFrame CaptureUiFrame(SdlBackend* sdl);
// Writes UiDumpJson of the current frame; false with a log line on failure.
bool WriteUiDump(SdlBackend* sdl, const std::string& path);

}  // namespace eng
