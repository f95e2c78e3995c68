#pragma once
// What the machine offers the window: a display at all, and a GPU or only a
// software stand-in for one.
#include <SDL.h>

#include <string>

namespace eng::sdl {

// Empty when SDL's video runs on a real display; else the one line the
// player reads: there is no display, and what to do instead. SDL's own
// offscreen and dummy drivers show nothing, so they count as no display.
std::string NoDisplayMessage(const char* videoDriver);
// The same, before SDL starts its video: on Linux with neither DISPLAY nor
// WAYLAND_DISPLAY set (and no driver asked for by SDL_VIDEODRIVER) there is
// no display to find, and probing for one only prints the probes' complaints.
std::string NoDisplayBeforeStart();

// Whether `renderer` draws on a GPU. SDL's software renderer does not, and
// neither does OpenGL on a software rasteriser (llvmpipe, softpipe,
// swrast: a virtual machine, Xvfb), which only burns the CPU more slowly.
bool DrawsOnGpu(SDL_Renderer* renderer, std::string* name = nullptr);

// Whether a window's accelerated renderer would draw on a GPU, asked of a
// child process before this one starts its video: the probe loads the GL
// driver, and a software GL (libLLVM and its rasteriser, 50 MB) then stays
// mapped in the process that loaded it for good. 1: a GPU, 0: none, -1:
// unknown (no child could be asked, or it did not answer within 5 s).
int GpuInChildProcess();

// For tests: whether a GL renderer string names a software rasteriser.
bool IsSoftwareGl(const std::string& glRenderer);

}  // namespace eng::sdl
