#pragma once
// A built-in stroke font for the words and numbers painted into the art
// (card values, skill labels, the logo). Glyphs are polylines in a box one
// unit tall (cap height), drawn as round-capped strokes, so they stay crisp
// at any size and need no font file. Upper-case letters, digits and a few
// signs; lower case is drawn as upper case, anything else as a space.
#include <string>

#include "procgen/raster.h"

namespace ember::procgen {

struct TextStyle {
  float size = 32;        // cap height in pixels
  float stroke = 5;       // stroke width in pixels
  float tracking = 0.14f;  // extra space between letters, in units of `size`
  float angle = 0;        // rotation about the text's centre, radians
};

// Width in pixels of the text's strokes, caps included.
float TextWidth(const std::string& text, const TextStyle& style);
// Draws the text centred on `centre`.
void DrawText(Canvas& c, const std::string& text, Vec2 centre, const TextStyle& style, const Paint& paint,
              Blend mode = Blend::Over);
// A readable label: a dark outline `outline` pixels wide, a soft glow, then the fill.
void DrawLabel(Canvas& c, const std::string& text, Vec2 centre, const TextStyle& style, const Paint& fill,
               RGBA outline, float outlineWidth, RGBA glow = {0, 0, 0, 0}, float glowRadius = 0);

}  // namespace ember::procgen
