/*
 * Finds out whether a window can open and whether a GPU would draw in it. The display checks
 * return a message, empty when nothing stands in the way. The GPU checks go by SDL's renderer
 * flags and name and, for OpenGL, by the driver's own renderer string. On desktop Linux a forked
 * child can answer the GPU question through its exit code.
 */
#include "engine/backend/sdl/display_probe.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#define EMBER_PROBE_IN_CHILD 1
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#endif

namespace eng::sdl {

std::string NoDisplayMessage(const char* videoDriver) {
  const std::string d = videoDriver ? videoDriver : "";
  // A null or empty driver name counts as no display; "x11" gives an empty message.
  if (!d.empty() && d != "offscreen" && d != "dummy" && d != "evdev") return {};
  return "no display to open a window on; start it from a desktop session (or set DISPLAY), "
         "or run with --offscreen (pictures only) or --headless (no window, no sound)";
}

std::string NoDisplayBeforeStart() {
#if defined(__linux__) && !defined(__ANDROID__)
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  // One non-empty variable is enough to pass; a variable set to "" counts as unset.
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) return NoDisplayMessage(nullptr);
#endif
  return {};
}

bool IsSoftwareGl(const std::string& glRenderer) {
  std::string s = glRenderer;
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
    if (s.find(soft) != std::string::npos) return true;
  return false;
}

bool DrawsOnGpu(SDL_Renderer* renderer, std::string* name) {
  SDL_RendererInfo info;
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (name) *name = info.name ? info.name : "";
  if (info.flags & SDL_RENDERER_SOFTWARE) return false;
  // The prefix also matches "opengles2"; other accelerated renderers count as a GPU without asking
  // further.
  if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return true;
  // The GL renderers leave their context current: ask it what draws.
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString || !SDL_GL_GetCurrentContext()) return true;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* gl = getString(kGlRenderer);
  const std::string glName = gl ? reinterpret_cast<const char*>(gl) : "";
  if (name && !glName.empty()) *name += " (" + glName + ")";
  return !IsSoftwareGl(glName);
}

// Returns 1 for a GPU, 0 for software drawing and -1 when there is no answer, as on platforms
// without the child.
int GpuInChildProcess() {
#ifdef EMBER_PROBE_IN_CHILD
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // The child shares nothing it uses with the parent: its own display
    // connection, a window nobody sees, then out without any clean-up.
    int code = 2;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
      if (SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN))
        if (SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED)) code = DrawsOnGpu(r) ? 0 : 1;
    _exit(code);
  }
  // At most 500 polls 10 ms apart, about 5 s, so a hung driver cannot block the caller for good.
  for (int waited = 0; waited < 500; ++waited) {
    int status = 0;
    const pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) {
      // Code 2 (no window or renderer) and death by a signal both mean unknown, not software.
      if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
      return WEXITSTATUS(status) == 0 ? 1 : 0;
    }
    if (got < 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  // Reaps the killed child, which would otherwise stay a zombie.
  waitpid(pid, nullptr, 0);
#endif
  return -1;
}

}  // namespace eng::sdl
