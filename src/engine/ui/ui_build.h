#pragma once
// Small builders for laying out UI in code: a named rectangle, a picture on
// it, a label filling it.
#include <string>

#include "engine/ui/ui.h"

namespace eng::build {

// A rectangle under `parent` at `pos` (anchored position) with `size`.
Transform* Rect(const std::string& name, Transform* parent, Vec2 pos, Vec2 size);
// A picture on `t`; an empty sprite path draws a plain coloured rectangle.
UIImage* Picture(Transform& t, const std::string& sprite, Color color = Color::White(), bool touchable = false);
// How a code-made text looks.
struct TextStyle {
  float size = 48;
  Color color = Color::White();
  TextAnchor align = TextAnchor::MiddleCenter;
  bool bold = false;
  bool wrap = true;
};
// A text on `t` itself.
Text* TextOn(Transform& t, const std::string& text, const TextStyle& style);
// A text that fills `parent`.
Text* Label(Transform& parent, const std::string& name, const std::string& text, float size);

}  // namespace eng::build
