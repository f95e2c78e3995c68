#include "engine/backend/sdl/soft_raster.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

namespace {

// dst = src + dst * (1 - src alpha), premultiplied, two channels per multiply.
inline uint32_t Over(uint32_t s, uint32_t d) {
  const uint32_t sa = s >> 24;
  if (sa == 255) return s;
  if (sa == 0) return d;
  const uint32_t inv = 255 - sa;
  uint32_t rb = (d & 0x00FF00FFu) * inv;
  rb = ((rb + 0x00800080u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((d >> 8) & 0x00FF00FFu) * inv;
  ag = (ag + 0x00800080u + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return s + (rb | ag);
}

// Every channel times m / 256 (m up to 256): a fade without a tint.
inline uint32_t ScaleAll(uint32_t s, uint32_t m) {
  uint32_t rb = (((s & 0x00FF00FFu) * m) >> 8) & 0x00FF00FFu;
  uint32_t ag = (((s >> 8) & 0x00FF00FFu) * m) & 0xFF00FF00u;
  return rb | ag;
}

struct Tint {
  uint32_t r, g, b, a;
};
inline uint32_t ScaleEach(uint32_t s, const Tint& t) {
  uint32_t a = ((s >> 24) * t.a) >> 8;
  uint32_t r = (((s >> 16) & 0xFF) * t.r) >> 8;
  uint32_t g = (((s >> 8) & 0xFF) * t.g) >> 8;
  uint32_t b = ((s & 0xFF) * t.b) >> 8;
  return a << 24 | r << 16 | g << 8 | b;
}

enum class Mode { Plain, Fade, Tint };

template <Mode M>
void TexturedSpan(uint32_t* dst, int n, const Pixmap& tex, int64_t u, int64_t v, int64_t du, int64_t dv,
                  const Tint& t) {
  const int64_t maxU = int64_t(tex.w - 1) << 16, maxV = int64_t(tex.h - 1) << 16;
  const uint32_t* src = tex.px.data();
  const int stride = tex.w;
  for (int i = 0; i < n; ++i, u += du, v += dv) {
    const int64_t cu = u < 0 ? 0 : u > maxU ? maxU : u;
    const int64_t cv = v < 0 ? 0 : v > maxV ? maxV : v;
    uint32_t s = src[size_t(cv >> 16) * size_t(stride) + size_t(cu >> 16)];
    if constexpr (M == Mode::Fade) s = ScaleAll(s, t.a);
    if constexpr (M == Mode::Tint) s = ScaleEach(s, t);
    dst[i] = Over(s, dst[i]);
  }
}

// A span that stays on one texture row (the picture is not turned): no
// per-pixel row lookup, and clamping only where the span runs off the edge.
template <Mode M>
void RowSpan(uint32_t* dst, int n, const uint32_t* row, int texW, int64_t u, int64_t du, const Tint& t) {
  const int64_t maxU = int64_t(texW - 1) << 16;
  const int64_t last = u + du * (n - 1);
  const bool inside = u >= 0 && u <= maxU && last >= 0 && last <= maxU;
  for (int i = 0; i < n; ++i, u += du) {
    int64_t cu = u;
    if (!inside) cu = u < 0 ? 0 : u > maxU ? maxU : u;
    uint32_t s = row[cu >> 16];
    if constexpr (M == Mode::Fade) s = ScaleAll(s, t.a);
    if constexpr (M == Mode::Tint) s = ScaleEach(s, t);
    const uint32_t a = s >> 24;
    if (a == 255)
      dst[i] = s;
    else if (a != 0)
      dst[i] = Over(s, dst[i]);
  }
}

}  // namespace

Pixmap Premultiply(const Image& img) {
  Pixmap p;
  p.w = img.width;
  p.h = img.height;
  p.px.resize(img.pixels.size());
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    const uint32_t q = img.pixels[i], a = q & 0xFF;
    const uint32_t r = ((q >> 24) * a + 127) / 255, g = (((q >> 16) & 0xFF) * a + 127) / 255,
                   b = (((q >> 8) & 0xFF) * a + 127) / 255;
    p.px[i] = a << 24 | r << 16 | g << 8 | b;
  }
  return p;
}

void SoftRaster::SetTarget(uint32_t* pixels, int width, int height, int pitch) {
  px_ = pixels;
  w_ = width;
  h_ = height;
  pitch_ = pitch;
  SetViewport(0, 0, width, height);
}

void SoftRaster::SetViewport(int x, int y, int w, int h) {
  ox_ = x;
  oy_ = y;
  clipX0_ = std::clamp(x, 0, w_);
  clipY0_ = std::clamp(y, 0, h_);
  clipX1_ = std::clamp(x + w, 0, w_);
  clipY1_ = std::clamp(y + h, 0, h_);
}

void SoftRaster::Clear(uint32_t argb) {
  for (int y = 0; y < h_; ++y) std::fill(px_ + size_t(y) * size_t(pitch_), px_ + size_t(y) * size_t(pitch_) + w_, argb);
}

void SoftRaster::FillViewport(uint32_t argb) {
  for (int y = clipY0_; y < clipY1_; ++y)
    std::fill(px_ + size_t(y) * size_t(pitch_) + clipX0_, px_ + size_t(y) * size_t(pitch_) + clipX1_, argb);
}

void SoftRaster::Draw(const Pixmap* tex, uint32_t rgba, const RasterVertex* v, const int* idx, int count) {
  if (!px_) return;
  const uint32_t r = rgba >> 24, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF, a = rgba & 0xFF;
  if (a == 0) return;
  // Multipliers out of 256, premultiplied by the tint's alpha.
  auto m = [](uint32_t c) { return c + (c >> 7); };  // 0..255 -> 0..256
  ma_ = m(a);
  mr_ = (m(r) * ma_) >> 8;
  mg_ = (m(g) * ma_) >> 8;
  mb_ = (m(b) * ma_) >> 8;
  plain_ = r == 255 && g == 255 && b == 255 && a == 255;
  if (tex && (tex->w <= 0 || tex->h <= 0 || tex->px.empty())) return;
  for (int i = 0; i + 2 < count; i += 3) Triangle(tex, v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
}

void SoftRaster::Triangle(const Pixmap* tex, const RasterVertex& A, const RasterVertex& B, const RasterVertex& C) {
  struct P {
    float x, y, u, v;
  };
  const float tw = tex ? float(tex->w) : 1, th = tex ? float(tex->h) : 1;
  P p[3] = {{A.x + ox_, A.y + oy_, A.u * tw, A.v * th},
            {B.x + ox_, B.y + oy_, B.u * tw, B.v * th},
            {C.x + ox_, C.y + oy_, C.u * tw, C.v * th}};
  if (!(std::isfinite(p[0].x) && std::isfinite(p[1].x) && std::isfinite(p[2].x) && std::isfinite(p[0].y) &&
        std::isfinite(p[1].y) && std::isfinite(p[2].y)))
    return;
  std::sort(p, p + 3, [](const P& a, const P& b) { return a.y < b.y; });
  const float den = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
  if (std::fabs(den) < 1e-6f) return;
  // Texel coordinates are a plane over the triangle.
  const float dudx = ((p[1].u - p[0].u) * (p[2].y - p[0].y) - (p[2].u - p[0].u) * (p[1].y - p[0].y)) / den;
  const float dudy = ((p[2].u - p[0].u) * (p[1].x - p[0].x) - (p[1].u - p[0].u) * (p[2].x - p[0].x)) / den;
  const float dvdx = ((p[1].v - p[0].v) * (p[2].y - p[0].y) - (p[2].v - p[0].v) * (p[1].y - p[0].y)) / den;
  const float dvdy = ((p[2].v - p[0].v) * (p[1].x - p[0].x) - (p[1].v - p[0].v) * (p[2].x - p[0].x)) / den;

  const int y0 = std::max(clipY0_, int(std::ceil(p[0].y - 0.5f)));
  const int y1 = std::min(clipY1_, int(std::ceil(p[2].y - 0.5f)));
  auto edgeX = [](const P& a, const P& b, float y) { return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y); };

  const Tint tint{mr_, mg_, mb_, ma_};
  const bool fade = mr_ == ma_ && mg_ == ma_ && mb_ == ma_;
  // Untextured: one premultiplied colour.
  const uint32_t solid = (ma_ >= 256 ? 255u : ma_) << 24 | (std::min(mr_, 255u) << 16) | (std::min(mg_, 255u) << 8) |
                         std::min(mb_, 255u);
  for (int y = y0; y < y1; ++y) {
    const float cy = float(y) + 0.5f;
    float xa = edgeX(p[0], p[2], cy);
    float xb = cy < p[1].y ? edgeX(p[0], p[1], cy) : edgeX(p[1], p[2], cy);
    if (xa > xb) std::swap(xa, xb);
    int xs = std::max(clipX0_, int(std::ceil(xa - 0.5f)));
    int xe = std::min(clipX1_, int(std::ceil(xb - 0.5f)));
    if (xs >= xe) continue;
    uint32_t* row = px_ + size_t(y) * size_t(pitch_) + size_t(xs);
    const int n = xe - xs;
    if (!tex) {
      if ((solid >> 24) == 255) {
        std::fill(row, row + n, solid);
      } else {
        for (int i = 0; i < n; ++i) row[i] = Over(solid, row[i]);
      }
      continue;
    }
    const float cx = float(xs) + 0.5f;
    const double u = double(p[0].u) + double(dudx) * (cx - p[0].x) + double(dudy) * (cy - p[0].y);
    const double v = double(p[0].v) + double(dvdx) * (cx - p[0].x) + double(dvdy) * (cy - p[0].y);
    const int64_t fu = int64_t(std::floor(u * 65536.0)), fv = int64_t(std::floor(v * 65536.0));
    const int64_t du = int64_t(double(dudx) * 65536.0), dv = int64_t(double(dvdx) * 65536.0);
    if (dv == 0) {
      const int64_t cv = fv < 0 ? 0 : std::min<int64_t>(fv >> 16, tex->h - 1);
      const uint32_t* texRow = tex->px.data() + size_t(cv) * size_t(tex->w);
      if (plain_)
        RowSpan<Mode::Plain>(row, n, texRow, tex->w, fu, du, tint);
      else if (fade)
        RowSpan<Mode::Fade>(row, n, texRow, tex->w, fu, du, tint);
      else
        RowSpan<Mode::Tint>(row, n, texRow, tex->w, fu, du, tint);
    } else if (plain_)
      TexturedSpan<Mode::Plain>(row, n, *tex, fu, fv, du, dv, tint);
    else if (fade)
      TexturedSpan<Mode::Fade>(row, n, *tex, fu, fv, du, dv, tint);
    else
      TexturedSpan<Mode::Tint>(row, n, *tex, fu, fv, du, dv, tint);
  }
}

}  // namespace eng::sdl
