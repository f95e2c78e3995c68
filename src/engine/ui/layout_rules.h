#pragma once
// The phone's layout rules, judged on one frame's elements (ui_dump.h) and,
// for contrast, on the pixels drawn.
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/ui/ui_dump.h"

namespace eng {

struct PhoneRules {
  Vec2 points{390, 844};  // the phone's screen in points; the canvas fills it
  float minTextPt = 11;
  float minTapPt = 44;
  float contrast = 4.5f;
  float largeTextContrast = 3;
  float largeTextPt = 18;
};

struct LayoutBreach {
  std::string rule;     // "text-size", "tap-size", "contrast", "cut-by-edge", "cut-by-box",
                        // "cut-by-element", "text-overlap", "hint-over-target"
  std::string element;  // the element's path
  std::string detail;   // the numbers
};

// `shot`: the frame as drawn (rows top to bottom, 0xRRGGBBAA), or null to skip contrast.
std::vector<LayoutBreach> CheckLayout(const UiFrame& frame, const Image* shot, const PhoneRules& rules = {});

// The contrast ratio of two colours (1 to 21), by their relative luminance.
double ContrastRatio(Color a, Color b);

// The contrast of a text against what is drawn behind it: the drawn glyph
// pixels against the pixels around them; 0 when it cannot be measured.
double MeasuredContrast(const UiElement& text, const Image& shot);

}  // namespace eng
