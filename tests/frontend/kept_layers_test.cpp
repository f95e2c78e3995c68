// Drawn on the CPU, the unchanging bottom layers of a screen are kept as one
// picture: the frame must come out exactly as if every layer were drawn
// again, and a layer that changes must show at once.
#include <gtest/gtest.h>

#include <optional>

#include "engine/backend/sdl/sdl_backend.h"
#include "support/offscreen_backend.h"
#include "engine/app_context.h"
#include "frontend/smoke_scene.h"

namespace eng {
namespace {

// Renders a small UI scene offscreen and compares captured frames pixel by pixel. The fixture
// stacks two large gradients under a small square, and the tests move the square or tint a
// gradient between calls to Frame. The frame renderer's keptLayers count shows whether the stored
// picture was in use, so equal pixels cannot pass merely because nothing was kept.
SpritePtr Gradient(int w, int h, uint32_t alpha) {
  auto img = std::make_shared<Image>(w, h);
  // Red sits in the top byte and alpha in the lowest: at x = 30 of 60, red is 30 * 255 / 60 = 127.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img->at(x, y) = uint32_t(x * 255 / w) << 24 | uint32_t(y * 255 / h) << 16 | 0x4000u | alpha;
  auto s = std::make_shared<Sprite>();
  s->image = img;
  return s;
}

class KeptLayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.emplace();
    auto b = test::OffscreenBackend(200, 433);
    ASSERT_TRUE(b);
    sdl = b.get();
    engine = std::make_unique<Engine>(std::move(b));
    engine->NewEmptyScene("Layers");
    engine->Build([&] {
      auto* canvas = GameObject::CreateUI("Canvas");
      canvas->AddComponent<Canvas>();
      auto layer = [&](const std::string& name, SpritePtr s, Vec2 size) {
        auto* go = GameObject::CreateUI(name, &canvas->transform());
        go->transform().SetSizeDelta(size);
        auto* img = go->AddComponent<UIImage>();
        img->sprite = std::move(s);
        return img;
      };
      layer("Back", Gradient(60, 130, 0xFF), {1125, 2436});
      top = layer("Haze", Gradient(40, 90, 0x80), {1125, 2436});
      mover = layer("Mover", test::SolidSprite(8, 8, 0xFFFFFFFFu, "Dot"), {200, 200});
    });
  }
  void TearDown() override {
    engine.reset();
    run.reset();
  }
  Image Frame() {
    engine->Step(1.0f / 60.0f);
    Image img;
    EXPECT_TRUE(sdl->CaptureFrame(img));
    return img;
  }

  SdlBackend* sdl = nullptr;
  std::optional<AppContext> run;  // made before the engine, dropped after it
  std::unique_ptr<Engine> engine;
  UIImage* top = nullptr;
  UIImage* mover = nullptr;
};

TEST_F(KeptLayersTest, KeptLayersDrawTheSamePictureAndChangesShowAtOnce) {
  const Image first = Frame();
  EXPECT_EQ(sdl->frameRenderer().keptLayers(), 0u);
  // Just the square moves, so Back and Haze stay unchanged over several frames and can be kept.
  // Moving it back then restores the first scene, now drawn over the kept picture.
  mover->transform().SetAnchoredPosition({300, 300});
  Frame();
  Frame();
  mover->transform().SetAnchoredPosition({0, 0});
  const Image again = Frame();
  EXPECT_EQ(sdl->frameRenderer().keptLayers(), 2u);
  EXPECT_TRUE(again.pixels == first.pixels) << "the kept backdrop changed the picture";

  top->color = Color(1, 0, 0, 1);
  const Image tinted = Frame();
  // Haze is one of the two kept layers, so tinting it must drop the stored picture in that very
  // frame.
  EXPECT_EQ(sdl->frameRenderer().keptLayers(), 0u);
  EXPECT_FALSE(tinted.pixels == first.pixels) << "a changed layer was drawn from the kept picture";
}

TEST_F(KeptLayersTest, KnowsWhenNothingMoved) {
  Frame();
  auto& fr = sdl->frameRenderer();
  EXPECT_TRUE(fr.SameAsLastFrame(BuildDrawList(), sdl->viewport()));
  // A shift of a single unit must already count as a change.
  mover->transform().SetAnchoredPosition({1, 0});
  EXPECT_FALSE(fr.SameAsLastFrame(BuildDrawList(), sdl->viewport()));
}

TEST_F(KeptLayersTest, AFrameRedrawsTheRowsOfWhatChangedAsTheWholeFrameWould) {
  Frame();
  Frame();
  // A small picture moves about: only its old and new rows are drawn again
  // (the first move re-keeps the layers under it, the next ones are partial).
  for (Vec2 at : {Vec2{300, 300}, Vec2{-200, 900}, Vec2{-200, 905}}) {
    mover->transform().SetAnchoredPosition(at - Vec2{40, 60});
    Frame();
    mover->transform().SetAnchoredPosition(at);
    const Image part = Frame();
    // The same frame drawn whole: the full-screen haze changes and changes back.
    top->color = Color(1, 0, 0, 1);
    Frame();
    top->color = Color(1, 1, 1, 1);
    const Image whole = Frame();
    EXPECT_TRUE(part.pixels == whole.pixels) << "at " << at.x << ", " << at.y;
  }
}

TEST_F(KeptLayersTest, AScreenSizedLayerMovesByWholePixelsFromItsOwnPicture) {
  Frame();
  const Image still = Frame();  // the two layers are drawn from their own pictures now
  auto& fr = sdl->frameRenderer();
  // A third of a pixel (the canvas is 200 of 1125 reference units wide) is no
  // move for a picture moved by whole pixels; two pixels are.
  top->transform().SetAnchoredPosition({0.33f * 1125 / 200, 0});
  EXPECT_TRUE(fr.SameAsLastFrame(BuildDrawList(), sdl->viewport()));
  EXPECT_TRUE(Frame().pixels == still.pixels);
  top->transform().SetAnchoredPosition({2.0f * 1125 / 200, 0});
  EXPECT_FALSE(fr.SameAsLastFrame(BuildDrawList(), sdl->viewport()));
  const Image moved = Frame();
  EXPECT_FALSE(moved.pixels == still.pixels);
  // Back where it was, it draws exactly the first picture again.
  top->transform().SetAnchoredPosition({0, 0});
  EXPECT_TRUE(Frame().pixels == still.pixels);
}

}  // namespace
}  // namespace eng
