// Renders the smoke screen offscreen through SDL2 and reads the picture back:
// every kind of element must land where its rectangle is, in its colour, with
// fills, rotation, nine-slice borders, text and group alpha applied.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <set>

#include "engine/backend/sdl/sdl_backend.h"
#include "support/offscreen_backend.h"
#include "engine/log.h"
#include "engine/app_context.h"
#include "frontend/smoke_scene.h"

namespace eng {
namespace {

// Each test gets a fresh smoke scene, drawn for one frame on an offscreen SDL backend and captured
// into a picture. The tests turn an object's world corners into a box of picture pixels, then
// sample single points or measure what share of the box has the expected colour. Tolerances and
// shares take the place of an exact reference image, so smoothed edges do not matter. The log is
// shared state: it is emptied before the scene is built, because some tests search it afterwards.
struct Rgb {
  int r, g, b;
};
// Pixels are packed with red in the top byte and alpha in the lowest, which is dropped: 0xFF9900FF
// gives {255, 153, 0}. A point outside the picture reads the nearest edge pixel.
Rgb At(const Image& img, int x, int y) {
  uint32_t p = img.at(std::clamp(x, 0, img.width - 1), std::clamp(y, 0, img.height - 1));
  return {int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF)};
}
// The tolerance holds for each channel by itself: at 12, {243, 12, 0} still passes for {255, 0,
// 0}, but {242, 0, 0} does not.
bool Near(Rgb c, Rgb want, int tol = 12) {
  return std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol;
}

// An object's rectangle in picture pixels (rows top to bottom), from its
// unrotated corners.
struct Box {
  // x1 and y1 lie one past the last pixel, so the width is a plain difference and loops stop
  // before them.
  int x0, y0, x1, y1;
  int w() const { return x1 - x0; }
  int h() const { return y1 - y0; }
  int cx() const { return (x0 + x1) / 2; }
  int cy() const { return (y0 + y1) / 2; }
};

class RenderSmokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.emplace();
    Log::Clear();
    auto b = test::OffscreenBackend(450, 975);
    ASSERT_TRUE(b);
    // Taken before the move: the engine owns the backend from then on, so this pointer is good
    // only until TearDown resets the engine.
    sdl = b.get();
    engine = std::make_unique<Engine>(std::move(b));
    engine->NewEmptyScene("Smoke");
    engine->Build([&] { scene = test::BuildSmokeScene(); });
    engine->Step(1.0f / 60.0f);
    ASSERT_TRUE(sdl->CaptureFrame(shot));
  }
  void TearDown() override {
    engine.reset();
    run.reset();
  }

  // Takes the smallest and largest corner coordinates, so a turned object gives its upright
  // bounds. World y grows upwards and picture rows downwards, hence the flip: in a picture 974
  // high, world y 900 to 950 becomes rows 24 to 74.
  Box BoxOf(GameObject* go) const {
    Vec3 c[4];
    go->transform().GetWorldCorners(c);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Vec3& v : c) {
      x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
      y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    const float h = float(shot.height);
    return {int(std::lround(x0)), int(std::lround(h - y1)), int(std::lround(x1)), int(std::lround(h - y0))};
  }
  // Picture pixels per reference unit, for sizes that do not come from world corners.
  float CanvasScale() const { return engine->FindObjectOfType<Canvas>()->scaleFactor(); }
  // Share of the pixels in a box (shrunk by `inset` on every side) that pass.
  double Share(const Box& b, const std::function<bool(Rgb)>& pass, int inset = 2) const {
    int n = 0, hit = 0;
    for (int y = b.y0 + inset; y < b.y1 - inset; ++y)
      for (int x = b.x0 + inset; x < b.x1 - inset; ++x) {
        ++n;
        hit += pass(At(shot, x, y));
      }
    // A box left empty by the inset gives 0 instead of dividing by zero, so a check for a minimum
    // share fails on it.
    return n ? double(hit) / n : 0;
  }

  SdlBackend* sdl = nullptr;
  std::optional<AppContext> run;  // made before the engine, dropped after it
  std::unique_ptr<Engine> engine;
  test::SmokeScene scene;
  Image shot;
};

const Rgb kBackground{10, 10, 18};

TEST_F(RenderSmokeTest, PictureIsTheWholeScreenAndNotBlank) {
  EXPECT_EQ(shot.width, 450);
  EXPECT_EQ(shot.height, 974);  // 450 wide at the portrait aspect
  std::set<uint32_t> colours;
  int drawn = 0;
  for (uint32_t p : shot.pixels) {
    colours.insert(p);
    drawn += !Near({int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF)}, kBackground, 2);
  }
  EXPECT_GT(colours.size(), 20u);
  // At 450 by 974 this asks for more than 21915 pixels that differ from the background, a
  // twentieth of the picture.
  EXPECT_GT(drawn, int(shot.pixels.size()) / 20);
}

TEST_F(RenderSmokeTest, ImagesSitInTheirRectanglesRightSideUp) {
  // The red quad is placed high on the reference layout: it must be near the top of the picture.
  Box red = BoxOf(scene.solid);
  EXPECT_LT(red.y1, shot.height / 3);
  EXPECT_GT(Share(red, [](Rgb c) { return Near(c, {255, 0, 0}); }), 0.99);
  EXPECT_TRUE(Near(At(shot, red.x0 - 3, red.cy()), kBackground, 2));
}

TEST_F(RenderSmokeTest, HorizontalHalfFillCoversTheLeftHalf) {
  Box b = BoxOf(scene.halfFill);
  auto green = [](Rgb c) { return Near(c, {0, 255, 0}); };
  EXPECT_NEAR(Share(b, green, 0), 0.5, 0.03);
  // The default inset of 2 keeps the columns next to the cut out of both halves, so a soft edge
  // there cannot spoil the strict limits.
  Box left{b.x0, b.y0, b.cx(), b.y1}, right{b.cx(), b.y0, b.x1, b.y1};
  EXPECT_GT(Share(left, green), 0.99);
  EXPECT_LT(Share(right, green), 0.01);
}

TEST_F(RenderSmokeTest, RadialQuarterFillsTheQuadrantClockwiseFromTop) {
  Box b = BoxOf(scene.radial);
  auto orange = [](Rgb c) { return Near(c, {255, 153, 0}); };
  // Rows count downwards, so the top quadrants run from y0 to cy. Filling anticlockwise would
  // colour the top left instead, and starting from the bottom would colour the bottom left.
  Box tl{b.x0, b.y0, b.cx(), b.cy()}, tr{b.cx(), b.y0, b.x1, b.cy()};
  Box bl{b.x0, b.cy(), b.cx(), b.y1}, br{b.cx(), b.cy(), b.x1, b.y1};
  EXPECT_GT(Share(tr, orange), 0.98);
  EXPECT_LT(Share(tl, orange), 0.02);
  EXPECT_LT(Share(bl, orange), 0.02);
  EXPECT_LT(Share(br, orange), 0.02);
}

TEST_F(RenderSmokeTest, TurnAboutTheVerticalAxisNarrowsThePicture) {
  Box b = BoxOf(scene.flip);  // corners of the turned rectangle: already narrowed
  // The size before the turn, scaled to pixels; the box cannot serve for the expected width
  // because it is already narrowed.
  Vec2 size = scene.flip->transform().size() * CanvasScale();
  // The bounds start inside out, so the first matching pixel sets all four, and maxX stays -1 if
  // none matches. The whole picture is searched, so blue drawn outside the box counts too.
  int minX = shot.width, maxX = -1, minY = shot.height, maxY = -1;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (Near(At(shot, x, y), {51, 102, 255})) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  ASSERT_GE(maxX, 0) << "the turned image is missing";
  EXPECT_NEAR(maxX - minX + 1, size.x * 0.5f, 2.0f);  // cos 60 = 0.5
  EXPECT_NEAR(maxY - minY + 1, size.y, 2.0f);
  EXPECT_NEAR((minX + maxX) / 2.0f, b.cx(), 2.0f);
}

TEST_F(RenderSmokeTest, NineSliceKeepsItsFrameWidth) {
  Box b = BoxOf(scene.panel);
  const float border = 16 * CanvasScale();  // about 6.4 pixels
  const Rgb white{255, 255, 255}, dark{32, 32, 32};
  EXPECT_TRUE(Near(At(shot, b.x0 + 2, b.cy()), white));
  EXPECT_TRUE(Near(At(shot, b.cx(), b.y1 - 3), white));
  // Twelve pixels in is past a frame of 6.4 pixels, while the white sample above, 2 pixels in, is
  // within it.
  EXPECT_TRUE(Near(At(shot, b.x0 + int(border * 2), b.cy()), dark)) << "the frame stretched with the panel";
  EXPECT_TRUE(Near(At(shot, b.cx(), b.cy()), dark));
}

TEST_F(RenderSmokeTest, TextDrawsTwoLinesAndTheInlineSprite) {
  Box b = BoxOf(scene.text);
  int rowsWithInk = 0, bands = 0, magenta = 0, fullWhite = 0;
  bool inBand = false;
  for (int y = b.y0; y < b.y1; ++y) {
    int ink = 0;
    for (int x = b.x0; x < b.x1; ++x) {
      Rgb c = At(shot, x, y);
      // Ink needs all three channels bright, so the magenta sprite, with no green, never counts as
      // text.
      ink += c.r > 128 && c.g > 128 && c.b > 128;
      fullWhite += c.r >= 250 && c.g >= 250 && c.b >= 250;
      magenta += Near(c, {255, 0, 255});
    }
    rowsWithInk += ink > 0;
    // A band is counted where an inked row follows an empty one, so two lines count as two only if
    // a row without ink parts them.
    if (ink > 0 && !inBand) ++bands;
    inBand = ink > 0;
  }
  EXPECT_GT(rowsWithInk, 20);
  EXPECT_EQ(bands, 2) << "\"\\n\" must start a second line";
  EXPECT_GT(magenta, 100) << "<sprite=0> must draw the inline sprite";
  EXPECT_GT(fullWhite, 200) << "glyphs drawn pixel for pixel are solid in their stems";
  EXPECT_FALSE(Log::Contains("<sprite="));
}

TEST_F(RenderSmokeTest, PolylineParticlesAndGroupAlpha) {
  // The point is in the line's own space, so it goes through the object's matrix and then the same
  // row flip as in BoxOf.
  const Mat4 m = scene.line->transform().LocalToWorld();
  Vec3 apex = m.MultiplyPoint({0, 50 - 3, 0});  // inside the stroke at its middle point
  EXPECT_TRUE(Near(At(shot, int(apex.x), shot.height - int(std::lround(apex.y))), {255, 255, 0}, 20));

  Box sparks = BoxOf(scene.sparks);
  Box around{sparks.cx() - 40, sparks.cy() - 40, sparks.cx() + 40, sparks.cy() + 40};
  // Particles are sparse: 0.02 of this 80 by 80 box is 128 pixels.
  EXPECT_GT(Share(around, [](Rgb c) { return c.g > 100 && c.b > 100 && c.r < 80; }, 0), 0.02);

  Box faded = BoxOf(scene.faded);
  Rgb mid = At(shot, faded.cx(), faded.cy());
  // Half alpha over the background gives the mean of the two: 132 for red and 136 for blue.
  EXPECT_NEAR(mid.r, (255 + kBackground.r) / 2, 4);
  EXPECT_NEAR(mid.b, (255 + kBackground.b) / 2, 4);
}

TEST_F(RenderSmokeTest, ScreenshotIsAPngOfThePicture) {
  std::string path = ::testing::TempDir() + "/ember_smoke_shot.png";
  ASSERT_TRUE(sdl->SaveScreenshot(path));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // In a PNG the width and height follow the signature and the first chunk's length and type, as
  // big-endian numbers at bytes 16 and 20. So 24 bytes are enough, and 450 is stored as 0, 0, 1,
  // 194.
  unsigned char head[24];
  ASSERT_EQ(std::fread(head, 1, 24, f), 24u);
  std::fclose(f);
  std::remove(path.c_str());
  EXPECT_EQ(head[1], 'P');
  EXPECT_EQ((head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19]), 450);
  EXPECT_EQ((head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23]), 974);
  // A folder that does not exist must give false and a log line naming the path.
  EXPECT_FALSE(sdl->SaveScreenshot("/nonexistent-dir/shot.png"));
  EXPECT_TRUE(Log::Contains("Couldn't save the screenshot /nonexistent-dir/shot.png"));
}

}  // namespace
}  // namespace eng
