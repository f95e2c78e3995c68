// The CPU rasterizer: exact coverage (no seams, no double blending on shared
// edges), clipping, tints and fades, smooth enlargement, and a picture that
// does not depend on the number of drawing threads.
#include <gtest/gtest.h>

#include "engine/backend/sdl/soft_raster.h"

namespace eng::sdl {
namespace {

// A pixel buffer, opaque black at first, with a rasterizer that writes straight into it. Pixels
// are 0xAARRGGBB, while tints and images are 0xRRGGBBAA, so red is 0xFF0000FF going in and
// 0xFFFF0000 coming out.
struct Target {
  int w, h;
  std::vector<uint32_t> px;
  SoftRaster r;
  Target(int w_, int h_, int threads = 1) : w(w_), h(h_), px(size_t(w_) * size_t(h_), 0xFF000000u) {
    r.SetThreads(threads);
    r.SetTarget(px.data(), w, h, w);
  }
  uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
  // A quad from two triangles sharing the diagonal.
  void Quad(float x0, float y0, float x1, float y1, uint32_t rgba, const Pixmap* tex = nullptr) {
    // Each vertex is x, y, u, v: the texture's first row lies along y0 and its first column along
    // x0.
    RasterVertex v[4] = {{x0, y1, 0, 1}, {x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    r.Draw(tex, rgba, v, idx, 6);
  }
};

Pixmap Solid(int w, int h, uint32_t rgba) { return Premultiply(Image(w, h, rgba)); }

TEST(SoftRasterTest, HalfAlphaQuadsBlendEachPixelOnce) {
  Target t(40, 40);
  // Two quads touching at x = 20.5 (a non-integer edge) and one at an angle.
  t.Quad(3.5f, 2.25f, 20.5f, 30.75f, 0xFFFFFF80u);
  // Starts exactly where the first quad ends. The centre of column 20 is at 20.5, on the shared
  // edge, and must belong to one quad only.
  t.Quad(20.5f, 2.25f, 37.25f, 30.75f, 0xFFFFFF80u);
  t.r.Finish();
  const uint32_t once = t.at(10, 10);
  EXPECT_NEAR(int(once & 0xFF), 0x80, 1);
  int covered = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      uint32_t p = t.at(x, y);
      // A pixel blended twice would be brighter than once, so a third value means an overlap; a
      // seam would stay black and lower the count below.
      ASSERT_TRUE(p == 0xFF000000u || p == once) << "pixel " << x << "," << y << " = " << std::hex << p;
      covered += p != 0xFF000000u;
    }
  // Pixel centres in [3.5, 37.25) x [2.25, 30.75): columns 3..36, rows 2..30.
  EXPECT_EQ(covered, 34 * 29);
}

TEST(SoftRasterTest, ClipsToTheViewportAndOffsetsVertices) {
  Target t(30, 30);
  // Columns 10 to 19 and rows 5 to 14. The quad drawn next reaches far past them on all sides, so
  // the clip alone shapes the result.
  t.r.SetViewport(10, 5, 10, 10);
  t.Quad(-100, -100, 100, 100, 0x00FF00FFu);
  t.r.Finish();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      bool inside = x >= 10 && x < 20 && y >= 5 && y < 15;
      EXPECT_EQ(t.at(x, y), inside ? 0xFF00FF00u : 0xFF000000u) << x << "," << y;
    }
  t.Quad(0, 0, 2, 2, 0xFF0000FFu);  // viewport-relative: lands at (10, 5)
  t.r.Finish();
  // The quad covers columns 10 and 11 and rows 5 and 6. This is its last pixel; (12, 7) is just
  // beyond and keeps the green.
  EXPECT_EQ(t.at(11, 6), 0xFFFF0000u);
  EXPECT_EQ(t.at(12, 7), 0xFF00FF00u);
}

TEST(SoftRasterTest, TintAndFadeMultiplyTexels) {
  Pixmap white = Solid(4, 4, 0xFFFFFFFFu);
  struct Case {
    uint32_t tint, want;
  } cases[] = {
      {0xFFFFFFFFu, 0xFFFFFFFFu},
      {0xFF0000FFu, 0xFFFF0000u},
      {0xFFFFFF80u, 0xFF808080u},  // half over black
      {0x8080FFFFu, 0xFF8080FFu},
      {0xFFFFFF00u, 0xFF000000u},  // invisible
  };
  for (const Case& c : cases) {
    // A new black target for each tint, so no case blends over the one before.
    Target t(8, 8);
    t.Quad(0, 0, 8, 8, c.tint, &white);
    t.r.Finish();
    uint32_t got = t.at(4, 4);
    for (int sh : {0, 8, 16, 24})
      EXPECT_NEAR(int((got >> sh) & 0xFF), int((c.want >> sh) & 0xFF), 1) << std::hex << c.tint << " got " << got;
  }
}

TEST(SoftRasterTest, EnlargedTexturesAreSmoothAndOneToOneStaysExact) {
  Image img(2, 1);
  img.at(0, 0) = 0x000000FFu;
  img.at(1, 0) = 0xFFFFFFFFu;
  Pixmap ramp = Premultiply(img);
  Target t(64, 4);
  t.Quad(0, 0, 64, 4, 0xFFFFFFFFu, &ramp);
  t.r.Finish();
  // Starting at -1 counts the first pixel as a level. Without smoothing, the two texels would give
  // only two levels.
  int prev = -1, levels = 0;
  for (int x = 0; x < 64; ++x) {
    int g = int(t.at(x, 2) & 0xFF);
    EXPECT_GE(g, prev);
    levels += g != prev;
    prev = g;
  }
  EXPECT_GT(levels, 20) << "a blocky two-step picture";

  Image checker(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) checker.at(x, y) = (x + y) % 2 ? 0xFFFFFFFFu : 0x000000FFu;
  Pixmap cp = Premultiply(checker);
  // Eight texels on eight pixels: the sample points fall on texel centres, so nothing of a
  // neighbour may be mixed in.
  Target u(8, 8);
  u.Quad(0, 0, 8, 8, 0xFFFFFFFFu, &cp);
  u.r.Finish();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(u.at(x, y), (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
}

TEST(SoftRasterTest, ABlendedPictureMatchesTheSameTexelsDrawn) {
  // A picture of every kind of texel (clear, faint, half, opaque), odd sizes so
  // the wide steps leave tails; blended in faded and whole, and past the edge.
  Image img(37, 23);
  // A fixed seed with unsigned wrap-around gives the same texels on each run.
  uint32_t seed = 12345;
  for (uint32_t& p : img.pixels) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t kinds[4] = {0, 0x20, 0x80, 0xFF};
    p = (seed & 0xFFFFFF00u) | kinds[(seed >> 9) & 3];
  }
  const Pixmap tex = Premultiply(img);
  struct Case {
    uint32_t alpha;  // 0..255
    int x, y;
  };
  // The last two cases hang over the edges: at (-7, 30) the 37 x 23 picture loses 7 columns on the
  // left and 13 rows below, at (20, -4) 9 columns on the right and 4 rows above.
  for (const Case c : {Case{255, 5, 3}, Case{0x9A, 5, 3}, Case{0x40, -7, 30}, Case{200, 20, -4}}) {
    SCOPED_TRACE(::testing::Message() << "alpha " << c.alpha << " at " << c.x << "," << c.y);
    Target drawn(48, 40), blended(48, 40);
    // Both targets start from the same opaque noise, so the blend is tested over many backdrops.
    for (Target* t : {&drawn, &blended})
      for (size_t i = 0; i < t->px.size(); ++i) t->px[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    drawn.Quad(float(c.x), float(c.y), float(c.x + tex.w), float(c.y + tex.h), 0xFFFFFF00u | c.alpha, &tex);
    drawn.r.Finish();
    // Composite takes its alpha on a scale where 256 is whole: adding the top bit turns 255 into
    // 256 and 0x9A (154) into 155, while 0x40 stays 64.
    blended.r.Composite(tex.px.data(), tex.w, tex.h, c.x, c.y, c.alpha + (c.alpha >> 7));
    blended.r.Finish();
    EXPECT_EQ(drawn.px, blended.px);
  }
}

TEST(SoftRasterTest, PictureDoesNotDependOnThreads) {
  Pixmap tex = Solid(16, 16, 0x3366CCB0u);
  auto draw = [&](Target& t) {
    // The triangles are translucent and overlap, so the result depends on their order; several
    // threads must keep it. Some also reach past the right and bottom edges.
    for (int i = 0; i < 200; ++i) {
      float x = float((i * 37) % 280), y = float((i * 53) % 460);
      RasterVertex v[3] = {{x, y, 0, 0}, {x + 60, y + 10, 1, 0}, {x + 15, y + 70, 0, 1}};
      int idx[3] = {0, 1, 2};
      t.r.Draw(&tex, 0xFFFFFF00u | uint32_t(100 + i % 150), v, idx, 3);
    }
    t.r.Finish();
  };
  Target one(300, 500, 1), four(300, 500, 4);
  draw(one);
  draw(four);
  EXPECT_EQ(one.px, four.px);
}

}  // namespace
}  // namespace eng::sdl
