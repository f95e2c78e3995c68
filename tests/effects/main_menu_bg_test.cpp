// The title backdrop: layers circling their places, the constellations
// fading into each other and back, the "tap anywhere" text pulsing.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/main_menu_bg.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

namespace ember {
namespace {

class MainMenuBGTest : public ::testing::Test {
 protected:
  MainMenuBGTest() {
    h.Build([this] {
      auto* root = eng::GameObject::CreateUI("Canvas");
      root->AddComponent<eng::Canvas>();
      auto image = [&](const std::string& name, eng::Vec2 pos, float alpha) {
        auto* go = eng::GameObject::CreateUI(name, &root->transform());
        go->transform().SetAnchoredPosition(pos);
        go->transform().SetSizeDelta({100, 100});
        auto* img = go->AddComponent<eng::UIImage>();
        img->color.a = alpha;
        return img;
      };
      bg = root->AddComponent<MainMenuBG>();
      bg->fadeTime = 2;
      bg->taFadeTime = 1;
      bg->const1 = image("Const1", {0, 0}, 1);
      bg->const2 = image("Const2", {0, 0}, 0);
      bg->front = image("Front", {100, 200}, 1);
      bg->mid = image("Mid", {-300, 0}, 1);
      bg->back = image("Back", {0, -500}, 1);
      tap = eng::GameObject::CreateUI("TapAnywhere", &root->transform())->AddComponent<eng::Text>();
      bg->tapAnywhere = tap;
    });
    h.Step();  // the first frame takes the centres and starts the loops
  }
  // Steps until `seconds` after the loops began.
  void At(float seconds) { h.RunFor(seconds - (eng::Time::time() - h.frame())); }

  eng::test::Harness h;
  MainMenuBG* bg = nullptr;
  eng::Text* tap = nullptr;
};

TEST_F(MainMenuBGTest, LayersCircleTheirPlacesAtTheirOwnSpeedsAndRadii) {
  EXPECT_NEAR(bg->fcenter.x, 1125 / 2.0f + 100, 0.5f);
  EXPECT_NEAR(bg->fcenter.y, 2436 / 2.0f + 200, 0.5f);
  h.RunFor(2);
  struct Layer {
    eng::UIImage* img;
    eng::Vec3 centre;
    float angle, radius;
  };
  EXPECT_NEAR(bg->frontAngle / 1.1f, bg->backAngle / 0.6f, 1e-4f);
  EXPECT_NEAR(bg->midAngle / 0.8f, bg->backAngle / 0.6f, 1e-4f);
  EXPECT_NEAR(bg->backAngle / 0.6f, eng::Time::time(), 1e-3f);
  for (const Layer& l : {Layer{bg->front.get(), bg->fcenter, bg->frontAngle, 13},
                         Layer{bg->mid.get(), bg->mcenter, bg->midAngle, 11},
                         Layer{bg->back.get(), bg->bcenter, bg->backAngle, 8}}) {
    const eng::Vec3 p = l.img->transform().position();
    EXPECT_NEAR(p.x, l.centre.x + l.radius * std::sin(l.angle), 0.01f);
    EXPECT_NEAR(p.y, l.centre.y + l.radius * std::cos(l.angle), 0.01f);
  }
}

TEST_F(MainMenuBGTest, ConstellationsCrossFadeBackAndForth) {
  // One way takes 4 s: 1 s still, the fade from 1 s to 3 s, 1 s still.
  // Half way through a fade the two are somewhere between (by the ease).
  struct Sample {
    float time;
    float const1, tolerance;
  };
  for (const Sample& s : {Sample{0.9f, 1, 0.01f}, Sample{2.0f, 0.5f, 0.4f}, Sample{3.5f, 0, 0.01f},
                          Sample{4.5f, 0, 0.01f}, Sample{6.0f, 0.5f, 0.4f}, Sample{7.5f, 1, 0.01f},
                          Sample{10.0f, 0.5f, 0.4f}}) {
    At(s.time);
    EXPECT_NEAR(bg->const1->color.a, s.const1, s.tolerance) << s.time;
    EXPECT_NEAR(bg->const1->color.a + bg->const2->color.a, 1, 0.01f) << s.time;
  }
}

TEST_F(MainMenuBGTest, TheTapAnywhereTextPulsesDownToAFifth) {
  // 0.5 s still, then to 0.2 over 1 s, and back the same way.
  struct Sample {
    float time, alpha;
  };
  for (const Sample& s : {Sample{0.4f, 1}, Sample{1.5f, 0.2f}, Sample{2.7f, 1}, Sample{3.4f, 1}, Sample{4.5f, 0.2f}}) {
    At(s.time);
    EXPECT_NEAR(tap->color.a, s.alpha, 0.06f) << s.time;
  }
}

}  // namespace
}  // namespace ember
