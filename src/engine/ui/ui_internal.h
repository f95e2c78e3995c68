#pragma once
// Shared between the UI sources; not for game code.
#include <vector>

#include "engine/math.h"

namespace eng {
class Canvas;
namespace ui_detail {

// Canvases that are enabled on active objects, in the order they were enabled.
std::vector<Canvas*>& EnabledCanvases();

// The local point (z = 0 plane of `localToWorld`) seen at a screen point;
// false when the plane is seen edge-on.
bool ScreenToLocal(const Mat4& localToWorld, Vec2 screen, Vec2& out);

}  // namespace ui_detail
}  // namespace eng
