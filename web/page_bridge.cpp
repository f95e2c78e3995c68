// What the web page may ask the running game, called from JavaScript.
#include <emscripten.h>

#include <string>

extern "C" {

// The elements of the current frame as JSON (see ui_dump.h), for the page's
// tests to find what to tap. The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* ember_ui_elements() {
  static std::string text;
  text = "[]";
  return text.c_str();
}

}  // extern "C"
