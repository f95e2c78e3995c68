#pragma once
// Synthetic touches for tests and bots: the same events a finger makes, so
// whatever reads input (UI events, polling) cannot tell the difference.
#include <string>

#include "engine/math.h"

namespace eng {

class GameObject;

class InputDriver {
 public:
  // The centre of an object's rectangle on screen.
  static Vec2 ScreenCentre(const GameObject& go);
  static void TouchDown(Vec2 screen, int finger = 0);
  static void TouchMove(Vec2 screen, int finger = 0);
  static void TouchUp(Vec2 screen, int finger = 0);
  static void KeyDown(int key);
  static void KeyUp(int key);
};

}  // namespace eng
