#pragma once
// A small software rasteriser for the generated art. Shapes are signed
// distance fields evaluated over their bounding box, so every edge is
// anti-aliased and cost is proportional to the area a shape covers.
// The canvas holds premultiplied float colour; ToImage() converts to the
// engine's straight-alpha RGBA8.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"

namespace ember::procgen {

using eng::Vec2;

// Straight (not premultiplied) colour, components 0..1.
struct RGBA {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr RGBA() = default;
  constexpr RGBA(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr RGBA WithAlpha(float na) const { return {r, g, b, na}; }
  constexpr RGBA operator*(float s) const { return {r * s, g * s, b * s, a}; }  // scales brightness only
};

constexpr RGBA Hex(uint32_t rgb, float a = 1.0f) {
  return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f, a};
}
inline RGBA Mix(RGBA a, RGBA b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Lighten towards white (t > 0) or darken towards black (t < 0), alpha kept.
RGBA Shade(RGBA c, float t);
// Hue in turns (0..1), saturation and value 0..1.
RGBA Hsv(float h, float s, float v, float a = 1.0f);

inline float Smoothstep(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Deterministic generator local to the art and sound code; the game's
// shared generator is never touched, so generating content cannot change
// what a seeded map or shuffle draws.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) { Next(); }
  uint32_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 16);
  }
  float Float() { return float(Next() >> 8) / 16777216.0f; }  // [0, 1)
  float Range(float a, float b) { return a + (b - a) * Float(); }
  int Int(int a, int bExclusive) { return bExclusive <= a ? a : a + int(Next() % uint32_t(bExclusive - a)); }
  bool Chance(float p) { return Float() < p; }

 private:
  uint64_t s_;
};

// Value noise in [0, 1] and its fractal sum, both smooth and deterministic.
float Noise2(float x, float y, uint32_t seed);
float Fbm(float x, float y, int octaves, uint32_t seed, float lacunarity = 2.0f, float gain = 0.5f);

enum class Blend {
  Over,      // normal painting
  Add,       // light: glows, sparks
  Atop,      // paint only where something already is, keeping its alpha
  Multiply,  // darken what is there (shading, vignettes), alpha kept
  Erase,     // cut out
};

// A fill: a solid colour or a gradient of up to four stops.
struct Paint {
  enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
  RGBA stops[4];
  float pos[4] = {0, 1, 1, 1};
  int count = 1;
  Vec2 p0, p1;  // linear: from p0 to p1; radial: centre p0, radius p1.x
  float alpha = 1.0f;
  float gx = 0, gy = 0, invR = 0;  // derived: the linear direction over its squared length, 1 / radius

  Paint() = default;
  Paint(RGBA c) { stops[0] = c; }  // NOLINT: a colour is a paint
  static Paint Linear(Vec2 from, Vec2 to, RGBA a, RGBA b);
  static Paint Linear3(Vec2 from, Vec2 to, RGBA a, RGBA b, RGBA c, float mid = 0.5f);
  static Paint Radial(Vec2 centre, float radius, RGBA inner, RGBA outer);
  Paint& Alpha(float a) { alpha = a; return *this; }

  RGBA At(float x, float y) const {
    if (kind == Kind::Solid || count == 1) return stops[0];
    float t;
    if (kind == Kind::Linear) {
      t = (x - p0.x) * gx + (y - p0.y) * gy;
    } else {
      float dx = x - p0.x, dy = y - p0.y;
      t = std::sqrt(dx * dx + dy * dy) * invR;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    if (count == 2) return Mix(stops[0], stops[1], t);
    for (int i = 1; i < count; ++i) {
      if (t <= pos[i]) {
        float span = pos[i] - pos[i - 1];
        return Mix(stops[i - 1], stops[i], span > 0 ? (t - pos[i - 1]) / span : 1.0f);
      }
    }
    return stops[count - 1];
  }
};

class Canvas {
 public:
  Canvas(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }

  void Clear(RGBA c = {0, 0, 0, 0});
  // Composes straight colour `c` with weight `cov` (coverage times opacity).
  template <Blend M>
  void PutT(float* p, RGBA c, float cov) {
    float sa = c.a * cov;
    if (sa <= 0.0f) return;
    float k = 1.0f - sa;
    if constexpr (M == Blend::Over) {
      p[0] = c.r * sa + p[0] * k;
      p[1] = c.g * sa + p[1] * k;
      p[2] = c.b * sa + p[2] * k;
      p[3] = sa + p[3] * k;
    } else if constexpr (M == Blend::Add) {
      p[0] += c.r * sa;
      p[1] += c.g * sa;
      p[2] += c.b * sa;
      p[3] = std::min(1.0f, p[3] + sa * std::max(c.r, std::max(c.g, c.b)));
    } else if constexpr (M == Blend::Atop) {
      p[0] = c.r * sa * p[3] + p[0] * k;
      p[1] = c.g * sa * p[3] + p[1] * k;
      p[2] = c.b * sa * p[3] + p[2] * k;
    } else if constexpr (M == Blend::Multiply) {
      p[0] *= k + sa * c.r;
      p[1] *= k + sa * c.g;
      p[2] *= k + sa * c.b;
    } else {
      p[0] *= k, p[1] *= k, p[2] *= k, p[3] *= k;
    }
  }
  void Put(int x, int y, RGBA c, float cov, Blend mode) {
    float* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
    switch (mode) {
      case Blend::Over: return PutT<Blend::Over>(p, c, cov);
      case Blend::Add: return PutT<Blend::Add>(p, c, cov);
      case Blend::Atop: return PutT<Blend::Atop>(p, c, cov);
      case Blend::Multiply: return PutT<Blend::Multiply>(p, c, cov);
      case Blend::Erase: return PutT<Blend::Erase>(p, c, cov);
    }
  }

  // Fills every pixel whose centre lies inside the signed distance field
  // `sdf(x, y)` (negative inside, in pixels), anti-aliased over `feather`
  // pixels, within the box [x0, x1) x [y0, y1).
  // `skip` is how far a distance can be trusted: outside the shape the row
  // jumps ahead by `skip` times the distance (0 evaluates every pixel; use
  // it for fields that are not true distances).
  template <class Sdf>
  void FillSdf(float x0, float y0, float x1, float y1, Sdf&& sdf, const Paint& paint, Blend mode = Blend::Over,
               float feather = 1.0f, float skip = 1.0f) {
    switch (mode) {
      case Blend::Over: return FillLoop<Blend::Over>(x0, y0, x1, y1, sdf, paint, feather, skip);
      case Blend::Add: return FillLoop<Blend::Add>(x0, y0, x1, y1, sdf, paint, feather, skip);
      case Blend::Atop: return FillLoop<Blend::Atop>(x0, y0, x1, y1, sdf, paint, feather, skip);
      case Blend::Multiply: return FillLoop<Blend::Multiply>(x0, y0, x1, y1, sdf, paint, feather, skip);
      case Blend::Erase: return FillLoop<Blend::Erase>(x0, y0, x1, y1, sdf, paint, feather, skip);
    }
  }

  // Evaluates `fn(x, y)` -> RGBA (straight) for every pixel of the box and
  // composes it; fn's alpha is the weight.
  template <class Fn>
  void ShadeBox(int x0, int y0, int x1, int y1, Fn&& fn, Blend mode = Blend::Over) {
    x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(w_, x1), y1 = std::min(h_, y1);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        RGBA c = fn(float(x) + 0.5f, float(y) + 0.5f);
        if (c.a > 0.0f) Put(x, y, c, 1.0f, mode);
      }
  }

  // Shapes. Radii and widths are in pixels.
  void Circle(Vec2 c, float r, const Paint& p, Blend m = Blend::Over, float feather = 1.0f);
  void Ellipse(Vec2 c, float rx, float ry, const Paint& p, Blend m = Blend::Over, float feather = 1.0f);
  void Ring(Vec2 c, float r, float width, const Paint& p, Blend m = Blend::Over, float feather = 1.0f);
  // An elliptical ring, optionally rotated (radians).
  void EllipseRing(Vec2 c, float rx, float ry, float width, float angle, const Paint& p, Blend m = Blend::Over,
                   float feather = 1.0f);
  void RoundRect(float x, float y, float w, float h, float radius, const Paint& p, Blend m = Blend::Over,
                 float feather = 1.0f);
  // The outline of a rounded rectangle, `width` wide, centred on its edge.
  void RoundRectStroke(float x, float y, float w, float h, float radius, float width, const Paint& p,
                       Blend m = Blend::Over, float feather = 1.0f);
  void Line(Vec2 a, Vec2 b, float width, const Paint& p, Blend m = Blend::Over, float feather = 1.0f);
  void Polyline(const std::vector<Vec2>& pts, float width, const Paint& p, bool closed = false,
                Blend m = Blend::Over, float feather = 1.0f);
  void Polygon(const std::vector<Vec2>& pts, const Paint& p, Blend m = Blend::Over, float feather = 1.0f);
  // A soft light: weight exp(-(d / radius)^2 * 4), nothing beyond 1.5 radius.
  void Glow(Vec2 c, float radius, RGBA colour, float intensity = 1.0f, Blend m = Blend::Add);
  // A four-pointed twinkle with a round core.
  void Sparkle(Vec2 c, float size, RGBA colour, float intensity = 1.0f, float angle = 0.0f);
  // Scatters stars over the whole canvas: `count` points, a few with glows.
  void Starfield(uint64_t seed, int count, float maxSize, RGBA tint = {1, 1, 1, 1}, float brightness = 1.0f);

  // Draws `src` scaled into the rectangle (bilinear), composed with `mode`.
  void Draw(const Canvas& src, float x, float y, float w, float h, Blend mode = Blend::Over, float opacity = 1.0f);
  // Bilinear sample of the premultiplied colour at a pixel position.
  void Sample(float x, float y, float out[4]) const;
  // Multiplies the alpha by a mask function of position (1 keeps).
  template <class Fn>
  void MaskAlpha(Fn&& fn) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        float k = std::clamp(fn(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f);
        float* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
        p[0] *= k, p[1] *= k, p[2] *= k, p[3] *= k;
      }
  }

  const float* Pixel(int x, int y) const { return &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4]; }
  float* Pixel(int x, int y) { return &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4]; }

  eng::Image ToImage() const;
  std::shared_ptr<const eng::Image> ToImagePtr() const { return std::make_shared<const eng::Image>(ToImage()); }

 private:
  template <Blend M, class Sdf>
  void FillLoop(float x0, float y0, float x1, float y1, Sdf& sdf, const Paint& paint, float feather, float skip) {
    int ix0 = std::max(0, int(std::floor(x0 - feather))), iy0 = std::max(0, int(std::floor(y0 - feather)));
    int ix1 = std::min(w_, int(std::ceil(x1 + feather))), iy1 = std::min(h_, int(std::ceil(y1 + feather)));
    float inv = 1.0f / std::max(feather, 1e-3f);
    bool solid = paint.kind == Paint::Kind::Solid || paint.count == 1;
    RGBA fixed = paint.stops[0];
    float op = paint.alpha;
    for (int y = iy0; y < iy1; ++y) {
      float fy = float(y) + 0.5f;
      float* row = &px_[(size_t(y) * size_t(w_)) * 4];
      for (int x = ix0; x < ix1; ++x) {
        float fx = float(x) + 0.5f;
        float d = sdf(fx, fy);
        float cov = 0.5f - d * inv;
        if (cov <= 0.0f) {
          // Nothing of the shape is nearer than d: jump over the empty span.
          float jump = (d - feather - 1.0f) * skip;
          if (jump >= 1.0f) x += int(jump);
          continue;
        }
        cov = std::min(cov, 1.0f) * op;
        PutT<M>(row + size_t(x) * 4, solid ? fixed : paint.At(fx, fy), cov);
      }
    }
  }

  int w_, h_;
  std::vector<float> px_;
};

// Signed distances (negative inside), usable with Canvas::FillSdf.
inline float SdCircle(float x, float y, Vec2 c, float r) {
  float dx = x - c.x, dy = y - c.y;
  return std::sqrt(dx * dx + dy * dy) - r;
}
inline float SdRoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
  r = std::min(r, std::min(hw, hh));
  float qx = std::fabs(x - cx) - (hw - r), qy = std::fabs(y - cy) - (hh - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
inline float SdSegment(float x, float y, Vec2 a, Vec2 b) {
  float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
  float len2 = bx * bx + by * by;
  float h = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
  float dx = px - bx * h, dy = py - by * h;
  return std::sqrt(dx * dx + dy * dy);
}

// Builds a sprite around a finished picture.
eng::SpritePtr MakeSprite(const std::string& name, const Canvas& c, Vec2 pivot = {0.5f, 0.5f});
eng::SpritePtr MakeSlicedSprite(const std::string& name, const Canvas& c, float left, float bottom, float right,
                                float top);

}  // namespace ember::procgen
