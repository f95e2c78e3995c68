/*
 * Draws textured, tinted and solid triangles, fills and picture copies into a caller's buffer of
 * premultiplied ARGB pixels, using the CPU alone. Calls such as Clear, Composite and Draw only
 * record commands, clipped to the viewport current at that moment; Finish carries them out in
 * order and empties the list. It splits the target into bands of rows that the calling thread and
 * its helpers take from a shared counter, while the command and vertex lists stay unchanged.
 * Textures and source pictures are kept as pointers, so they must stay alive and unmodified until
 * Finish returns.
 */
#include "engine/backend/sdl/soft_raster.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/cores.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace eng::sdl {

namespace {

// dst = src + dst * (1 - src alpha), premultiplied, two channels per multiply.
inline uint32_t Over(uint32_t s, uint32_t d) {
  const uint32_t sa = s >> 24;
  if (sa == 255) return s;
  if (sa == 0) return d;
  const uint32_t inv = 255 - sa;
  // Red and blue sit 16 bits apart, so one multiply handles both without overlap. Adding 128 and
  // the product's own high byte before the shift divides by 255 with rounding: 200 * 127 = 25400,
  // plus 128 and 99 is 25627, and the shift gives 100.
  uint32_t rb = (d & 0x00FF00FFu) * inv;
  rb = ((rb + 0x00800080u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((d >> 8) & 0x00FF00FFu) * inv;
  ag = (ag + 0x00800080u + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  // No channel can carry into the next as long as the source is premultiplied: its channels are at
  // most sa, and the scaled destination's at most 255 - sa.
  return s + (rb | ag);
}

// Every channel times m / 256 (m up to 256): a fade without a tint.
inline uint32_t ScaleAll(uint32_t s, uint32_t m) {
  // The largest product, 255 * 256 = 65280, still fits the 16 bits each channel has. Alpha and
  // green are shifted down first, so their results land in place without a second shift. An m of
  // 256 returns the pixel unchanged.
  uint32_t rb = (((s & 0x00FF00FFu) * m) >> 8) & 0x00FF00FFu;
  uint32_t ag = (((s >> 8) & 0x00FF00FFu) * m) & 0xFF00FF00u;
  return rb | ag;
}

// Multipliers out of 256. The colour ones already contain the alpha, so scaling a premultiplied
// texel by them leaves it premultiplied.
struct Tint {
  uint32_t r, g, b, a;
};
// Slower than ScaleAll because each channel has its own factor; a factor of 256 keeps a channel
// exactly, as 255 * 256 >> 8 is 255.
inline uint32_t ScaleEach(uint32_t s, const Tint& t) {
  uint32_t a = ((s >> 24) * t.a) >> 8;
  uint32_t r = (((s >> 16) & 0xFF) * t.r) >> 8;
  uint32_t g = (((s >> 8) & 0xFF) * t.g) >> 8;
  uint32_t b = ((s & 0xFF) * t.b) >> 8;
  return a << 24 | r << 16 | g << 8 | b;
}

// How a texel is changed before blending: not at all, all channels by the alpha, or each channel
// by its own factor. It is a template argument so the pixel loops carry no test for it.
enum class Mode { Plain, Fade, Tint };

template <Mode M>
inline uint32_t Tinted(uint32_t s, const Tint& t) {
  if constexpr (M == Mode::Fade) s = ScaleAll(s, t.a);
  if constexpr (M == Mode::Tint) s = ScaleEach(s, t);
  return s;
}

// Over, skipping the arithmetic for opaque and clear texels.
inline void Blend(uint32_t& d, uint32_t s) {
  const uint32_t a = s >> 24;
  if (a == 255)
    d = s;
  else if (a != 0)
    d = Over(s, d);
}

// The general case, for pictures that are turned and not enlarged: takes the nearest texel for
// each pixel. Positions are in texels with 16 fraction bits, so 163840 is 2.5 and reads texel 2.
template <Mode M>
void TexturedSpan(uint32_t* dst, int n, const Pixmap& tex, int64_t u, int64_t v, int64_t du, int64_t dv,
                  const Tint& t) {
  const int64_t maxU = int64_t(tex.w - 1) << 16, maxV = int64_t(tex.h - 1) << 16;
  const uint32_t* src = tex.px.data();
  const int stride = tex.w;
  for (int i = 0; i < n; ++i, u += du, v += dv) {
    // Positions beyond the picture repeat its edge texels. The limit is the start of the last
    // texel, so the shifted index never passes w - 1 or h - 1.
    const int64_t cu = u < 0 ? 0 : u > maxU ? maxU : u;
    const int64_t cv = v < 0 ? 0 : v > maxV ? maxV : v;
    uint32_t s = src[size_t(cv >> 16) * size_t(stride) + size_t(cu >> 16)];
    dst[i] = Over(Tinted<M>(s, t), dst[i]);
  }
}

// The weights add up to 256, so a channel's sum stays within 16 bits. For example 100 and 200 with
// f = 64 give (100 * 192 + 200 * 64) / 256 = 125.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t f) {  // f out of 256
  const uint32_t g = 256 - f;
  const uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
  const uint32_t ag = ((((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f)) & 0xFF00FF00u;
  return rb | ag;
}

// Enlarged pictures blend the four nearest texels, so a small background or
// glow drawn big stays smooth instead of blocky.
template <Mode M>
void BilinearSpan(uint32_t* dst, int n, const Pixmap& tex, int64_t u, int64_t v, int64_t du, int64_t dv,
                  const Tint& t) {
  const uint32_t* src = tex.px.data();
  const int w = tex.w, h = tex.h;
  u -= 32768;  // texel centres sit at half texels
  v -= 32768;
  for (int i = 0; i < n; ++i, u += du, v += dv) {
    int x0 = int(u >> 16), y0 = int(v >> 16);
    // Fractions are taken before the indices are clamped. At u = 0.25 texels the shifted position
    // is -0.25, giving x0 = -1, x1 = 0 and fx = 192; clamping makes both indices 0, so the edge
    // colour is held.
    const uint32_t fx = uint32_t(u >> 8) & 0xFF, fy = uint32_t(v >> 8) & 0xFF;
    int x1 = x0 + 1, y1 = y0 + 1;
    x0 = std::clamp(x0, 0, w - 1), x1 = std::clamp(x1, 0, w - 1);
    y0 = std::clamp(y0, 0, h - 1), y1 = std::clamp(y1, 0, h - 1);
    const uint32_t* r0 = src + size_t(y0) * size_t(w);
    const uint32_t* r1 = src + size_t(y1) * size_t(w);
    uint32_t s = Mix(Mix(r0[x0], r0[x1], fx), Mix(r1[x0], r1[x1], fx), fy);
    dst[i] = Over(Tinted<M>(s, t), dst[i]);
  }
}

// The common enlarged case, a picture that is not turned: the two texture
// rows are blended once for the texels the span touches, then each pixel
// mixes two neighbours of that blend.
template <Mode M>
void BilinearRowSpan(uint32_t* dst, int n, const Pixmap& tex, int64_t u, int64_t v, int64_t du, const Tint& t) {
  // One buffer per thread, since several bands may run this at once; it keeps its capacity between
  // spans and so rarely allocates.
  thread_local std::vector<uint32_t> blend;
  const int w = tex.w, h = tex.h;
  u -= 32768;
  v -= 32768;
  const int y0 = std::clamp(int(v >> 16), 0, h - 1), y1 = std::clamp(int(v >> 16) + 1, 0, h - 1);
  const uint32_t fy = uint32_t(v >> 8) & 0xFF;
  // A mirrored picture has a negative du, so the first and last positions are ordered with min and
  // max to find the texel range. The extra 1 on the right is the second neighbour of the last
  // pixel.
  const int64_t uEnd = u + du * (n - 1);
  const int xa = std::clamp(int(std::min(u, uEnd) >> 16), 0, w - 1);
  const int xb = std::clamp(int(std::max(u, uEnd) >> 16) + 1, 0, w - 1);
  blend.resize(size_t(xb - xa + 1));
  const uint32_t* r0 = tex.px.data() + size_t(y0) * size_t(w);
  const uint32_t* r1 = tex.px.data() + size_t(y1) * size_t(w);
  // Equal texels skip the mix, which would return the same value anyway.
  for (int x = xa; x <= xb; ++x) blend[size_t(x - xa)] = r0[x] == r1[x] ? r0[x] : Mix(r0[x], r1[x], fy);
  const uint32_t* b = blend.data();
  for (int i = 0; i < n; ++i, u += du) {
    const int x = int(u >> 16);
    // Clamped to the blended range and then made relative to its start, so the lookup can't leave
    // the buffer even past the picture's edge.
    const int x0 = std::clamp(x, xa, xb) - xa, x1 = std::clamp(x + 1, xa, xb) - xa;
    const uint32_t fx = uint32_t(u >> 8) & 0xFF;
    uint32_t s = Mix(b[x0], b[x1], fx);
    Blend(dst[i], Tinted<M>(s, t));
  }
}

// A span that stays on one texture row (the picture is not turned): no
// per-pixel row lookup, and clamping only where the span runs off the edge.
template <Mode M>
void RowSpan(uint32_t* dst, int n, const uint32_t* row, int texW, int64_t u, int64_t du, const Tint& t) {
  // The position changes linearly, so if the first and last pixels fall within the row, those
  // between do too, and the loop needs no clamping.
  const int64_t maxU = int64_t(texW - 1) << 16;
  const int64_t last = u + du * (n - 1);
  const bool inside = u >= 0 && u <= maxU && last >= 0 && last <= maxU;
  for (int i = 0; i < n; ++i, u += du) {
    int64_t cu = u;
    if (!inside) cu = u < 0 ? 0 : u > maxU ? maxU : u;
    uint32_t s = row[cu >> 16];
    Blend(dst[i], Tinted<M>(s, t));
  }
}

// dst = src * k / 256 over dst, premultiplied: the same arithmetic as Over
// and ScaleAll, so a picture blended in this way matches the one drawn texel
// by texel. Wide registers where the machine has them: eight pixels a step
// with AVX2, four with SSE2.
void OverSpanScalar(uint32_t* dst, const uint32_t* src, int n, uint32_t k) {
  // Also finishes the few pixels left over by the wide versions, which is why all of them must
  // round alike. A k of 256 means no fade.
  for (int i = 0; i < n; ++i) {
    uint32_t s = src[i];
    if (k < 256) s = ScaleAll(s, k);
    Blend(dst[i], s);
  }
}

#if defined(__x86_64__)
// Tells OverSpan that the wide versions exist in this build.
#define EMBER_OVER_SIMD 1
// One vector of 16-bit channels: s scaled by k, then s + d * (255 - sa) / 255.
#define EMBER_OVER_HALF(P, s, d)                                                                          \
  do {                                                                                                    \
    if (k < 256) s = P##_srli_epi16(P##_mullo_epi16(s, mk), 8);                                           \
    auto a_ = P##_shufflehi_epi16(P##_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3)); \
    auto t_ = P##_mullo_epi16(d, P##_sub_epi16(c255, a_));                                                \
    t_ = P##_srli_epi16(P##_add_epi16(P##_add_epi16(t_, c128), P##_srli_epi16(t_, 8)), 8);                \
    s = P##_add_epi16(s, t_);                                                                             \
  } while (0)

// The attribute allows AVX2 instructions in this function whatever the build flags, so it may be
// called only after the processor was checked for them.
__attribute__((target("avx2"))) void OverSpanAvx2(uint32_t* dst, const uint32_t* src, int n, uint32_t k) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i c128 = _mm256_set1_epi16(128), c255 = _mm256_set1_epi16(255), mk = _mm256_set1_epi16(short(k));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    if (_mm256_testz_si256(s, s)) continue;  // clear: nothing to blend
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    // Widens bytes to 16-bit channels to leave room for the products. AVX2 unpacks and packs
    // within each 128-bit half, so the pack below puts the pixels back in their original order.
    __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
    const __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
    EMBER_OVER_HALF(_mm256, slo, dlo);
    EMBER_OVER_HALF(_mm256, shi, dhi);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(slo, shi));
  }
  // Takes what doesn't fill a whole step: for n = 21 two steps cover 16 pixels and 5 are done
  // here.
  OverSpanScalar(dst + i, src + i, n - i, k);
}

// Needs no processor check, as SSE2 is part of every x86-64 machine.
void OverSpanSse2(uint32_t* dst, const uint32_t* src, int n, uint32_t k) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i c128 = _mm_set1_epi16(128), c255 = _mm_set1_epi16(255), mk = _mm_set1_epi16(short(k));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // One mask bit per byte: 0xFFFF means all four pixels are zero and the destination can stay as
    // it is.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xFFFF) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
    EMBER_OVER_HALF(_mm, slo, dlo);
    EMBER_OVER_HALF(_mm, shi, dhi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(slo, shi));
  }
  OverSpanScalar(dst + i, src + i, n - i, k);
}
#undef EMBER_OVER_HALF
#endif

void OverSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t k) {
#ifdef EMBER_OVER_SIMD
  // Asked once, on first use; C++ makes the initialization of a local static thread-safe, which
  // matters because several bands can get here together.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) OverSpanAvx2(dst, src, n, k);
  else OverSpanSse2(dst, src, n, k);
#else
  OverSpanScalar(dst, src, n, k);
#endif
}

}  // namespace

// Converts the image's RGBA pixels to premultiplied ARGB, rounding to nearest. Half-transparent
// red 0xFF000080 gives (255 * 128 + 127) / 255 = 128 and so becomes 0x80800000.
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

SoftRaster::SoftRaster() = default;

// stop_ is set under the mutex so that a helper between testing its condition and going to sleep
// can't miss it. The joins must finish before the members the helpers use are destroyed.
SoftRaster::~SoftRaster() {
  {
    std::lock_guard<std::mutex> lk(poolMutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

// The number includes the thread that calls Finish. Zero or less picks up to four from the cores
// and also lets Finish drop to one thread for cheap frames.
void SoftRaster::SetThreads(int n) {
  autoThreads_ = n <= 0;
  if (n <= 0) n = std::min(4, UsableCores());
  threads_ = n;
}

// The pitch counts pixels, not bytes. The buffer stays the caller's, and the viewport is reset to
// the whole target, so SetViewport has to come afterwards.
void SoftRaster::SetTarget(uint32_t* pixels, int width, int height, int pitch) {
  px_ = pixels;
  w_ = width;
  h_ = height;
  pitch_ = pitch;
  SetViewport(0, 0, width, height);
}

// The origin is kept as given while the clip is limited to the target. With x = -10 and w = 100 on
// a wide target, the origin stays at -10 and columns 0 to 89 can be drawn.
void SoftRaster::SetViewport(int x, int y, int w, int h) {
  ox_ = x;
  oy_ = y;
  clipX0_ = std::clamp(x, 0, w_);
  clipY0_ = std::clamp(y, 0, h_);
  clipX1_ = std::clamp(x + w, 0, w_);
  clipY1_ = std::clamp(y + h, 0, h_);
}

// Covers the whole target, letterbox bars included, whatever the viewport. Like the other drawing
// calls it touches no pixel before Finish.
void SoftRaster::Clear(uint32_t argb) {
  Cmd c;
  c.fill = true;
  c.solid = argb;
  c.x0 = 0, c.y0 = 0, c.x1 = w_, c.y1 = h_;
  cmds_.push_back(c);
}

void SoftRaster::FillViewport(uint32_t argb) {
  Cmd c;
  c.fill = true;
  c.solid = argb;
  c.x0 = clipX0_, c.y0 = clipY0_, c.x1 = clipX1_, c.y1 = clipY1_;
  cmds_.push_back(c);
}

// The source must be packed without gaps at the size of the clipped viewport, the layout
// ReadViewport produces. It replaces pixels without blending.
void SoftRaster::CopyToViewport(const uint32_t* src) {
  if (!px_ || !src || clipX1_ <= clipX0_ || clipY1_ <= clipY0_) return;
  Cmd c;
  c.copy = src;
  c.x0 = clipX0_, c.y0 = clipY0_, c.x1 = clipX1_, c.y1 = clipY1_;
  cmds_.push_back(c);
}

// Blends a w by h picture placed relative to the viewport's origin, with alpha out of 256. An
// alpha of 0 or a picture wholly outside the clip records nothing.
void SoftRaster::Composite(const uint32_t* src, int w, int h, int x, int y, uint32_t alpha) {
  if (!px_ || !src || w <= 0 || h <= 0 || alpha == 0) return;
  Cmd c;
  c.over = src;
  c.ox = ox_ + x, c.oy = oy_ + y, c.ow = w;
  c.ma = std::min(alpha, 256u);
  // Only the target rectangle is clipped; ox and oy keep the unclipped position. RunBand uses the
  // difference to find the source pixel: with ox = -20 and x0 = 0 it starts at source column 20.
  c.x0 = std::max(clipX0_, c.ox), c.x1 = std::min(clipX1_, c.ox + w);
  c.y0 = std::max(clipY0_, c.oy), c.y1 = std::min(clipY1_, c.oy + h);
  if (c.x0 >= c.x1 || c.y0 >= c.y1) return;
  cmds_.push_back(c);
}

// Reads the target as it stands, so commands recorded since the last Finish are not in the result.
void SoftRaster::ReadViewport(std::vector<uint32_t>& out) const {
  const int w = clipX1_ - clipX0_, h = clipY1_ - clipY0_;
  out.resize(size_t(std::max(0, w)) * size_t(std::max(0, h)));
  if (!px_ || w <= 0 || h <= 0) return;
  for (int y = 0; y < h; ++y)
    std::copy_n(px_ + size_t(clipY0_ + y) * size_t(pitch_) + size_t(clipX0_), size_t(w), out.data() + size_t(y) * size_t(w));
}

// Vertices are copied and moved to target coordinates here, so the caller's vertex and index
// arrays are free again on return; the texture is not copied. Indices are read in threes and an
// incomplete last triangle is ignored.
void SoftRaster::Draw(const Pixmap* tex, uint32_t rgba, const RasterVertex* v, const int* idx, int count,
                      bool coverage) {
  if (!px_ || count < 3) return;
  const uint32_t r = rgba >> 24, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF, a = rgba & 0xFF;
  if (a == 0) return;
  if (tex && (tex->w <= 0 || tex->h <= 0 || tex->px.empty())) return;
  Cmd c;
  // With coverage, u carries an opacity instead of a texture position, so any texture is dropped.
  c.tex = coverage ? nullptr : tex;
  c.coverage = coverage;
  // Multipliers out of 256, premultiplied by the tint's alpha.
  auto m = [](uint32_t x) { return x + (x >> 7); };  // 0..255 -> 0..256
  // Stretching 255 to 256 lets a shift by 8 stand in for the division: m(255) = 256 and m(128) =
  // 129. White at alpha 128 gives 129 for all four, which Triangle recognises as a plain fade.
  c.ma = m(a);
  c.mr = (m(r) * c.ma) >> 8;
  c.mg = (m(g) * c.ma) >> 8;
  c.mb = (m(b) * c.ma) >> 8;
  c.plain = r == 255 && g == 255 && b == 255 && a == 255;
  // The same colour packed as one pixel for untextured triangles; 256 has to come back down to 255
  // to fit a byte.
  c.solid = (c.ma >= 256 ? 255u : c.ma) << 24 | std::min(c.mr, 255u) << 16 | std::min(c.mg, 255u) << 8 |
            std::min(c.mb, 255u);
  c.x0 = clipX0_, c.y0 = clipY0_, c.x1 = clipX1_, c.y1 = clipY1_;
  c.first = int(tris_.size());
  float top = 1e30f, bottom = -1e30f;
  for (int i = 0; i + 2 < count; i += 3)
    for (int k = 0; k < 3; ++k) {
      RasterVertex q = v[idx[i + k]];
      q.x += float(ox_);
      q.y += float(oy_);
      top = std::min(top, q.y);
      bottom = std::max(bottom, q.y);
      tris_.push_back(q);
    }
  c.count = int(tris_.size()) - c.first;
  // Rows the draw can touch, so a band skips it without looking at its triangles.
  if (!(top <= bottom)) return;
  // A top or bottom far off the target is limited to 1e9 in size before the cast, as converting a
  // float beyond int's range is undefined. The extra row at the bottom only widens the estimate;
  // Triangle finds the exact rows.
  c.y0 = std::max(c.y0, int(std::floor(std::max(top, -1e9f))));
  c.y1 = std::min(c.y1, int(std::ceil(std::min(bottom, 1e9f))) + 1);
  if (c.y0 >= c.y1) {
    // No row is left to draw, so the vertices just added are taken back; nothing would refer to
    // them.
    tris_.resize(size_t(c.first));
    return;
  }
  cmds_.push_back(c);
}

// Replays the whole command list for rows y0 up to but not including y1. It writes no other row,
// which is what lets bands run at the same time without locks.
void SoftRaster::RunBand(int y0, int y1) {
  for (const Cmd& c : cmds_) {
    const int cy0 = std::max(c.y0, y0), cy1 = std::min(c.y1, y1);
    if (cy0 >= cy1) continue;
    if (c.fill) {
      for (int y = cy0; y < cy1; ++y)
        std::fill(px_ + size_t(y) * size_t(pitch_) + c.x0, px_ + size_t(y) * size_t(pitch_) + c.x1, c.solid);
      continue;
    }
    if (c.copy) {
      const size_t w = size_t(c.x1 - c.x0);
      // Source rows count from the command's own first row, not the band's, so a band starting
      // halfway reads from the right place.
      for (int y = cy0; y < cy1; ++y)
        std::copy_n(c.copy + size_t(y - c.y0) * w, w, px_ + size_t(y) * size_t(pitch_) + size_t(c.x0));
      continue;
    }
    if (c.over) {
      for (int y = cy0; y < cy1; ++y)
        OverSpan(px_ + size_t(y) * size_t(pitch_) + size_t(c.x0),
                 c.over + size_t(y - c.oy) * size_t(c.ow) + size_t(c.x0 - c.ox), c.x1 - c.x0, c.ma);
      continue;
    }
    for (int i = c.first; i < c.first + c.count; i += 3) Triangle(c, cy0, cy1, tris_[size_t(i)], tris_[size_t(i) + 1], tris_[size_t(i) + 2]);
  }
}

// The smallest range of rows covering the commands from index `first` on, with the end not
// included. The bounds start inverted, so an empty set comes out as (0, 0).
std::pair<int, int> SoftRaster::RowsSince(size_t first) const {
  int y0 = h_, y1 = 0;
  for (size_t i = first; i < cmds_.size(); ++i) y0 = std::min(y0, cmds_[i].y0), y1 = std::max(y1, cmds_[i].y1);
  return y0 < y1 ? std::make_pair(y0, y1) : std::make_pair(0, 0);
}

// With `rows`, only those ranges are redrawn, on this thread. They must not overlap, or
// translucent commands would be blended twice on the shared rows. Every path leaves the command
// and vertex lists empty.
void SoftRaster::Finish(const std::vector<std::pair<int, int>>* rows) {
  if (cmds_.empty() || !px_) {
    cmds_.clear();
    tris_.clear();
    return;
  }
  if (rows) {
    // A few bands of a frame that otherwise stands: not worth waking helpers.
    for (const auto& [y0, y1] : *rows) RunBand(std::max(0, y0), std::min(h_, y1));
    cmds_.clear();
    tris_.clear();
    return;
  }
  // Bands of rows: every pixel belongs to one band, so each is drawn by one
  // thread in command order and the picture is the same for any thread count.
  const int bandRows = 32;
  // Rounds up so the last band may be short: 1000 rows give 32 bands, the last with 8 rows.
  const int bands = (h_ + bandRows - 1) / bandRows;
  // Helpers pay off once a frame costs a few milliseconds of one core; the
  // margin between the two marks keeps the choice from flickering.
  int want = threads_;
  // Below 2 ms one thread is used, above 4 ms all of them; at 3 ms the previous choice stands.
  if (autoThreads_ && threads_ > 1) want = lastCostMs_ < 2.0 ? 1 : lastCostMs_ > 4.0 ? threads_ : used_;
  const auto start = std::chrono::steady_clock::now();
  used_ = bands < 2 ? 1 : want;
  if (used_ <= 1) {
    RunBand(0, h_);
  } else {
    while (int(workers_.size()) < threads_ - 1) workers_.emplace_back([this] { Worker(); });
    // The counter and band sizes are set before the generation changes under the mutex, so a
    // helper that sees the new generation also sees them. No helper is still counting from the
    // last frame, as that Finish waited for them.
    nextBand_.store(0);
    bandCount_ = bands;
    bandRows_ = bandRows;
    {
      std::lock_guard<std::mutex> lk(poolMutex_);
      busy_ = int(workers_.size());
      ++generation_;
    }
    wake_.notify_all();
    // The calling thread takes bands too, which is why only threads_ - 1 helpers are started.
    TakeBands();
    std::unique_lock<std::mutex> lk(poolMutex_);
    // Waits for every helper, even one that found no band left; only then may the lists they read
    // be cleared.
    done_.wait(lk, [this] { return busy_ == 0; });
  }
  // Elapsed time multiplied by the threads estimates the cost on one core, so 1.5 ms on four
  // threads counts as 6 ms and keeps the helpers in use.
  lastCostMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() * used_;
  cmds_.clear();
  tris_.clear();
}

void SoftRaster::TakeBands() {
  // Each fetch_add hands out a different band, so a slow band doesn't hold up the others. The
  // counter runs past bandCount_ when threads find nothing left, which does no harm as Finish
  // resets it.
  for (int b; (b = nextBand_.fetch_add(1)) < bandCount_;) RunBand(b * bandRows_, std::min(h_, (b + 1) * bandRows_));
}

// Each helper remembers the last generation it worked on, so it joins a frame once and goes back
// to sleep after a spurious wake-up.
void SoftRaster::Worker() {
  int seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lk(poolMutex_);
      wake_.wait(lk, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
    }
    TakeBands();
    {
      std::lock_guard<std::mutex> lk(poolMutex_);
      // The last helper to finish wakes the thread waiting in Finish.
      if (--busy_ == 0) done_.notify_one();
    }
  }
}

void SoftRaster::Triangle(const Cmd& cmd, int clipY0, int clipY1, const RasterVertex& A, const RasterVertex& B,
                          const RasterVertex& C) const {
  const Pixmap* tex = cmd.tex;
  struct P {
    float x, y, u, v;
  };
  const float tw = tex ? float(tex->w) : 1, th = tex ? float(tex->h) : 1;
  P p[3] = {{A.x, A.y, A.u * tw, A.v * th}, {B.x, B.y, B.u * tw, B.v * th}, {C.x, C.y, C.u * tw, C.v * th}};
  // A NaN or infinite corner would break the sort and the casts to int below, so such a triangle
  // is not drawn.
  if (!(std::isfinite(p[0].x) && std::isfinite(p[1].x) && std::isfinite(p[2].x) && std::isfinite(p[0].y) &&
        std::isfinite(p[1].y) && std::isfinite(p[2].y)))
    return;
  // After sorting, p[0] is the top and p[2] the bottom, so the edge between them spans every row
  // and the other two edges meet at p[1].
  std::sort(p, p + 3, [](const P& a, const P& b) { return a.y < b.y; });
  // Twice the signed area. Close to zero the triangle covers nothing, and the divisions below
  // would blow up.
  const float den = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
  if (std::fabs(den) < 1e-6f) return;
  // Texel coordinates are a plane over the triangle.
  const float dudx = ((p[1].u - p[0].u) * (p[2].y - p[0].y) - (p[2].u - p[0].u) * (p[1].y - p[0].y)) / den;
  const float dudy = ((p[2].u - p[0].u) * (p[1].x - p[0].x) - (p[1].u - p[0].u) * (p[2].x - p[0].x)) / den;
  const float dvdx = ((p[1].v - p[0].v) * (p[2].y - p[0].y) - (p[2].v - p[0].v) * (p[1].y - p[0].y)) / den;
  const float dvdy = ((p[2].v - p[0].v) * (p[1].x - p[0].x) - (p[1].v - p[0].v) * (p[2].x - p[0].x)) / den;

  // A row belongs to the triangle when its centre, y + 0.5, lies at or below the top and above the
  // bottom. A top at 10.5 includes row 10, one at 10.6 starts at row 11. Neighbours sharing an
  // edge therefore neither overlap nor leave a gap.
  const int y0 = std::max(clipY0, int(std::ceil(p[0].y - 0.5f)));
  const int y1 = std::min(clipY1, int(std::ceil(p[2].y - 0.5f)));
  // Edge slopes, computed from the endpoints in y order so that two triangles
  // sharing an edge find exactly the same x on it.
  auto slope = [](const P& a, const P& b) { return b.y > a.y ? (b.x - a.x) / (b.y - a.y) : 0.0f; };
  const float s02 = slope(p[0], p[2]), s01 = slope(p[0], p[1]), s12 = slope(p[1], p[2]);

  const Tint tint{cmd.mr, cmd.mg, cmd.mb, cmd.ma};
  // Equal factors mean a white tint, so the cheaper scaling of all channels at once will do.
  const bool fade = cmd.mr == cmd.ma && cmd.mg == cmd.ma && cmd.mb == cmd.ma;
  const bool plain = cmd.plain;
  const uint32_t solid = cmd.solid;  // untextured: one premultiplied colour
  // Less than one texel per pixel in every direction means the picture is enlarged. The limit just
  // under 1 leaves pictures at about their own size to the faster nearest-texel spans.
  const bool magnified =
      tex && std::max({std::fabs(dudx), std::fabs(dvdx), std::fabs(dudy), std::fabs(dvdy)}) < 0.98f;
  for (int y = y0; y < y1; ++y) {
    const float cy = float(y) + 0.5f;
    float xa = p[0].x + (cy - p[0].y) * s02;
    // The short side changes from the upper to the lower edge at p[1]. That corner may lie left or
    // right of the long edge, hence the swap.
    float xb = cy < p[1].y ? p[0].x + (cy - p[0].y) * s01 : p[1].x + (cy - p[1].y) * s12;
    if (xa > xb) std::swap(xa, xb);
    // Columns follow the same centre rule as rows, so a shared edge gives each pixel to one
    // triangle.
    int xs = std::max(cmd.x0, int(std::ceil(xa - 0.5f)));
    int xe = std::min(cmd.x1, int(std::ceil(xb - 0.5f)));
    if (xs >= xe) continue;
    uint32_t* row = px_ + size_t(y) * size_t(pitch_) + size_t(xs);
    const int n = xe - xs;
    if (!tex && cmd.coverage) {
      // Coverage rides in u: scale the premultiplied colour by it.
      const double cx = double(xs) + 0.5;
      double cov = double(p[0].u) + double(dudx) * (cx - p[0].x) + double(dudy) * (cy - p[0].y);
      for (int i = 0; i < n; ++i, cov += dudx) {
        // Coverage from 0 to 1 becomes a factor from 0 to 256, rounded, so 0.5 gives 128. Clamping
        // catches small overshoots at the ends of a span.
        const uint32_t k = uint32_t(std::clamp(cov, 0.0, 1.0) * 256.0 + 0.5);
        if (k) row[i] = Over(ScaleAll(solid, k), row[i]);
      }
      continue;
    }
    if (!tex) {
      // An opaque colour needs no look at what lies beneath it.
      if ((solid >> 24) == 255) {
        std::fill(row, row + n, solid);
      } else {
        for (int i = 0; i < n; ++i) row[i] = Over(solid, row[i]);
      }
      continue;
    }
    // Texture positions are worked out at the centre of the first visible pixel, so a span cut off
    // at the left still starts at the right texel.
    const float cx = float(xs) + 0.5f;
    const double u = double(p[0].u) + double(dudx) * (cx - p[0].x) + double(dudy) * (cy - p[0].y);
    const double v = double(p[0].v) + double(dvdx) * (cx - p[0].x) + double(dvdy) * (cy - p[0].y);
    // Converted to 16 fraction bits. The floor matters for negative positions, which a plain cast
    // would round towards zero.
    const int64_t fu = int64_t(std::floor(u * 65536.0)), fv = int64_t(std::floor(v * 65536.0));
    const int64_t du = int64_t(double(dudx) * 65536.0), dv = int64_t(double(dvdx) * 65536.0);
    // A dv of 0 means the whole span stays on one texture row, so the quicker row functions apply.
    // Slopes under 1/65536 of a texel per pixel also end up as 0.
    if (magnified && dv == 0) {
      if (plain)
        BilinearRowSpan<Mode::Plain>(row, n, *tex, fu, fv, du, tint);
      else if (fade)
        BilinearRowSpan<Mode::Fade>(row, n, *tex, fu, fv, du, tint);
      else
        BilinearRowSpan<Mode::Tint>(row, n, *tex, fu, fv, du, tint);
    } else if (magnified) {
      if (plain)
        BilinearSpan<Mode::Plain>(row, n, *tex, fu, fv, du, dv, tint);
      else if (fade)
        BilinearSpan<Mode::Fade>(row, n, *tex, fu, fv, du, dv, tint);
      else
        BilinearSpan<Mode::Tint>(row, n, *tex, fu, fv, du, dv, tint);
    } else if (dv == 0) {
      // The row is clamped once for the whole span, since v does not change along it.
      const int64_t cv = fv < 0 ? 0 : std::min<int64_t>(fv >> 16, tex->h - 1);
      const uint32_t* texRow = tex->px.data() + size_t(cv) * size_t(tex->w);
      if (plain)
        RowSpan<Mode::Plain>(row, n, texRow, tex->w, fu, du, tint);
      else if (fade)
        RowSpan<Mode::Fade>(row, n, texRow, tex->w, fu, du, tint);
      else
        RowSpan<Mode::Tint>(row, n, texRow, tex->w, fu, du, tint);
    } else if (plain)
      TexturedSpan<Mode::Plain>(row, n, *tex, fu, fv, du, dv, tint);
    else if (fade)
      TexturedSpan<Mode::Fade>(row, n, *tex, fu, fv, du, dv, tint);
    else
      TexturedSpan<Mode::Tint>(row, n, *tex, fu, fv, du, dv, tint);
  }
}

}  // namespace eng::sdl
