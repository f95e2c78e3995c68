#pragma once
// A screen with one of every kind of drawn element, each in its own place and
// colour so a test can find it in the picture.
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/ui/ui.h"

namespace eng::test {

struct SmokeScene {
  GameObject* solid = nullptr;     // plain red quad
  GameObject* halfFill = nullptr;  // green, horizontal fill 0.5 from the left
  GameObject* radial = nullptr;    // orange, radial fill 0.25 clockwise from the top
  GameObject* flip = nullptr;      // blue, turned 60 degrees about the vertical axis
  GameObject* panel = nullptr;     // nine-slice: white frame, dark middle
  GameObject* text = nullptr;      // two lines and a magenta inline sprite
  GameObject* line = nullptr;      // yellow polyline
  GameObject* sparks = nullptr;    // cyan particles
  GameObject* faded = nullptr;     // white quad under a group at alpha 0.5
};

// Builds the screen under a new canvas; call inside Engine::Build.
SmokeScene BuildSmokeScene();

SpritePtr SolidSprite(int w, int h, uint32_t rgba, const std::string& name);

}  // namespace eng::test
