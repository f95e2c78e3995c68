#include "tutorial/hint_placement.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace ember {

using O = HintLabel::TextOrientation;

float OverlapArea(const eng::Rect& a, const eng::Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

namespace {

// `at` moved so that [at, at + extent] lies in [lo, hi]; centred when it cannot.
float Clamp(float at, float extent, float lo, float hi) {
  if (extent > hi - lo) return lo + (hi - lo - extent) / 2;
  return std::clamp(at, lo, hi - extent);
}

}  // namespace

HintPlacement PlaceHintLabel(const eng::Rect& screen, const eng::Rect& target, eng::Vec2 label, O preferred,
                             const std::vector<eng::Rect>& keepClear, float gap) {
  const float w = std::min(label.x, std::max(0.f, screen.width - 2 * gap));
  const float h = std::min(label.y, std::max(0.f, screen.height - 2 * gap));
  const float left = screen.x + gap, right = screen.xMax() - gap, bottom = screen.y + gap, top = screen.yMax() - gap;
  const eng::Vec2 c = target.center();

  std::vector<O> sides{preferred};
  for (O o : {O::UP, O::DOWN, O::RIGHT, O::LEFT})
    if (o != preferred) sides.push_back(o);

  // Smaller is better, in this order: target covered, no longer beside the
  // target (slid past its ends), things to keep clear covered, no room on
  // that side (pushed back by the screen's edge), set beyond something kept
  // clear, not the designer's side, slid from the centred spot, distance.
  using Cost = std::tuple<float, int, float, int, int, int, int, float>;
  HintPlacement best;
  Cost bestCost{};
  bool any = false;
  for (size_t rank = 0; rank < sides.size(); ++rank) {
    const O side = sides[rank];
    if (side == O::CENTER) continue;
    const bool vertical = side == O::UP || side == O::DOWN;
    // Across the side: against the target, or beyond whatever kept clear
    // lies that way; along it: centred, then flush with either end of the
    // target, then either screen edge.
    auto acrossFrom = [&](const eng::Rect& r) {
      switch (side) {
        case O::UP: return r.yMax() + gap;
        case O::DOWN: return r.y - gap - h;
        case O::RIGHT: return r.xMax() + gap;
        case O::LEFT: return r.x - gap - w;
        case O::CENTER: break;
      }
      return 0.f;
    };
    std::vector<float> acrosses{acrossFrom(target)};
    for (const eng::Rect& k : keepClear) {
      const float a = acrossFrom(k);
      const bool further = side == O::UP || side == O::RIGHT ? a > acrosses[0] : a < acrosses[0];
      if (further) acrosses.push_back(a);
    }
    const float extent = vertical ? w : h;
    const float lo = vertical ? target.x : target.y, hi = vertical ? target.xMax() : target.yMax();
    const float centre = vertical ? c.x - w / 2 : c.y - h / 2;
    const float alongs[] = {centre, lo, hi - extent, vertical ? left : bottom, (vertical ? right : top) - extent};
    for (size_t stack = 0; stack < acrosses.size(); ++stack) {
      const float across = acrosses[stack];
      for (int slide = 0; slide < 5; ++slide) {
        eng::Rect r = vertical ? eng::Rect(Clamp(alongs[slide], w, left, right), Clamp(across, h, bottom, top), w, h)
                               : eng::Rect(Clamp(across, w, left, right), Clamp(alongs[slide], h, bottom, top), w, h);
        const float rLo = vertical ? r.x : r.y, rHi = vertical ? r.xMax() : r.yMax();
        const bool beside = rLo < hi && rHi > lo;
        float clear = 0;
        for (const eng::Rect& k : keepClear) clear += OverlapArea(r, k);
        const bool pushed = std::fabs((vertical ? r.y : r.x) - across) > 0.5f;
        const eng::Vec2 rc = r.center();
        const Cost cost{OverlapArea(r, target), beside ? 0 : 1,          clear, pushed ? 1 : 0, stack == 0 ? 0 : 1,
                        rank == 0 ? 0 : 1,      slide == 0 ? 0 : 1, std::hypot(rc.x - c.x, rc.y - c.y)};
        if (!any || cost < bestCost) {
          any = true;
          bestCost = cost;
          best = {r, side};
        }
      }
    }
  }
  return best;
}

float HintLabelHeight(const std::string& text, float fontSize, float width, eng::Vec2 padding) {
  // A glyph of the game's sans face is on average a little over half as wide as it is tall.
  constexpr float kGlyphWidth = 0.58f, kLineHeight = 1.3f;
  const float inner = std::max(1.f, width - padding.x);
  const int perLine = std::max(1, int(inner / (fontSize * kGlyphWidth)));
  // Characters, not bytes: a UTF-8 sequence is one glyph.
  auto glyphs = [](const std::string& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from; i < to; ++i)
      if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
  };
  int lines = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Words wrap whole, as the renderer wraps them.
    int used = 0;
    ++lines;
    for (size_t at = start; at < end;) {
      size_t space = text.find(' ', at);
      if (space == std::string::npos || space > end) space = end;
      const int word = glyphs(text, at, space);
      if (used > 0 && used + 1 + word > perLine) {
        ++lines;
        used = 0;
      }
      used += (used > 0 ? 1 : 0) + word;
      while (used > perLine) {  // a word longer than a line breaks where it must
        ++lines;
        used -= perLine;
      }
      at = space + 1;
    }
    start = end + 1;
  }
  return lines * fontSize * kLineHeight + padding.y;
}

}  // namespace ember
