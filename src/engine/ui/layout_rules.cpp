/*
 * Turns one frame's UI elements into a list of rule breaches, each with the measured numbers in
 * its text. CheckLayout walks the elements once for the rules that concern a single element,
 * gathering the unshaded texts on the way, then compares those texts pair by pair. Sizes are
 * judged in points, overlaps and overhangs in canvas pixels. Contrast comes from MeasuredContrast,
 * which samples the screenshot and takes the ratio of median luminances. No state is kept between
 * calls.
 */
#include "engine/ui/layout_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {

double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double Luminance(double r, double g, double b) { return 0.2126 * Channel(r) + 0.7152 * Channel(g) + 0.0722 * Channel(b); }

double PixelLuminance(uint32_t p) {
  return Luminance(double(p >> 24) / 255, double((p >> 16) & 0xFF) / 255, double((p >> 8) & 0xFF) / 255);
}

// The order of the arguments doesn't matter. The 0.05 keeps the divisor above zero: white on black
// gives 1.05 / 0.05 = 21.
double Ratio(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

// Needs a non-empty list and reorders it. An even count takes the upper middle: {1, 2, 3, 4} gives
// 3.
double Median(std::vector<double>& v) {
  std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
  return v[v.size() / 2];
}

// Overlap in both directions, in pixels (0 when apart).
Vec2 Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? Vec2{w, h} : Vec2{};
}

// The format may use fewer than four values, but each must be a double conversion such as %.1f.
// Output past 159 characters is cut.
std::string Fmt(const char* f, double a, double b = 0, double c = 0, double d = 0) {
  char buf[160];
  std::snprintf(buf, sizeof buf, f, a, b, c, d);
  return buf;
}

std::string Quoted(const std::string& s) {
  std::string t = s.substr(0, 40);
  for (char& ch : t)
    if (ch == '\n' || ch == '|') ch = ' ';
  return "\"" + t + (s.size() > 40 ? "...\"" : "\"");
}

// How far `inner` sticks out of `outer`, the largest side.
float Outside(const Rect& inner, const Rect& outer) {
  return std::max({outer.x - inner.x, inner.xMax() - outer.xMax(), outer.y - inner.y, inner.yMax() - outer.yMax(), 0.f});
}

}  // namespace

double ContrastRatio(Color a, Color b) { return Ratio(Luminance(a.r, a.g, a.b), Luminance(b.r, b.g, b.b)); }

double MeasuredContrast(const UiElement& e, const Image& shot) {
  std::vector<double> fg, bg;
  auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < shot.width && y < shot.height; };
  if (e.glyphs && e.glyphs->width > 0) {
    const Image& g = *e.glyphs;
    const int ox = int(std::lround(e.glyphsAt.x)), oy = int(std::lround(e.glyphsAt.y));
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        const int sx = ox + x, sy = oy + y;
        if (!at(sx, sy)) continue;
        const uint32_t cover = g.at(x, y) & 0xFF;
        // 204 is 80% of 255. Pixels between that and zero cover are blended edges, which would
        // blur both medians, so they join neither list.
        if (cover >= 204) fg.push_back(PixelLuminance(shot.at(sx, sy)));
        else if (cover == 0) bg.push_back(PixelLuminance(shot.at(sx, sy)));
      }
  }
  if (fg.size() < 3 || bg.size() < 3) {
    // No glyph picture: the text's colour laid over the ring of pixels around it.
    if (!e.ink) return 0;
    fg.clear(), bg.clear();
    const Rect r = *e.ink;
    const int x0 = int(r.x) - 2, y0 = int(r.y) - 2, x1 = int(r.xMax()) + 2, y1 = int(r.yMax()) + 2;
    double sr = 0, sg = 0, sb = 0;
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // Keeps a ring two pixels wide: ink from x 10 to 20 gives x0 = 8 and x1 = 22, so columns
        // 8, 9, 21 and 22 stay.
        if (!at(x, y) || (x > x0 + 1 && x < x1 - 1 && y > y0 + 1 && y < y1 - 1)) continue;
        const uint32_t p = shot.at(x, y);
        bg.push_back(PixelLuminance(p));
        sr += double(p >> 24), sg += double((p >> 16) & 0xFF), sb += double((p >> 8) & 0xFF), ++n;
      }
    if (bg.empty()) return 0;
    // A translucent text is mixed with the ring's average colour first; `n` can't be zero here
    // because `bg` has entries.
    const double a = e.color.a;
    fg.push_back(Luminance((e.color.r * a + sr / n / 255 * (1 - a)), (e.color.g * a + sg / n / 255 * (1 - a)),
                           (e.color.b * a + sb / n / 255 * (1 - a))));
  }
  return Ratio(Median(fg), Median(bg));
}

std::vector<LayoutBreach> CheckLayout(const UiFrame& frame, const Image* shot, const PhoneRules& rules) {
  std::vector<LayoutBreach> out;
  // Taken from the height alone: a canvas 2532 high over 844 points gives 3 pixels per point.
  const float pxPerPt = frame.canvas.y / rules.points.y;
  const Rect screen{0, 0, frame.canvas.x, frame.canvas.y};
  auto add = [&](const char* rule, const UiElement& e, std::string detail) { out.push_back({rule, e.path, std::move(detail)}); };
  std::vector<const UiElement*> texts;
  for (const UiElement& e : frame.elements) {
    if (e.hit && e.shadedBy.empty()) {
      const float w = e.hit->width / pxPerPt, h = e.hit->height / pxPerPt;
      // The 0.05 absorbs rounding: 43.96 pt passes a 44 pt minimum, 43.9 fails.
      if (w < rules.minTapPt - 0.05f || h < rules.minTapPt - 0.05f)
        add("tap-size", e, Fmt("tap area %.0f x %.0f pt, needs %.0f x %.0f", w, h, rules.minTapPt, rules.minTapPt));
    }
    // Buttons carry their label's text; the label is judged itself.
    if (!e.ink || !e.shadedBy.empty()) continue;
    // Points into `frame.elements`, which stays unchanged for the whole call.
    texts.push_back(&e);
    const float pt = e.fontPx / pxPerPt;
    if (pt < rules.minTextPt - 0.05f)
      add("text-size", e, Quoted(e.text) + Fmt(" is %.1f pt, needs %.0f", pt, rules.minTextPt));
    if (shot && e.coveredBy.empty()) {  // a covered text's pixels are the cover's
      const double c = MeasuredContrast(e, *shot);
      const double need = pt >= rules.largeTextPt ? rules.largeTextContrast : rules.contrast;
      // Zero means the contrast could not be measured, so it is no breach.
      if (c > 0 && c < need) add("contrast", e, Quoted(e.text) + Fmt(" has %.2f:1, needs %.1f:1", c, need));
    }
    if (const float off = Outside(*e.ink, screen); off > 1)
      add("cut-by-edge", e, Quoted(e.text) + Fmt(" runs %.0f px off the screen", off));
    if (e.box)
      if (const float off = Outside(*e.ink, *e.box); off > 2)
        add("cut-by-box", e, Quoted(e.text) + Fmt(" sticks %.0f px out of its box", off));
    if (!e.coveredBy.empty()) add("cut-by-element", e, Quoted(e.text) + " is partly under " + e.coveredBy);
    if (e.target) {
      // The whole box counts when there is one, even where its text leaves space.
      const Rect hint = e.box ? *e.box : *e.ink;
      if (Vec2 o = Overlap(hint, *e.target); o.x > 2 && o.y > 2)
        add("hint-over-target", e, Quoted(e.text) + Fmt(" covers %.0f x %.0f px of its target", o.x, o.y));
    }
  }
  // Each pair is met once and reported on the later element. Both overlaps must pass 2 px, so 30 x
  // 1.5 is let through.
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j) {
      const UiElement& a = *texts[i];
      const UiElement& b = *texts[j];
      if (Vec2 o = Overlap(*a.ink, *b.ink); o.x > 2 && o.y > 2)
        add("text-overlap", b, Quoted(b.text) + " overlaps " + a.path + " " + Quoted(a.text) + Fmt(" by %.0f x %.0f px", o.x, o.y));
    }
  return out;
}

}  // namespace eng
