/*
 * Draws text without a font file by treating each character as a set of centre lines and painting
 * whatever lies within half a stroke of them. GlyphFor picks a shape from a table built on first
 * use, Segments lays the shapes out along a line and rotates them into pixel space, and
 * DistanceMap records how far each nearby grid point is from the closest segment. DrawText and
 * DrawLabel then turn those distances into edge coverage, glow and outline. TextWidth and Segments
 * share the same spacing rule, and centring depends on the two agreeing.
 */
#include "procgen/font.h"

#include <array>

namespace ember::procgen {
namespace {

constexpr float kDeg = 3.14159265f / 180.0f;

// Coordinates and width are in cap heights, with y 0 at the cap line and 1 at the baseline. An
// empty stroke list marks a character that has nothing of its own to draw.
struct Glyph {
  float width = 0.6f;
  std::vector<std::vector<Vec2>> strokes;
};

// Points of an elliptical arc; angles in degrees, 0 to the right, 90 down.
std::vector<Vec2> Arc(float cx, float cy, float rx, float ry, float a0, float a1, int n = 0) {
  // Without a count, takes one step per 10 degrees but at least 6: a 180 degree arc gets 18 steps
  // and a 45 degree one gets 6.
  if (n <= 0) n = std::max(6, int(std::fabs(a1 - a0) / 10.0f));
  std::vector<Vec2> pts;
  // Both ends are included, giving n + 1 points, so a 0 to 360 arc closes on itself. When a1 is
  // below a0 the arc runs the other way, which decides the end that Join continues from.
  for (int i = 0; i <= n; ++i) {
    float a = (a0 + (a1 - a0) * float(i) / float(n)) * kDeg;
    pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return pts;
}
// The step from the last point of a to the first of b becomes a straight line when drawn. The '2'
// gets its diagonal that way, between the end of its arc and the left end of its base.
std::vector<Vec2> Join(std::vector<Vec2> a, const std::vector<Vec2>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Gives a braced list of points a concrete type, so it can stand next to Arc in a glyph or be
// passed to Join.
std::vector<Vec2> P(std::initializer_list<Vec2> pts) { return pts; }

// Built once on the first call and shared afterwards. Slots that are never set keep an empty
// stroke list, which GlyphFor relies on.
const std::array<Glyph, 128>& Glyphs() {
  static const std::array<Glyph, 128> table = [] {
    std::array<Glyph, 128> g{};
    auto set = [&](char ch, float w, std::vector<std::vector<Vec2>> s) { g[size_t(ch)] = {w, std::move(s)}; };
    // Digits: geometric, one width so numbers line up.
    set('0', 0.6f, {Arc(0.3f, 0.5f, 0.28f, 0.5f, 0, 360, 40)});
    set('1', 0.5f, {P({{0.08f, 0.2f}, {0.3f, 0.0f}, {0.3f, 1.0f}}), P({{0.06f, 1.0f}, {0.52f, 1.0f}})});
    set('2', 0.6f, {Join(Arc(0.3f, 0.28f, 0.26f, 0.28f, 165, 385), P({{0.03f, 1.0f}, {0.58f, 1.0f}}))});
    set('3', 0.6f, {Join(Arc(0.3f, 0.26f, 0.24f, 0.24f, 200, 450), Arc(0.3f, 0.75f, 0.27f, 0.25f, 270, 515))});
    set('4', 0.6f, {P({{0.45f, 1.0f}, {0.45f, 0.0f}, {0.02f, 0.68f}, {0.6f, 0.68f}})});
    set('5', 0.6f,
        {Join(P({{0.53f, 0.0f}, {0.1f, 0.0f}, {0.06f, 0.46f}}), Arc(0.3f, 0.68f, 0.27f, 0.32f, 218, 515))});
    set('6', 0.6f, {Join(Arc(0.31f, 0.5f, 0.28f, 0.5f, 300, 165), Arc(0.3f, 0.7f, 0.27f, 0.3f, 180, 540))});
    {
      // The 9 is the 6 turned half a circle within its 0.6 x 1 box, so '6' has to be set before
      // this block runs. A change to the 6 carries over to the 9.
      Glyph six = g[size_t('6')];
      for (auto& s : six.strokes)
        for (auto& p : s) p = {0.6f - p.x, 1.0f - p.y};
      g[size_t('9')] = six;
    }
    set('7', 0.6f, {P({{0.02f, 0.0f}, {0.58f, 0.0f}, {0.2f, 1.0f}})});
    set('8', 0.6f, {Arc(0.3f, 0.25f, 0.22f, 0.25f, 0, 360, 32), Arc(0.3f, 0.74f, 0.27f, 0.26f, 0, 360, 36)});
    // Letters.
    set('A', 0.62f, {P({{0.0f, 1.0f}, {0.31f, 0.0f}, {0.62f, 1.0f}}), P({{0.11f, 0.66f}, {0.51f, 0.66f}})});
    set('B', 0.56f, {Join(Join(P({{0.05f, 0.48f}, {0.05f, 0.0f}}), Arc(0.31f, 0.24f, 0.22f, 0.24f, -90, 90)),
                          Join(Arc(0.33f, 0.74f, 0.23f, 0.26f, -90, 90), P({{0.05f, 1.0f}, {0.05f, 0.48f}})))});
    set('C', 0.6f, {Arc(0.33f, 0.5f, 0.3f, 0.5f, 315, 45)});
    set('D', 0.6f, {Join(P({{0.05f, 0.0f}, {0.05f, 1.0f}}), Arc(0.22f, 0.5f, 0.35f, 0.5f, 90, -90))});
    set('E', 0.52f, {P({{0.52f, 0.0f}, {0.05f, 0.0f}, {0.05f, 1.0f}, {0.52f, 1.0f}}), P({{0.05f, 0.5f}, {0.42f, 0.5f}})});
    set('F', 0.5f, {P({{0.5f, 0.0f}, {0.05f, 0.0f}, {0.05f, 1.0f}}), P({{0.05f, 0.5f}, {0.4f, 0.5f}})});
    set('G', 0.64f, {Join(Arc(0.33f, 0.5f, 0.3f, 0.5f, 315, 10), P({{0.63f, 0.56f}, {0.37f, 0.56f}}))});
    set('H', 0.6f, {P({{0.05f, 0.0f}, {0.05f, 1.0f}}), P({{0.55f, 0.0f}, {0.55f, 1.0f}}), P({{0.05f, 0.5f}, {0.55f, 0.5f}})});
    set('I', 0.2f, {P({{0.1f, 0.0f}, {0.1f, 1.0f}})});
    set('J', 0.5f, {Join(P({{0.45f, 0.0f}, {0.45f, 0.72f}}), Arc(0.25f, 0.72f, 0.2f, 0.28f, 0, 180))});
    set('K', 0.58f, {P({{0.05f, 0.0f}, {0.05f, 1.0f}}), P({{0.55f, 0.0f}, {0.05f, 0.6f}}), P({{0.22f, 0.42f}, {0.58f, 1.0f}})});
    set('L', 0.5f, {P({{0.05f, 0.0f}, {0.05f, 1.0f}, {0.5f, 1.0f}})});
    set('M', 0.72f, {P({{0.05f, 1.0f}, {0.05f, 0.0f}, {0.36f, 0.62f}, {0.67f, 0.0f}, {0.67f, 1.0f}})});
    set('N', 0.6f, {P({{0.05f, 1.0f}, {0.05f, 0.0f}, {0.55f, 1.0f}, {0.55f, 0.0f}})});
    set('O', 0.68f, {Arc(0.34f, 0.5f, 0.31f, 0.5f, 0, 360, 40)});
    set('P', 0.55f, {Join(Join(P({{0.05f, 1.0f}, {0.05f, 0.0f}}), Arc(0.3f, 0.27f, 0.24f, 0.27f, -90, 90)),
                          P({{0.05f, 0.54f}}))});
    set('Q', 0.68f, {Arc(0.34f, 0.5f, 0.31f, 0.5f, 0, 360, 40), P({{0.42f, 0.7f}, {0.68f, 1.02f}})});
    set('R', 0.58f, {Join(Join(P({{0.05f, 1.0f}, {0.05f, 0.0f}}), Arc(0.3f, 0.27f, 0.24f, 0.27f, -90, 90)),
                          P({{0.05f, 0.54f}})),
                     P({{0.3f, 0.54f}, {0.58f, 1.0f}})});
    set('S', 0.58f, {Join(Arc(0.29f, 0.25f, 0.24f, 0.25f, 335, 90), Arc(0.29f, 0.75f, 0.27f, 0.25f, 270, 520))});
    set('T', 0.58f, {P({{0.0f, 0.0f}, {0.58f, 0.0f}}), P({{0.29f, 0.0f}, {0.29f, 1.0f}})});
    set('U', 0.6f, {Join(Join(P({{0.05f, 0.0f}}), Arc(0.3f, 0.68f, 0.25f, 0.32f, 180, 0)), P({{0.55f, 0.0f}}))});
    set('V', 0.62f, {P({{0.0f, 0.0f}, {0.31f, 1.0f}, {0.62f, 0.0f}})});
    set('W', 0.84f, {P({{0.0f, 0.0f}, {0.21f, 1.0f}, {0.42f, 0.34f}, {0.63f, 1.0f}, {0.84f, 0.0f}})});
    set('X', 0.58f, {P({{0.02f, 0.0f}, {0.56f, 1.0f}}), P({{0.56f, 0.0f}, {0.02f, 1.0f}})});
    set('Y', 0.6f, {P({{0.0f, 0.0f}, {0.3f, 0.5f}, {0.6f, 0.0f}}), P({{0.3f, 0.5f}, {0.3f, 1.0f}})});
    set('Z', 0.58f, {P({{0.03f, 0.0f}, {0.55f, 0.0f}, {0.03f, 1.0f}, {0.57f, 1.0f}})});
    // Signs.
    set('+', 0.6f, {P({{0.04f, 0.5f}, {0.56f, 0.5f}}), P({{0.3f, 0.24f}, {0.3f, 0.76f}})});
    set('-', 0.46f, {P({{0.04f, 0.5f}, {0.42f, 0.5f}})});
    set('/', 0.42f, {P({{0.42f, 0.0f}, {0.0f, 1.0f}})});
    set('.', 0.12f, {P({{0.06f, 1.0f}, {0.06f, 1.0f}})});
    set(',', 0.14f, {P({{0.08f, 0.96f}, {0.02f, 1.14f}})});
    set(':', 0.12f, {P({{0.06f, 0.36f}, {0.06f, 0.36f}}), P({{0.06f, 0.94f}, {0.06f, 0.94f}})});
    set('!', 0.12f, {P({{0.06f, 0.0f}, {0.06f, 0.66f}}), P({{0.06f, 1.0f}, {0.06f, 1.0f}})});
    set('?', 0.52f, {Join(Arc(0.26f, 0.25f, 0.23f, 0.25f, 190, 450), P({{0.26f, 0.66f}})), P({{0.26f, 1.0f}, {0.26f, 1.0f}})});
    set('\'', 0.1f, {P({{0.05f, 0.0f}, {0.05f, 0.26f}})});
    g[size_t(' ')] = {0.34f, {}};
    return g;
  }();
  return table;
}

// Tries the character itself, then its capital, then falls back to the space. A multi-byte UTF-8
// character is looked up byte by byte and so leaves one space per byte.
const Glyph& GlyphFor(char ch) {
  const auto& g = Glyphs();
  // Where char is signed, bytes from 128 up are negative; the cast keeps them from indexing in
  // front of the table.
  unsigned char u = static_cast<unsigned char>(ch);
  if (u < 128 && !g[u].strokes.empty()) return g[u];
  if (ch >= 'a' && ch <= 'z') return g[size_t(ch - 'a' + 'A')];
  return g[size_t(' ')];
}

}  // namespace

// Tracking goes between letters only, and the stroke width adds half a cap at each end. With size
// 100, stroke 10 and tracking 0.14, "10" is 50 + 14 + 60 + 10 = 134 pixels.
float TextWidth(const std::string& text, const TextStyle& st) {
  float w = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    w += GlyphFor(text[i]).width * st.size;
    if (i + 1 < text.size()) w += st.tracking * st.size;
  }
  return w + st.stroke;
}

namespace {

// The text's strokes as segments in pixel space.
std::vector<std::pair<Vec2, Vec2>> Segments(const std::string& text, Vec2 centre, const TextStyle& st) {
  std::vector<std::pair<Vec2, Vec2>> segs;
  // Layout works on centre lines, so the caps that TextWidth adds are taken off again; otherwise
  // the text would sit half a stroke too far left.
  float total = TextWidth(text, st) - st.stroke;
  float cs = std::cos(st.angle), sn = std::sin(st.angle);
  // Glyph space: x from the left of the text, y from the cap line; centred on `centre`.
  auto place = [&](Vec2 p) {
    // Moves the middle of the text to the origin before rotating, so the angle turns it about
    // `centre`. Vertically the cap height is centred, and a comma's tail hangs below it.
    float x = p.x - total * 0.5f, y = p.y - st.size * 0.5f;
    return Vec2{centre.x + x * cs - y * sn, centre.y + x * sn + y * cs};
  };
  float pen = 0;
  for (char ch : text) {
    const Glyph& g = GlyphFor(ch);
    // A stroke of n points gives n - 1 segments. Dots are therefore stored as the same point
    // twice, since a single point would give none.
    for (const auto& stroke : g.strokes)
      for (size_t i = 0; i + 1 < stroke.size(); ++i)
        segs.emplace_back(place({pen + stroke[i].x * st.size, stroke[i].y * st.size}),
                          place({pen + stroke[i + 1].x * st.size, stroke[i + 1].y * st.size}));
    // Has to match the advance in TextWidth or the text drifts off centre. The tracking added
    // after the last letter has no effect, as nothing follows it.
    pen += (g.width + st.tracking) * st.size;
  }
  return segs;
}

// Distance to the nearest stroke centre line on a grid of points `step`
// pixels apart (pixel centres when step is 1), capped at `reach`. Each
// segment only visits the grid points within reach of it, so the cost is
// the strokes' area, not the text's box times the number of segments.
struct DistanceMap {
  float x0 = 0, y0 = 0;  // position of grid point (0, 0)
  int step = 1, w = 0, h = 0;
  float reach = 0;
  std::vector<float> d;

  // Finds the box around all segments, lays a grid over it with `reach` to spare, then lets each
  // segment lower the values near it.
  DistanceMap(const std::vector<std::pair<Vec2, Vec2>>& segs, float reach_, int step_) : step(step_), reach(reach_) {
    // Text without strokes, such as an empty string or only spaces, leaves d empty. Callers check
    // empty() before using the grid.
    if (segs.empty()) return;
    float bx0 = 1e9f, by0 = 1e9f, bx1 = -1e9f, by1 = -1e9f;
    for (auto& sg : segs)
      for (Vec2 q : {sg.first, sg.second})
        bx0 = std::min(bx0, q.x), by0 = std::min(by0, q.y), bx1 = std::max(bx1, q.x), by1 = std::max(by1, q.y);
    // The half puts grid points on pixel centres when step is 1, so DrawText can read d by index
    // without interpolating.
    x0 = std::floor(bx0 - reach - 1) + 0.5f, y0 = std::floor(by0 - reach - 1) + 0.5f;
    // With segments from x 10 to 20, reach 4 and step 1, x0 is 5.5 and w is 19 + 2 = 21, so the
    // last point at 25.5 lies beyond the reach. The extra 2 also guarantees the two columns and
    // rows that At interpolates between.
    w = int((bx1 + reach + 1 - x0) / float(step)) + 2, h = int((by1 + reach + 1 - y0) / float(step)) + 2;
    // Starting at `reach` is what caps the distances: the minimum below can only lower them.
    d.assign(size_t(w) * size_t(h), reach);
    float fs = float(step);
    for (auto& [a, b] : segs) {
      // The segment's extent widened by reach and turned into grid indices, rounded outwards and
      // clamped to the grid.
      int i0 = std::max(0, int((std::min(a.x, b.x) - reach - x0) / fs));
      int i1 = std::min(w - 1, int((std::max(a.x, b.x) + reach - x0) / fs) + 1);
      int j0 = std::max(0, int((std::min(a.y, b.y) - reach - y0) / fs));
      int j1 = std::min(h - 1, int((std::max(a.y, b.y) + reach - y0) / fs) + 1);
      for (int j = j0; j <= j1; ++j) {
        float* row = &d[size_t(j) * size_t(w)];
        float py = y0 + float(j) * fs;
        // Keeping the minimum merges crossing strokes into one shape, so a pixel belongs to the
        // nearest stroke only.
        for (int i = i0; i <= i1; ++i) row[i] = std::min(row[i], SdSegment(x0 + float(i) * fs, py, a, b));
      }
    }
  }
  bool empty() const { return d.empty(); }
  // Bilinear between grid points; `reach` outside the grid.
  float At(float x, float y) const {
    float u = (x - x0) / float(step), v = (y - y0) / float(step);
    // This also covers an empty map: w - 1 is then -1, so the test succeeds before d is touched.
    if (u < 0 || v < 0 || u > float(w - 1) || v > float(h - 1)) return reach;
    // Held to the second-last column and row so the neighbours read below exist. On the far edge
    // the fraction becomes 1 instead.
    int i = std::min(int(u), w - 2), j = std::min(int(v), h - 2);
    if (step == 1) {
      float tx = u - float(i), ty = v - float(j);
      // On a pixel centre the stored distance is exact, so the blend of four neighbours is
      // skipped.
      if (tx < 1e-3f && ty < 1e-3f) return d[size_t(j) * size_t(w) + size_t(i)];
    }
    float tx = u - float(i), ty = v - float(j);
    const float* r0 = &d[size_t(j) * size_t(w) + size_t(i)];
    const float* r1 = r0 + w;
    float a = r0[0] + (r0[1] - r0[0]) * tx, b = r1[0] + (r1[1] - r1[0]) * tx;
    return a + (b - a) * ty;
  }
};

}  // namespace

void DrawText(Canvas& c, const std::string& text, Vec2 centre, const TextStyle& st, const Paint& paint, Blend mode) {
  float hw = st.stroke * 0.5f;
  // Distances are needed only as far as the soft edge, which ends half a pixel outside the stroke;
  // 2 pixels leave a margin.
  DistanceMap m(Segments(text, centre, st), hw + 2.0f, 1);
  if (m.empty()) return;
  // One field for the whole text, so translucent text never doubles up where strokes meet.
  for (int j = 0; j < m.h; ++j) {
    int y = int(m.y0 + float(j));
    if (y < 0 || y >= c.height()) continue;
    for (int i = 0; i < m.w; ++i) {
      int x = int(m.x0 + float(i));
      if (x < 0 || x >= c.width()) continue;
      // Coverage falls from 1 to 0 over one pixel centred on the stroke's edge. For a 5 pixel
      // stroke, distance 2 gives 1, 2.5 gives 0.5 and 3 gives 0.
      float cov = std::clamp(0.5f - (m.d[size_t(j) * size_t(m.w) + size_t(i)] - hw), 0.0f, 1.0f);
      if (cov > 0) c.Put(x, y, paint.At(float(x) + 0.5f, float(y) + 0.5f), cov * paint.alpha, mode);
    }
  }
}

// Each pixel is composed back to front from one distance: glow, then outline, then fill. Changing
// that order would cover the letters.
void DrawLabel(Canvas& c, const std::string& text, Vec2 centre, const TextStyle& st, const Paint& fill, RGBA outline,
               float outlineWidth, RGBA glow, float glowRadius) {
  float hw = st.stroke * 0.5f;
  float ow = hw + std::max(0.0f, outlineWidth);
  bool hasGlow = glow.a > 0 && glowRadius > 0;
  // The glow is followed for two radii, where its weight is down to about 0.8 percent, so the
  // cut-off does not show.
  float reach = hasGlow ? ow + glowRadius * 2.0f : ow + 2.0f;
  auto segs = Segments(text, centre, st);
  // Outline and fill from exact distances near the strokes; the soft glow
  // from a coarser grid, interpolated.
  DistanceMap fine(segs, ow + 2.0f, 1);
  if (fine.empty()) return;
  // Without a glow this gets an empty segment list, which skips the grid altogether. With one, a
  // step of 3 needs about a ninth of the points.
  DistanceMap wide(hasGlow ? segs : decltype(segs){}, reach, 3);
  // The loop has to cover the larger area: the glow's grid when there is one, otherwise just the
  // outline's.
  const DistanceMap& box = hasGlow ? wide : fine;
  int x0 = std::max(0, int(box.x0)), y0 = std::max(0, int(box.y0));
  int x1 = std::min(c.width(), int(box.x0 + float(box.w * box.step))), y1 = std::min(c.height(), int(box.y0 + float(box.h * box.step)));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
      float d = fine.At(fx, fy);
      if (hasGlow) {
        // The fine map stops at ow + 2, so near that cap its value no longer tells the real
        // distance and the coarse map takes over. Taking the larger keeps interpolation error from
        // pulling the pixel back towards the letters.
        if (d >= ow + 1.5f) d = std::max(d, wide.At(fx, fy));
        if (d >= reach) continue;
        float u = (d - ow) / glowRadius;
        // Full weight under the outline and letters, then a bell-shaped fall: one glow radius out,
        // the weight is about 0.30, or 0.17 after the 0.55 factor.
        float w = u <= 0 ? 1.0f : std::exp(-u * u * 1.2f);
        c.Put(x, y, glow, w * 0.55f, Blend::Over);
      } else if (d > ow + 1.0f) {
        continue;
      }
      // The outline is painted beneath the whole letter and not just around it, so the fill's soft
      // edge blends into the outline colour and not into the background.
      if (outlineWidth > 0) {
        float cov = std::clamp(0.5f - (d - ow), 0.0f, 1.0f);
        if (cov > 0) c.Put(x, y, outline, cov, Blend::Over);
      }
      float cov = std::clamp(0.5f - (d - hw), 0.0f, 1.0f);
      if (cov > 0) c.Put(x, y, fill.At(fx, fy), cov * fill.alpha, Blend::Over);
    }
}

}  // namespace ember::procgen
