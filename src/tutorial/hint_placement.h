#pragma once
// Where a hint's label goes: beside its target on the side with room, never
// over the target or what the player taps next, always inside the screen.
// Everything in screen pixels, y up.
#include <string>
#include <vector>

#include "engine/math.h"
#include "tutorial/hint_label.h"

namespace ember {

struct HintPlacement {
  eng::Rect rect;
  HintLabel::TextOrientation side = HintLabel::TextOrientation::UP;
};

// `label` is the label's size (cut to the screen less `gap` on each side).
// The designer's side is taken when it has room; otherwise the side that
// covers least of the target, then of `keepClear`, then the nearest. CENTER
// asks for no side in particular.
HintPlacement PlaceHintLabel(const eng::Rect& screen, const eng::Rect& target, eng::Vec2 label,
                             HintLabel::TextOrientation preferred, const std::vector<eng::Rect>& keepClear,
                             float gap);

// The area two rectangles share (0 when apart).
float OverlapArea(const eng::Rect& a, const eng::Rect& b);

// The height a label `width` wide needs for `text` at `fontSize` with
// `padding` (x: both sides together, y: top and bottom together): an
// estimate from an average glyph width, as the game has no font at hand.
float HintLabelHeight(const std::string& text, float fontSize, float width, eng::Vec2 padding);

}  // namespace ember
