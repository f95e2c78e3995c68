// Every button of the menus answers a finger at once: darker, and smaller
// where it asks for it, until the finger lifts.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

namespace ember {
namespace {

TEST(ButtonPressTest, AHeldButtonIsDarkAndSmallUntilTheFingerLifts) {
  struct Case {
    const char* what;
    bool ownPicture;  // else a bare hit area with its picture in a child (a map node, the title's whole screen)
    float pressedScale;
  } cases[] = {{"a menu button", true, 0.94f}, {"a hit area over its picture", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::test::Harness h;
    eng::Button* button = nullptr;
    eng::UIImage* seen = nullptr;
    h.Build([&] {
      auto* root = eng::GameObject::CreateUI("Canvas");
      root->AddComponent<eng::Canvas>();
      auto* go = eng::GameObject::CreateUI("Button", &root->transform());
      go->transform().SetSizeDelta({300, 150});
      auto* own = go->AddComponent<eng::UIImage>();
      if (!c.ownPicture) {
        own->color = eng::Color::Clear();
        auto* child = eng::GameObject::CreateUI("Picture", &go->transform());
        child->transform().SetSizeDelta({200, 100});
        seen = child->AddComponent<eng::UIImage>();
        seen->raycastTarget = false;
      } else {
        seen = own;
      }
      button = go->AddComponent<eng::Button>();
      button->pressedScale = c.pressedScale;
    });
    h.Step();
    h.Press("Button");
    EXPECT_LT(seen->tintColor.r, 0.8f);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, c.pressedScale);
    h.Release("Button");
    h.Step();
    EXPECT_EQ(seen->tintColor, eng::Color::White());
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1);
  }
}

TEST(ButtonPressTest, AScaleChangedWhileHeldIsLeftAsItWasSet) {
  eng::test::Harness h;
  eng::Button* button = nullptr;
  h.Build([&] {
    auto* root = eng::GameObject::CreateUI("Canvas");
    root->AddComponent<eng::Canvas>();
    auto* go = eng::GameObject::CreateUI("Button", &root->transform());
    go->transform().SetSizeDelta({300, 150});
    go->AddComponent<eng::UIImage>();
    button = go->AddComponent<eng::Button>();
    button->pressedScale = 0.9f;
  });
  h.Step();
  h.Press("Button");
  button->transform().SetLocalScale({2, 2, 1});  // an animation took over
  h.Release("Button");
  EXPECT_FLOAT_EQ(button->transform().localScale().x, 2);
}

}  // namespace
}  // namespace ember
