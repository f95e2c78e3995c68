// Telling a GPU from a software stand-in, and a display from none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/backend/sdl/display_probe.h"

namespace eng::sdl {
namespace {

// Checks the display decisions from plain strings and environment variables, without opening a
// window. IsSoftwareGl judges a renderer name, and NoDisplayMessage turns a video driver name into
// advice, or into an empty string if the driver can show a picture. NoDisplayBeforeStart decides
// from the environment alone.
TEST(DisplayProbeTest, SoftwareGlIsNotAGpu) {
  for (const char* soft : {"llvmpipe (LLVM 15.0.6, 256 bits)", "Gallium 0.4 on softpipe", "Software Rasterizer",
                           "Mesa X11 swrast"})
    EXPECT_TRUE(IsSoftwareGl(soft)) << soft;
  // The AMD name contains "LLVM" as well, so that word alone must not mark a software renderer.
  for (const char* gpu : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "NVIDIA GeForce RTX 3060/PCIe/SSE2",
                          "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", ""})
    EXPECT_FALSE(IsSoftwareGl(gpu)) << gpu;
}

TEST(DisplayProbeTest, DriversThatShowNothingMeanNoDisplay) {
  for (const char* none : {"offscreen", "dummy", "evdev"}) EXPECT_FALSE(NoDisplayMessage(none).empty()) << none;
  // SDL reports a null driver name when no video driver is running.
  EXPECT_FALSE(NoDisplayMessage(nullptr).empty());
  for (const char* real : {"x11", "wayland", "KMSDRM", "cocoa", "windows"}) EXPECT_EQ(NoDisplayMessage(real), "") << real;
  const std::string m = NoDisplayMessage("offscreen");
  EXPECT_NE(m.find("--offscreen"), std::string::npos);
  EXPECT_NE(m.find("--headless"), std::string::npos);
}

TEST(DisplayProbeTest, NoDisplayVariablesMeanNoDisplayBeforeSdlStarts) {
  // Values are copied because changing the environment can invalidate getenv's pointers; set tells
  // an unset variable from an empty one.
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  } saved[] = {{"DISPLAY", "", false}, {"WAYLAND_DISPLAY", "", false}, {"SDL_VIDEODRIVER", "", false}};
  for (Saved& s : saved)
    if (const char* v = std::getenv(s.name)) s.value = v, s.set = true;
  for (Saved& s : saved) unsetenv(s.name);
  EXPECT_FALSE(NoDisplayBeforeStart().empty());
  setenv("DISPLAY", ":99", 1);
  EXPECT_EQ(NoDisplayBeforeStart(), "");
  unsetenv("DISPLAY");
  setenv("SDL_VIDEODRIVER", "kmsdrm", 1);  // a driver asked for by name is left to SDL
  EXPECT_EQ(NoDisplayBeforeStart(), "");
  // Puts the environment back for later tests in this process.
  for (Saved& s : saved) s.set ? setenv(s.name, s.value.c_str(), 1) : unsetenv(s.name);
}

}  // namespace
}  // namespace eng::sdl
