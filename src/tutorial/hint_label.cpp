/*
 * Turns a chosen side into two settings that must agree: the label's own pivot and the anchor it
 * follows. Awake fills the side-to-anchor map before the first adjustment, because the anchor is
 * looked up there, and a later change of side goes through the same adjustment.
 */
#include "tutorial/hint_label.h"

namespace ember {

using O = HintLabel::TextOrientation;

void HintLabel::Awake() {
  FollowTarget::Awake();
  targetDict = {{O::UP, UpTarget},
                {O::RIGHT, RightTarget},
                {O::DOWN, DownTarget},
                {O::LEFT, LeftTarget},
                {O::CENTER, CenterTarget}};
  orientation = O::UP;
  AdjustOrientation();
}

void HintLabel::SetOrientation(TextOrientation o) {
  orientation = o;
  AdjustOrientation();
}

void HintLabel::AdjustOrientation() {
  eng::Vec2 pivot{0.5f, 0.5f};
  switch (orientation) {
    // Pivot y 0 is the bottom edge: a label whose anchor sits at y = 300 grows upward from 300 and
    // leaves what lies below uncovered.
    case O::UP: pivot = {0.5f, 0}; break;
    case O::RIGHT: pivot = {0, 0.5f}; break;
    case O::DOWN: pivot = {0.5f, 1}; break;
    case O::LEFT: pivot = {1, 0.5f}; break;
    case O::CENTER: break;
  }
  transform().SetPivot(pivot);
  auto it = targetDict.find(orientation);
  SetTarget(it == targetDict.end() ? nullptr : it->second.get());
}

const char* TextOrientationName(O o) {
  switch (o) {
    case O::UP: return "UP";
    case O::RIGHT: return "RIGHT";
    case O::DOWN: return "DOWN";
    case O::LEFT: return "LEFT";
    case O::CENTER: return "CENTER";
  }
  return "?";
}

bool ParseTextOrientation(const std::string& name, O& out) {
  for (O o : {O::UP, O::RIGHT, O::DOWN, O::LEFT, O::CENTER})
    if (name == TextOrientationName(o)) {
      out = o;
      return true;
    }
  return false;
}

}  // namespace ember
