// An end screen shown at a death keeps its panel back until the fall was seen.
#include <gtest/gtest.h>

#include "effects/end_screen_reveal.h"
#include "effects_fixture.h"

namespace ember {
namespace {

using effects_test::Screen;

TEST(EndScreenReveal, FadesTheCoverInAndPopsThePanelUpAfterTheDelay) {
  Screen s;
  eng::UIGroup* group = nullptr;
  eng::UIImage* cover = nullptr;
  eng::Transform* panel = nullptr;
  s.Build([&](eng::Transform& canvas) {
    eng::GameObject* overlay = s.Ui("LoseOverlay", &canvas);
    group = overlay->AddComponent<eng::UIGroup>();
    // Hidden before the component wakes, so the reveal has to wait for the group to be shown.
    group->Show(false);
    cover = overlay->AddComponent<eng::UIImage>();
    // The fade must end at this alpha of 0.7 and not at full black.
    cover->color = eng::Color(0, 0, 0, 0.7f);
    panel = &s.Ui("Panel", &overlay->transform())->transform();
    auto* reveal = overlay->AddComponent<EndScreenReveal>();
    reveal->delay = 1.0f;
    reveal->group = group;
    reveal->cover = cover;
    reveal->panel = panel;
  });
  // Half a second passes while hidden and must not count towards the delay, which starts when the
  // group is shown.
  s.Run(0.5f);
  EXPECT_EQ(panel->localScale().x, 1) << "nothing happens while hidden";
  group->Show(true);
  s.Run(0.1f);
  EXPECT_EQ(panel->localScale().x, 0);
  EXPECT_LT(cover->color.a, 0.7f);
  // Now 1.5 s after showing: the 1 s delay is over and the pop has had half a second to finish.
  s.Run(1.4f);
  EXPECT_NEAR(panel->localScale().x, 1, 1e-4f);
  EXPECT_NEAR(cover->color.a, 0.7f, 1e-4f);
  EXPECT_EQ(group->alpha, 1) << "the overlay itself counts as shown throughout";
}

}  // namespace
}  // namespace ember
