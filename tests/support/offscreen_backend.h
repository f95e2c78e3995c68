#pragma once
// The SDL back end drawing into memory at a chosen size: the real renderer
// without a window. A back end that cannot start fails the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/sdl/sdl_backend.h"

namespace eng::test {

inline std::unique_ptr<SdlBackend> OffscreenBackend(int width, int height, bool audio = false) {
  SdlBackend::Options o;
  o.offscreen = true;
  o.audio = audio;
  o.width = width;
  o.height = height;
  std::string why;
  auto b = SdlBackend::Create(o, &why);
  if (!b) ADD_FAILURE() << why;
  return b;
}

}  // namespace eng::test
