// What the web page may ask the running game, called from JavaScript.
#include <emscripten.h>

#include <string>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/ui_capture.h"
#include "engine/engine.h"

extern "C" {

// The elements of the current frame (ui_dump.h) and where the game's screen
// sits on the canvas, as JSON: {"viewport": [x, y, w, h], "output": [w, h],
// "frame": {...}}, in canvas pixels, so the page's tests tap what the game
// shows rather than fixed points. The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* ember_ui_elements() {
  static std::string text;
  auto* sdl = eng::Engine::Exists() ? dynamic_cast<eng::SdlBackend*>(&eng::Engine::Get().backend()) : nullptr;
  if (!sdl) return "null";
  int ow = 0, oh = 0;
  sdl->OutputSize(ow, oh);
  const eng::sdl::Viewport& v = sdl->viewport();
  text = "{\"viewport\": [" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.w) + ", " +
         std::to_string(v.h) + "], \"output\": [" + std::to_string(ow) + ", " + std::to_string(oh) +
         "], \"frame\": " + eng::UiDumpJson(eng::CaptureUiFrame(sdl)) + "}";
  return text.c_str();
}

}  // extern "C"
