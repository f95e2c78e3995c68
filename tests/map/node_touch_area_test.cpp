// Taps on nodes that move: where a node was drawn a moment ago still finds
// it, and of two open nodes the nearer takes the tap.
#include "map/node_touch_area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/harness.h"

namespace ember {
namespace {

// Nodes of 140 x 140 with a 190 x 190 touch area on a 1080 x 1920 screen at
// scale 1, moved by the test before every frame.
struct TouchScene {
  eng::test::Harness h{ScreenOptions()};
  static eng::test::Harness::Options ScreenOptions() {
    eng::test::Harness::Options o;
    o.screen = {1080, 1920};
    return o;
  }
  eng::Transform* canvas = nullptr;
  std::vector<std::string> clicks;

  TouchScene() {
    h.Build([this] {
      auto* root = eng::GameObject::CreateUI("Overlay");
      root->AddComponent<eng::Canvas>()->referenceResolution = {1080, 1920};
      canvas = &root->transform();
    });
    h.Step();
  }
  eng::Transform* Node(const std::string& name, eng::Vec2 at) {
    auto* go = eng::GameObject::CreateUI(name, canvas);
    go->transform().SetSizeDelta({140, 140});
    go->transform().SetPosition({at.x, at.y, 0});
    auto* picture = go->AddComponent<eng::UIImage>();
    picture->raycastTarget = false;
    auto* button = go->AddComponent<eng::Button>();
    button->AddListener([this, name] { clicks.push_back(name); });
    auto* area = eng::GameObject::CreateUI(name + "Area", &go->transform());
    area->transform().SetSizeDelta({190, 190});
    area->AddComponent<NodeTouchArea>()->button = button;
    return &go->transform();
  }
};

// A node circling at 4000 px/s, many times its own size in 0.3 s: only the
// places it was drawn can find it, and only those of the last 0.3 s.
TEST(NodeTouchArea, ATapWhereTheNodeWasDrawnUpTo03SecondsAgoFindsIt) {
  struct Case {
    float late;  // seconds between the drawing aimed at and the finger coming down
    bool finds;
  } cases[] = {{0.0f, true}, {0.15f, true}, {0.3f, true}, {0.34f, false}, {0.45f, false}};
  for (const Case& c : cases) {
    TouchScene s;
    const eng::Vec2 centre{540, 960};
    const float radius = 400, turn = 4000 / radius;  // radians per second
    eng::Transform* node = s.Node("moving", centre + eng::Vec2{radius, 0});
    std::vector<eng::Vec2> drawn;
    for (int f = 1; f <= 40; ++f) {
      const float a = turn * float(f) / 60.0f;
      node->SetPosition({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0});
      s.h.Step();
      drawn.push_back(node->position().xy());
    }
    const size_t framesBack = size_t(c.late * 60 + 0.5f);
    s.h.TapAt(drawn[drawn.size() - 1 - framesBack]);
    EXPECT_EQ(s.clicks, c.finds ? std::vector<std::string>{"moving"} : std::vector<std::string>{}) << c.late << " s late";
  }
}

TEST(NodeTouchArea, OfTwoOpenNodesTheNearerTakesTheTapAndAShutOneLetsItThrough) {
  TouchScene s;
  s.Node("left", {500, 960});
  eng::Transform* right = s.Node("right", {640, 960});  // the areas overlap from 545 to 595
  s.h.Step();
  s.h.TapAt({560, 960});
  s.h.TapAt({585, 960});
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"left", "right"}));
  s.clicks.clear();
  right->gameObject().GetComponent<eng::Button>()->interactable = false;
  s.h.Step();
  s.h.TapAt({585, 960});
  EXPECT_EQ(s.clicks, std::vector<std::string>{"left"}) << "a node out of reach takes no tap from an open one";
}

TEST(NodeTouchArea, TheAreaIsAtLeastItsRectangleAroundTheNode) {
  TouchScene s;
  s.Node("node", {540, 960});
  s.h.Step();
  s.h.TapAt({540 + 90, 960});  // past the 140 px picture, inside the 190 px area
  s.h.TapAt({540 + 110, 960});
  EXPECT_EQ(s.clicks, std::vector<std::string>{"node"});
}

}  // namespace
}  // namespace ember
