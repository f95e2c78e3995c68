#pragma once
// A small hint overlay on a 1080 x 1920 screen (scale 1): the display with
// its highlight and a label with the five anchors, plus pictures and a
// button for hints to point at.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/ui.h"
#include "support/fakes.h"
#include "support/harness.h"
#include "tutorial/hint_display.h"
#include "tutorial/hint_manager.h"

namespace ember::test {

struct HintScene {
  eng::test::Harness h;
  HintDisplay* display = nullptr;
  HintLabel* label = nullptr;
  eng::UIImage* picture = nullptr;  // 200 x 100 at (300, 400)
  eng::Button* button = nullptr;    // at (700, 1200)

  static eng::test::Harness::Options ScreenOptions(eng::Vec2 screen = {1080, 1920}) {
    eng::test::Harness::Options o;
    o.screen = screen;
    return o;
  }

  static eng::Transform* Rect(const std::string& name, eng::Transform* parent, eng::Vec2 at, eng::Vec2 size) {
    auto* go = eng::GameObject::CreateUI(name, parent);
    go->transform().SetAnchors({0, 0}, {0, 0});
    go->transform().SetSizeDelta(size);
    go->transform().SetAnchoredPosition(at);
    return &go->transform();
  }

  // `extra` builds more of the scene before it wakes (a hint manager, gates).
  // On another screen than 1080 x 1920 the canvas scales the layout.
  explicit HintScene(const std::function<void(eng::GameObject& displayObject)>& extra = {},
                     eng::Vec2 screen = {1080, 1920})
      : h(ScreenOptions(screen)) {
    Rebuild(extra);
  }

  // A new scene with the same overlay, as a second load of a scene would make.
  void Rebuild(const std::function<void(eng::GameObject& displayObject)>& extra = {}) {
    h.Build([&] {
      auto* root = eng::GameObject::CreateUI("Overlay");
      root->AddComponent<eng::Canvas>()->referenceResolution = {1080, 1920};
      eng::Transform* canvas = &root->transform();
      picture = Rect("Picture", canvas, {300, 400}, {200, 100})->gameObject().AddComponent<eng::UIImage>();
      eng::Transform* b = Rect("Button", canvas, {700, 1200}, {300, 80});
      b->gameObject().AddComponent<eng::UIImage>();
      button = b->gameObject().AddComponent<eng::Button>();

      eng::Transform* d = Rect("HintDisplay", canvas, {540, 960}, {1080, 1920});
      d->Stretch();
      d->gameObject().AddComponent<eng::UIGroup>();
      eng::Transform* highlight = Rect("CardHighlight", d, {0, 0}, {10, 10});
      auto* highlightImage = highlight->gameObject().AddComponent<eng::UIImage>();
      eng::Transform* l = Rect("HintLabel", d, {0, 0}, {200, 100});
      l->gameObject().AddComponent<eng::UIGroup>();
      label = l->gameObject().AddComponent<HintLabel>();
      label->ConfineToScreen = true;
      auto anchor = [&](const char* name, eng::Vec2 at) {
        eng::Transform* t = Rect(name, highlight, {0, 0}, {0, 0});
        t->SetAnchors(at, at);
        return eng::Ref<eng::Transform>(t);
      };
      label->UpTarget = anchor("Up", {0.5f, 1});
      label->RightTarget = anchor("Right", {1, 0.5f});
      label->DownTarget = anchor("Down", {0.5f, 0});
      label->LeftTarget = anchor("Left", {0, 0.5f});
      label->CenterTarget = anchor("Center", {0.5f, 0.5f});
      auto* text = Rect("HintText", l, {0, 0}, {200, 100})->gameObject().AddComponent<eng::Text>();
      display = d->gameObject().AddComponent<HintDisplay>();
      display->CardHighlight = eng::Ref<eng::UIImage>(highlightImage);
      display->HintText = eng::Ref<eng::Text>(text);
      display->Label = eng::Ref<HintLabel>(label);
      if (extra) extra(d->gameObject());
    });
  }

  eng::UIGroup& Group() const { return *display->GetComponent<eng::UIGroup>(); }
  const std::string& Text() const { return display->HintText->text; }
  int Pauses() const { return h.LogCount("[HintDisplay] Pausing game"); }
  int Unpauses() const { return h.LogCount("[HintDisplay] Unpausing game"); }
};

// A normal hint on `image` outside any battle turn.
inline HintManager::Hint NormalHint(eng::UIImage* image, const std::string& text) {
  HintManager::Hint hint;
  hint.Type = HintManager::HintType::Normal;
  hint.Image = eng::Ref<eng::UIImage>(image);
  hint.Text = text;
  hint.CombatHint = false;
  return hint;
}

}  // namespace ember::test
