#pragma once
// A headless screen of the reference size with one canvas, for effects that
// are built into it by hand.
#include <functional>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

namespace ember::effects_test {

struct Screen {
  explicit Screen(eng::Vec2 size = {1125, 2436}) {
    eng::test::Harness::Options o;
    o.screen = size;
    h = std::make_unique<eng::test::Harness>(o);
  }
  // Runs `build` with the canvas as the parent; its objects wake after it.
  void Build(const std::function<void(eng::Transform& canvas)>& build) {
    h->Build([&] {
      auto* root = eng::GameObject::CreateUI("Canvas");
      root->AddComponent<eng::Canvas>();
      build(root->transform());
    });
  }
  eng::GameObject* Ui(const std::string& name, eng::Transform* parent, eng::Vec2 size = {100, 100}) {
    auto* go = eng::GameObject::CreateUI(name, parent);
    go->transform().SetSizeDelta(size);
    return go;
  }
  // Seconds of 1/60 s frames.
  void Run(float seconds) { h->RunFor(seconds); }
  std::unique_ptr<eng::test::Harness> h;
};

// A named sprite with no pixels, for tests that only ask which one was chosen.
inline eng::SpritePtr FakeSprite(const std::string& name) {
  auto s = std::make_shared<eng::Sprite>();
  s->name = name;
  return s;
}

}  // namespace ember::effects_test
