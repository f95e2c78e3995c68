/*
 * Paints shapes, gradients, noise and scaled pictures into a float canvas, then turns the finished
 * canvas into an image or sprite. Simple shapes build a distance function and a box and hand both
 * to FillSdf, while polygons, glows and sparkles work out their own weights and blend through Put.
 * Blending takes straight colour but stores it premultiplied, so pixels read back must be divided
 * by alpha before they are painted again. Calls compose in order, and Atop and Multiply only
 * affect what earlier calls left. Added light may exceed 1 in the canvas; it is capped only in
 * ToImage.
 */
#include "procgen/raster.h"

#include <cstring>

namespace ember::procgen {

// Expects t in -1..1 and does not clamp it. At t = 0.5 a channel of 0.4 rises to 0.7, halfway to
// white; at t = -0.25 it is scaled by 0.75 to 0.3.
RGBA Shade(RGBA c, float t) {
  if (t >= 0) return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
  float k = 1 + t;
  return {c.r * k, c.g * k, c.b * k, c.a};
}

// Any hue is accepted because only its fraction counts: 1.25 becomes 0.25, which lands in sector 1
// with f = 0.5. A tiny negative hue can round up to exactly 1, and the % 6 then folds sector 6
// back to 0.
RGBA Hsv(float h, float s, float v, float a) {
  h = h - std::floor(h);
  float hh = h * 6.0f;
  int i = int(hh) % 6;
  float f = hh - std::floor(hh);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
  }
}

namespace {
// Casting to unsigned makes negative coordinates and overflowing products wrap in a defined way,
// so a lattice point hashes the same everywhere. The shifts feed high bits into the low ones,
// which Lattice uses.
inline uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}
// Keeps 24 bits because a float holds those exactly; the largest value, 0xffffff, divides to
// exactly 1.
inline float Lattice(int32_t x, int32_t y, uint32_t seed) { return float(Hash(x, y, seed) & 0xffffff) / 16777215.0f; }
}  // namespace

float Noise2(float x, float y, uint32_t seed) {
  // floor without the library call (the baseline instruction set has no rounding op).
  int32_t ix = int32_t(x), iy = int32_t(y);
  // The cast truncates towards zero, so a negative fraction lands one cell too high. For x = -1.25
  // it gives -1, the comparison subtracts 1, and tx becomes 0.75 within cell -2. Coordinates must
  // fit in an int32.
  ix -= x < float(ix), iy -= y < float(iy);
  float fx = float(ix), fy = float(iy);
  float tx = x - fx, ty = y - fy;
  // Quintic fade: no visible lattice squares even when enlarged.
  tx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
  ty = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
  float a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
  float c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
  float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

// Sums octaves of falling weight and divides by the total weight, which keeps the result in the
// range of Noise2. With gain 0.5, three octaves weigh 0.5, 0.25 and 0.125, so norm is 0.875. At
// least one octave is needed, or the division is 0 / 0.
float Fbm(float x, float y, int octaves, uint32_t seed, float lacunarity, float gain) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave gets its own seed, so it is not a shrunken copy of the one before.
    sum += Noise2(x, y, seed + uint32_t(i) * 101u) * amp;
    norm += amp;
    // Rotate between octaves so lattice rows do not line up.
    float nx = x * 0.8f - y * 0.6f, ny = x * 0.6f + y * 0.8f;
    // The offsets move the origin, which rotation and scaling alone would leave on a lattice
    // corner in each octave.
    x = nx * lacunarity + 17.3f;
    y = ny * lacunarity + 5.1f;
    amp *= gain;
  }
  return sum / norm;
}

Paint Paint::Linear(Vec2 from, Vec2 to, RGBA a, RGBA b) {
  Paint p;
  p.kind = Kind::Linear;
  p.stops[0] = a, p.stops[1] = b;
  p.pos[0] = 0, p.pos[1] = 1;
  p.count = 2;
  p.p0 = from, p.p1 = to;
  float dx = to.x - from.x, dy = to.y - from.y, len2 = dx * dx + dy * dy;
  // Dividing the direction by the squared length lets At get t from one dot product. From (0, 0)
  // to (10, 0), gx is 0.1 and x = 5 gives 0.5. If both points coincide the gradient stays 0 and
  // the fill is plain a.
  if (len2 > 0) p.gx = dx / len2, p.gy = dy / len2;
  return p;
}
// Reuses the direction set up by Linear, then replaces the end stop. At scans the positions in
// ascending order, so mid belongs in 0..1.
Paint Paint::Linear3(Vec2 from, Vec2 to, RGBA a, RGBA b, RGBA c, float mid) {
  Paint p = Linear(from, to, a, c);
  p.stops[1] = b, p.stops[2] = c;
  p.pos[1] = mid, p.pos[2] = 1;
  p.count = 3;
  return p;
}
Paint Paint::Radial(Vec2 centre, float radius, RGBA inner, RGBA outer) {
  Paint p;
  p.kind = Kind::Radial;
  p.stops[0] = inner, p.stops[1] = outer;
  p.pos[0] = 0, p.pos[1] = 1;
  p.count = 2;
  p.p0 = centre, p.p1 = {radius, 0};
  // A radius of zero or less leaves t at 0, so the inner colour fills everything.
  p.invR = radius > 0 ? 1.0f / radius : 0.0f;
  return p;
}
// A canvas is at least 1 x 1, so edge clamps such as w_ - 1 never go negative. The buffer size
// reads w_ and h_, so they must stay declared before px_. Pixels start out transparent.
Canvas::Canvas(int w, int h) : w_(std::max(1, w)), h_(std::max(1, h)), px_(size_t(w_) * size_t(h_) * 4, 0.0f) {}

void Canvas::Clear(RGBA c) {
  float pm[4] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
  // Any colour with zero alpha ends up here, since premultiplying wipes out its channels.
  if (pm[0] == 0 && pm[1] == 0 && pm[2] == 0 && pm[3] == 0) {
    std::memset(px_.data(), 0, px_.size() * sizeof(float));
    return;
  }
  for (size_t i = 0; i < px_.size(); i += 4) std::memcpy(&px_[i], pm, sizeof pm);
}

// The box can be tight around the shape because FillLoop widens it by the feather itself.
void Canvas::Circle(Vec2 c, float r, const Paint& p, Blend m, float feather) {
  FillSdf(c.x - r, c.y - r, c.x + r, c.y + r, [&](float x, float y) { return SdCircle(x, y, c, r); }, p, m, feather);
}

void Canvas::Ellipse(Vec2 c, float rx, float ry, const Paint& p, Blend m, float feather) {
  FillSdf(c.x - rx, c.y - ry, c.x + rx, c.y + ry,
          [&](float x, float y) {
            float dx = (x - c.x) / rx, dy = (y - c.y) / ry;
            float len = std::sqrt(dx * dx + dy * dy);
            // First-order distance: the field divided by its gradient's length.
            float gx = dx / rx, gy = dy / ry;
            // The floors on the divisors cover the centre, where len and the gradient are both 0;
            // the result there is a large negative distance, which counts as inside. Both radii
            // must be non-zero. The field is only an estimate of the distance, hence the skip of
            // 0.6 below, which makes rows jump less far than it suggests.
            float g = std::sqrt(gx * gx + gy * gy) / std::max(len, 1e-4f);
            return (len - 1.0f) / std::max(g, 1e-4f);
          },
          p, m, feather, 0.6f);
}

// Taking the absolute distance to the circle and subtracting half the width leaves a band: r = 10
// with width 4 paints from 8 to 12.
void Canvas::Ring(Vec2 c, float r, float width, const Paint& p, Blend m, float feather) {
  float o = r + width * 0.5f;
  FillSdf(c.x - o, c.y - o, c.x + o, c.y + o,
          [&](float x, float y) { return std::fabs(SdCircle(x, y, c, r)) - width * 0.5f; }, p, m, feather);
}

void Canvas::EllipseRing(Vec2 c, float rx, float ry, float width, float angle, const Paint& p, Blend m,
                         float feather) {
  float cs = std::cos(angle), sn = std::sin(angle);
  // Uses the larger radius on both axes so the same box serves every rotation.
  float o = std::max(rx, ry) + width;
  FillSdf(c.x - o, c.y - o, c.x + o, c.y + o,
          [&](float x, float y) {
            // Turns the pixel back by the angle, into the ellipse's own axes, so the rest can
            // treat the ellipse as upright.
            float lx = (x - c.x) * cs + (y - c.y) * sn, ly = -(x - c.x) * sn + (y - c.y) * cs;
            float dx = lx / rx, dy = ly / ry;
            // Scale by the local stretch so the stroke keeps its width around the ellipse.
            float len = std::sqrt(dx * dx + dy * dy);
            float gx = dx / rx, gy = dy / ry;
            float g = std::sqrt(gx * gx + gy * gy) / std::max(len, 1e-4f);
            float d = (len - 1.0f) / std::max(g, 1e-4f);
            return std::fabs(d) - width * 0.5f;
          },
          p, m, feather, 0.6f);
}

// SdRoundRect works from a centre and half sizes, and limits the radius to half the shorter side,
// so an oversized radius gives a pill or a circle.
void Canvas::RoundRect(float x, float y, float w, float h, float radius, const Paint& p, Blend m, float feather) {
  float cx = x + w * 0.5f, cy = y + h * 0.5f;
  FillSdf(x, y, x + w, y + h, [&](float px, float py) { return SdRoundRect(px, py, cx, cy, w * 0.5f, h * 0.5f, radius); },
          p, m, feather);
}

void Canvas::RoundRectStroke(float x, float y, float w, float h, float radius, float width, const Paint& p, Blend m,
                             float feather) {
  float cx = x + w * 0.5f, cy = y + h * 0.5f, hw = width * 0.5f;
  // Half of the stroke lies outside the rectangle, so the box grows by that much on each side.
  FillSdf(x - hw, y - hw, x + w + hw, y + h + hw,
          [&](float px, float py) {
            return std::fabs(SdRoundRect(px, py, cx, cy, w * 0.5f, h * 0.5f, radius)) - hw;
          },
          p, m, feather);
}

// Ends are round, because the distance to a segment is measured to its nearest end beyond either
// tip. Equal end points give a dot of diameter width.
void Canvas::Line(Vec2 a, Vec2 b, float width, const Paint& p, Blend m, float feather) {
  float hw = width * 0.5f;
  FillSdf(std::min(a.x, b.x) - hw, std::min(a.y, b.y) - hw, std::max(a.x, b.x) + hw, std::max(a.y, b.y) + hw,
          [&](float x, float y) { return SdSegment(x, y, a, b) - hw; }, p, m, feather);
}

void Canvas::Polyline(const std::vector<Vec2>& pts, float width, const Paint& p, bool closed, Blend m, float feather) {
  if (pts.size() < 2) return;
  float hw = width * 0.5f;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& q : pts) x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  // A closed line has one more segment, from the last point back to the first, which the modulo
  // below supplies: four points give four segments instead of three.
  size_t segs = closed ? pts.size() : pts.size() - 1;
  // One field for the whole line, so joints do not double up when translucent.
  FillSdf(x0 - hw, y0 - hw, x1 + hw, y1 + hw,
          [&](float x, float y) {
            float d = 1e9f;
            for (size_t i = 0; i < segs; ++i) d = std::min(d, SdSegment(x, y, pts[i], pts[(i + 1) % pts.size()]));
            return d - hw;
          },
          p, m, feather);
}

// Works in two passes: the edges write unsigned distances into a buffer, then each row finds its
// sign by counting crossings. The outline closes itself, point order does not matter, and areas
// enclosed twice become holes.
void Canvas::Polygon(const std::vector<Vec2>& pts, const Paint& p, Blend m, float feather) {
  size_t n = pts.size();
  if (n < 3) return;
  float bx0 = 1e9f, by0 = 1e9f, bx1 = -1e9f, by1 = -1e9f;
  for (auto& q : pts) bx0 = std::min(bx0, q.x), by0 = std::min(by0, q.y), bx1 = std::max(bx1, q.x), by1 = std::max(by1, q.y);
  // Coverage stops changing half a feather from the edge, so distances beyond reach need no exact
  // value. With feather 1 the buffer starts at 2, which already means fully covered inside and
  // empty outside.
  float reach = feather + 1.0f;
  int x0 = std::max(0, int(std::floor(bx0 - reach))), y0 = std::max(0, int(std::floor(by0 - reach)));
  int x1 = std::min(w_, int(std::ceil(bx1 + reach))), y1 = std::min(h_, int(std::ceil(by1 + reach)));
  if (x0 >= x1 || y0 >= y1) return;
  int bw = x1 - x0, bh = y1 - y0;
  // Unsigned distance near the edges only: each edge visits the pixels
  // within reach of it. Inside or outside comes from crossings per row.
  std::vector<float> dist(size_t(bw) * size_t(bh), reach);
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    Vec2 a = pts[j], b = pts[i];
    int i0 = std::max(x0, int(std::floor(std::min(a.x, b.x) - reach))), i1 = std::min(x1 - 1, int(std::ceil(std::max(a.x, b.x) + reach)));
    int j0 = std::max(y0, int(std::floor(std::min(a.y, b.y) - reach))), j1 = std::min(y1 - 1, int(std::ceil(std::max(a.y, b.y) + reach)));
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    for (int y = j0; y <= j1; ++y) {
      float fy = float(y) + 0.5f;
      int lo = i0, hi = i1;
      // Nearly level edges keep the full column range, which also avoids dividing by a dy close to
      // 0.
      if (len > 0 && std::fabs(dy) > 1e-4f) {
        // Only the columns where the edge passes this row (plus reach) can be near it.
        float slope = dx / dy;
        // Finds the stretch of the edge that can be within reach of this row, clamped to the
        // edge's ends. For an edge from (0, 0) to (30, 40) with reach 2, the margin is 2 * 50 / 40
        // = 2.5, so row 20.5 looks at y 18 to 23, x 13.5 to 17.25, and then widens that by reach.
        float xa = a.x + (std::clamp(fy - reach * len / std::fabs(dy), std::min(a.y, b.y), std::max(a.y, b.y)) - a.y) * slope;
        float xb = a.x + (std::clamp(fy + reach * len / std::fabs(dy), std::min(a.y, b.y), std::max(a.y, b.y)) - a.y) * slope;
        lo = std::max(i0, int(std::floor(std::min(xa, xb) - reach)));
        hi = std::min(i1, int(std::ceil(std::max(xa, xb) + reach)));
      }
      float* row = &dist[size_t(y - y0) * size_t(bw)];
      for (int x = lo; x <= hi; ++x) row[x - x0] = std::min(row[x - x0], SdSegment(float(x) + 0.5f, fy, a, b));
    }
  }
  float inv = 1.0f / std::max(feather, 1e-3f);
  std::vector<float> xs;
  for (int y = y0; y < y1; ++y) {
    float fy = float(y) + 0.5f;
    xs.clear();
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      Vec2 a = pts[j], b = pts[i];
      // Using <= on both ends puts a vertex lying exactly on the row centre on the same side for
      // both its edges, so the crossing count stays even. Level edges never pass the test, so the
      // division cannot be by 0.
      if ((a.y <= fy) != (b.y <= fy)) xs.push_back(a.x + (fy - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    std::sort(xs.begin(), xs.end());
    const float* row = &dist[size_t(y - y0) * size_t(bw)];
    size_t k = 0;
    // Crossings left of the canvas are consumed at the first pixel, so a polygon that starts off
    // the left side still begins with the right state.
    bool inside = false;
    for (int x = x0; x < x1; ++x) {
      float fx = float(x) + 0.5f;
      while (k < xs.size() && xs[k] <= fx) inside = !inside, ++k;
      float d = row[x - x0];
      float sd = inside ? -d : d;
      float cov = std::clamp(0.5f - sd * inv, 0.0f, 1.0f);
      if (cov > 0) Put(x, y, p.At(fx, fy), cov * p.alpha, m);
    }
  }
}

void Canvas::Glow(Vec2 c, float radius, RGBA colour, float intensity, Blend m) {
  if (radius <= 0) return;
  // At 1.5 times the radius u is d^2 / (2.25 r^2), and 9 / 2.25 gives the 4 of the exponential. At
  // half the radius the weight is 0.346 against 0.368 for the true curve.
  float reach = radius * 1.5f;
  int x0 = std::max(0, int(c.x - reach)), x1 = std::min(w_, int(c.x + reach) + 1);
  int y0 = std::max(0, int(c.y - reach)), y1 = std::min(h_, int(c.y + reach) + 1);
  // (1 - u)^9 with u = d^2 / reach^2 follows exp(-4 d^2 / r^2) closely and
  // reaches exactly 0 at the edge of the box, with no exp per pixel.
  float invReach2 = 1.0f / (reach * reach);
  for (int y = y0; y < y1; ++y) {
    float dy = float(y) + 0.5f - c.y;
    float half2 = reach * reach - dy * dy;
    if (half2 <= 0) continue;
    // Only the span of this row inside the circle.
    float half = std::sqrt(half2);
    int xa = std::max(x0, int(c.x - half)), xb = std::min(x1, int(c.x + half) + 1);
    for (int x = xa; x < xb; ++x) {
      float dx = float(x) + 0.5f - c.x;
      float u = (dx * dx + dy * dy) * invReach2;
      if (u >= 1.0f) continue;
      float a = 1.0f - u, a2 = a * a, a4 = a2 * a2;
      float w = a4 * a4 * a * intensity;
      // An intensity above 1 does not brighten the centre further, it widens the part that is at
      // full weight.
      if (w > 1e-4f) Put(x, y, colour, std::min(w, 1.0f), m);
    }
  }
}

// Size must be above 0, since the rays taper by dividing by it.
void Canvas::Sparkle(Vec2 c, float size, RGBA colour, float intensity, float angle) {
  Glow(c, size * 0.35f, colour, intensity);
  float cs = std::cos(angle), sn = std::sin(angle);
  int reach = int(size) + 2;
  int x0 = std::max(0, int(c.x) - reach), x1 = std::min(w_, int(c.x) + reach + 1);
  int y0 = std::max(0, int(c.y) - reach), y1 = std::min(h_, int(c.y) + reach + 1);
  // The floor keeps small twinkles from having rays too thin to hit pixel centres: size 8 would
  // give 0.4 and gets 0.6, size 20 gets 1.
  float thin = std::max(0.6f, size * 0.05f);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float dx = float(x) + 0.5f - c.x, dy = float(y) + 0.5f - c.y;
      float u = std::fabs(dx * cs + dy * sn), v = std::fabs(-dx * sn + dy * cs);
      // Two crossed tapering rays.
      float a = std::max(0.0f, 1.0f - u / size) * std::exp(-(v * v) / (thin * thin));
      float b = std::max(0.0f, 1.0f - v / size) * std::exp(-(u * u) / (thin * thin));
      // Squaring sharpens the tips of the rays. At the centre both rays are 1, and their sum is
      // capped when painted.
      float w = (a * a + b * b) * intensity;
      if (w > 1e-3f) Put(x, y, colour, std::min(w, 1.0f), Blend::Add);
    }
}

void Canvas::Starfield(uint64_t seed, int count, float maxSize, RGBA tint, float brightness) {
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    // Each star takes its random draws in a fixed order, x before y, so a seed gives the same sky
    // each time. Adding or removing a draw changes all the stars after it.
    Vec2 p{rng.Range(0, float(w_)), rng.Range(0, float(h_))};
    float k = rng.Float();
    k = k * k * k;  // mostly faint, a few bright
    float size = 0.5f + k * maxSize;
    // Star colours from cool blue to warm white.
    float t = rng.Float();
    RGBA col = t < 0.3f ? RGBA{0.7f, 0.8f, 1.0f} : (t < 0.85f ? RGBA{1, 1, 1} : RGBA{1.0f, 0.88f, 0.7f});
    col = {col.r * tint.r, col.g * tint.g, col.b * tint.b, 1};
    float b = (0.35f + 0.65f * rng.Float()) * brightness;
    // Stars this small share one glow radius, wide enough to reach a pixel centre wherever they
    // fall; they differ only in colour and brightness.
    if (size < 1.2f) {
      Glow(p, 1.1f, col, b);
    } else {
      Glow(p, size, col, b * 0.9f);
      Glow(p, size * 3.0f, col, b * 0.12f);
      // As k is a cube, passing 0.55 takes a draw above about 0.82, so fewer than one star in five
      // can get rays.
      if (k > 0.55f) Sparkle(p, size * 4.0f, col, b * 0.6f, 0.0f);
    }
  }
}

void Canvas::Sample(float x, float y, float out[4]) const {
  // Pixel centres sit at half positions: x = 2.5 returns column 2 unchanged and x = 3 mixes
  // columns 2 and 3 equally. Positions outside the canvas repeat its border.
  x = std::clamp(x - 0.5f, 0.0f, float(w_ - 1));
  y = std::clamp(y - 0.5f, 0.0f, float(h_ - 1));
  int x0 = int(x), y0 = int(y);
  int x1 = std::min(x0 + 1, w_ - 1), y1 = std::min(y0 + 1, h_ - 1);
  float tx = x - float(x0), ty = y - float(y0);
  const float* a = Pixel(x0, y0);
  const float* b = Pixel(x1, y0);
  const float* c = Pixel(x0, y1);
  const float* d = Pixel(x1, y1);
  for (int i = 0; i < 4; ++i) {
    float top = a[i] + (b[i] - a[i]) * tx, bot = c[i] + (d[i] - c[i]) * tx;
    out[i] = top + (bot - top) * ty;
  }
}

// Picks one of three routes: a direct copy for equal size and place, bilinear for enlarging,
// averaged samples for shrinking. Each converts to straight colour before Put, which multiplies by
// alpha again.
void Canvas::Draw(const Canvas& src, float x, float y, float w, float h, Blend mode, float opacity) {
  if (w <= 0 || h <= 0) return;
  if (x == 0 && y == 0 && int(w) == w_ && int(h) == h_ && src.width() == w_ && src.height() == h_ && w == float(w_) &&
      h == float(h_)) {
    // Same size, same place: compose pixel for pixel.
    for (int py = 0; py < h_; ++py)
      for (int px = 0; px < w_; ++px) {
        const float* s = src.Pixel(px, py);
        // Skipping nearly empty pixels also keeps the division below away from 0.
        if (s[3] <= 1e-5f) continue;
        float inv = 1.0f / s[3];
        Put(px, py, RGBA{s[0] * inv, s[1] * inv, s[2] * inv, s[3]}, opacity, mode);
      }
    return;
  }
  int x0 = std::max(0, int(std::floor(x))), x1 = std::min(w_, int(std::ceil(x + w)));
  int y0 = std::max(0, int(std::floor(y))), y1 = std::min(h_, int(std::ceil(y + h)));
  // Source pixels per target pixel: up to 1 on both axes means enlarging.
  float sx = float(src.width()) / w, sy = float(src.height()) / h;
  if (sx <= 1.0f && sy <= 1.0f) {
    // Enlarging: plain bilinear, with the column weights worked out once.
    int sw = src.width(), sh = src.height();
    std::vector<int> cx0(size_t(x1 - x0)), cx1(size_t(x1 - x0));
    std::vector<float> ctx(size_t(x1 - x0));
    for (int px = x0; px < x1; ++px) {
      // Same half-pixel shift as in Sample. A source 4 wide drawn 8 wide has sx = 0.5, so column 3
      // gives 3.5 * 0.5 - 0.5 = 1.25: columns 1 and 2, with weight 0.25 on the second.
      float u = std::clamp((float(px) + 0.5f - x) * sx - 0.5f, 0.0f, float(sw - 1));
      int i = int(u);
      cx0[size_t(px - x0)] = i, cx1[size_t(px - x0)] = std::min(i + 1, sw - 1), ctx[size_t(px - x0)] = u - float(i);
    }
    for (int py = y0; py < y1; ++py) {
      float v = std::clamp((float(py) + 0.5f - y) * sy - 0.5f, 0.0f, float(sh - 1));
      int j0 = int(v), j1 = std::min(j0 + 1, sh - 1);
      float ty = v - float(j0);
      const float* r0 = src.Pixel(0, j0);
      const float* r1 = src.Pixel(0, j1);
      for (int px = x0; px < x1; ++px) {
        size_t k = size_t(px - x0);
        const float* a = r0 + size_t(cx0[k]) * 4;
        const float* b = r0 + size_t(cx1[k]) * 4;
        const float* cc = r1 + size_t(cx0[k]) * 4;
        const float* d = r1 + size_t(cx1[k]) * 4;
        float tx = ctx[k];
        float o[4];
        for (int i = 0; i < 4; ++i) {
          float top = a[i] + (b[i] - a[i]) * tx, bot = cc[i] + (d[i] - cc[i]) * tx;
          o[i] = top + (bot - top) * ty;
        }
        if (o[3] <= 1e-5f) continue;
        float inv = 1.0f / o[3];
        Put(px, py, RGBA{o[0] * inv, o[1] * inv, o[2] * inv, o[3]}, opacity, mode);
      }
    }
    return;
  }
  // Shrinking by more than 2 averages a small footprint so it does not alias.
  int taps = int(std::clamp(std::ceil(std::max(sx, sy) / 2.0f), 1.0f, 4.0f));
  // A scale of 6 gives 3 taps per axis, so 9 samples per pixel; from 8 upwards the count stays at
  // 4 per axis.
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) {
      float acc[4] = {0, 0, 0, 0};
      for (int j = 0; j < taps; ++j)
        for (int i = 0; i < taps; ++i) {
          // Taps sit at the middles of equal parts of the target pixel, at 1/6, 1/2 and 5/6 for
          // three.
          float u = (float(px) + (float(i) + 0.5f) / float(taps) - x) * sx;
          float v = (float(py) + (float(j) + 0.5f) / float(taps) - y) * sy;
          float s[4];
          src.Sample(u, v, s);
          for (int c = 0; c < 4; ++c) acc[c] += s[c];
        }
      float n = 1.0f / float(taps * taps);
      float a = acc[3] * n;
      if (a <= 1e-5f) continue;
      // Averaging happens on premultiplied values, so transparent samples add no colour of their
      // own; dividing by the mean alpha then gives straight colour.
      RGBA c{acc[0] * n / a, acc[1] * n / a, acc[2] * n / a, a};
      Put(px, py, c, opacity, mode);
    }
}

eng::Image Canvas::ToImage() const {
  eng::Image img;
  img.width = w_, img.height = h_;
  size_t n = size_t(w_) * size_t(h_);
  img.pixels.resize(n);
  // Rounds to the nearest step and caps only the top. Callers must remove negatives first, because
  // converting a negative float to unsigned is undefined.
  auto q = [](float v) { return uint32_t(std::min(v, 1.0f) * 255.0f + 0.5f); };
  for (size_t i = 0; i < n; ++i) {
    const float* p = &px_[i * 4];
    float a = p[3];
    // Alpha that would round to 0 gives an all-zero pixel, which also avoids dividing by a tiny
    // alpha.
    if (a <= 0.5f / 255.0f) {
      img.pixels[i] = 0;
      continue;
    }
    if (a >= 1.0f) {
      img.pixels[i] = (q(std::max(p[0], 0.0f)) << 24) | (q(std::max(p[1], 0.0f)) << 16) | (q(std::max(p[2], 0.0f)) << 8) | 255u;
      continue;
    }
    float inv = 1.0f / a;
    // Red goes in the top byte and alpha in the lowest. Added light can exceed its alpha: 0.6 over
    // an alpha of 0.5 gives 1.2, which q caps to 255.
    img.pixels[i] = (q(std::max(p[0] * inv, 0.0f)) << 24) | (q(std::max(p[1] * inv, 0.0f)) << 16) |
                    (q(std::max(p[2] * inv, 0.0f)) << 8) | q(a);
  }
  return img;
}

// The sprite gets its own converted image, so the canvas can be painted on or reused afterwards
// without changing it.
eng::SpritePtr MakeSprite(const std::string& name, const Canvas& c, Vec2 pivot) {
  auto s = std::make_shared<eng::Sprite>();
  s->name = name;
  s->image = c.ToImagePtr();
  s->pivot = pivot;
  return s;
}

eng::SpritePtr MakeSlicedSprite(const std::string& name, const Canvas& c, float left, float bottom, float right,
                                float top) {
  auto s = std::make_shared<eng::Sprite>();
  s->name = name;
  s->image = c.ToImagePtr();
  // The border order is left, bottom, right, top, as in the parameters. The pivot keeps the
  // default of Sprite.
  s->border[0] = left, s->border[1] = bottom, s->border[2] = right, s->border[3] = top;
  return s;
}

}  // namespace ember::procgen
