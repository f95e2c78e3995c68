#pragma once
// What a tester (or a browser page) reads of the current frame: every visible
// on-screen element that draws text or takes taps, in the pixels of the
// screenshot (origin top-left, y down).
//
// The engine knows texts, graphics and press handlers; what an object is to
// the game (a card, a map node, a hint) comes from a tagger the game sets.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/ui/ui.h"

namespace eng {

// The game's word on one object; the dump asks for every element's object and
// its parents, nearest first, and takes the first answer.
struct UiTag {
  std::string kind;            // "card", "node", "hint", "panel", ...
  std::optional<Rect> target;  // a hint: what it points at, screen (y-up) pixels
};
using UiTagger = std::function<std::optional<UiTag>(const GameObject&)>;
void SetUiTagger(UiTagger tagger);

// How a text came out when drawn, screen (y-up) pixels. A back end that draws
// text fills it in; without one the dump uses the text's box and font size.
struct DrawnText {
  float fontPx = 0;
  Rect block;  // the laid-out block
  Rect ink;    // the glyphs' bounds inside it (empty when nothing shows)
  // The glyphs' coverage (alpha of white), one pixel per screen pixel, placed
  // with its top-left at `glyphsAt` in screenshot pixels; empty for turned text.
  std::shared_ptr<const Image> glyphs;
  Vec2 glyphsAt;
};
using TextMeasurer = std::function<std::optional<DrawnText>(const DrawItem&)>;

struct UiElement {
  std::string kind;  // "text", "button", "slider", or the tagger's kind
  std::string name;  // the object's name
  std::string path;  // up to three names from the object up, "Parent/Child/Object"
  Rect rect;         // as drawn (text: the laid-out block), screenshot pixels
  std::optional<Rect> hit;     // what takes taps
  std::optional<Rect> target;  // a hint's target
  // Text elements and buttons with a label.
  std::string text;
  float fontPx = 0;
  Color color;              // the text's colour with every fade applied
  // What a text must stay inside: the picture it sits on (of its object, parent
  // or grandparent), else its own rectangle when it wraps in one.
  std::optional<Rect> box;
  std::optional<Rect> ink;  // a text's glyphs
  std::shared_ptr<const Image> glyphs;
  Vec2 glyphsAt;
  // A later-drawn opaque picture over part of this text, by its path.
  std::string coveredBy;
  // A see-through shade drawn over all of this text (a modal's dimmer): the
  // text is behind what the screen asks about, and the rules leave it alone.
  std::string shadedBy;
  int order = 0;  // draw order of the element's first item
};

struct UiFrame {
  Vec2 canvas;  // screenshot size in pixels
  std::vector<UiElement> elements;
};

// The elements of the current draw list on a screen of `screen` pixels.
UiFrame CollectUiElements(Vec2 screen, const TextMeasurer& measure = {});
// The frame as JSON text: {"canvas": [w, h], "elements": [...]}.
std::string UiDumpJson(const UiFrame& frame);
std::string UiDumpJson(Vec2 screen, const TextMeasurer& measure = {});

// Screen (y-up) to screenshot (y-down) pixels.
Rect ToShotPixels(Rect screenRect, Vec2 screen);

}  // namespace eng
