/*
 * Builds menu controls as small trees of UI objects under a parent transform that the caller
 * supplies. Rectangles come first, then pictures and text go on them, and the interactive
 * component is added last, so a slider can be handed parts that already exist. Both button
 * builders attach the click sound before the caller's action. A separate sweep gives the same
 * sound to buttons made by other means. The pointers returned let the caller adjust a piece or add
 * listeners to it.
 */
#include "scenes/menu_widgets.h"

#include <algorithm>

#include "battle/cards/card.h"
#include "procgen/paths.h"
#include "core/audio_manager.h"
#include "engine/engine.h"
#include "engine/ui/ui_build.h"

namespace ember::menu {

using eng::build::Picture;
using eng::build::Rect;

eng::Text* Words(eng::Transform* parent, const std::string& name, const std::string& text, eng::Vec2 pos,
                 eng::Vec2 size, float fontSize, eng::Color color, eng::TextAnchor align) {
  return eng::build::TextOn(*Rect(name, parent, pos, size), text, {fontSize, color, align});
}

void AddClickSound(eng::Button& button) {
  // The UIClick component doubles as the mark that a button is already wired, so a second call,
  // such as the sweep over the whole scene, can't make the sound play twice.
  if (button.GetComponent<UIClick>()) return;
  eng::Ref<UIClick> click(button.gameObject().AddComponent<UIClick>());
  // The listener holds a Ref and looks it up on each press, so it does nothing once the component
  // is gone.
  button.AddListener([click] {
    if (UIClick* c = click.get()) c->PlayClick();
  });
}

void AddClickSoundsToControls() {
  // Only objects that exist at this moment are visited, so call it after the scene's controls are
  // built.
  eng::Engine::Get().ForEachObject([](eng::GameObject& go) {
    if (auto* button = go.GetComponent<eng::Button>(); button && !go.GetComponent<Card>()) AddClickSound(*button);
  });
}

eng::Button* TextButton(eng::Transform* parent, const std::string& name, const std::string& label, eng::Vec2 pos,
                        eng::Vec2 size, std::function<void()> onClick, Look look) {
  eng::Transform* t = Rect(name, parent, pos, size);
  // The warning look is the orange pill turned deep red; white type on it
  // keeps a contrast above 5:1.
  const eng::Color tint = look == Look::Warning ? eng::Color(0.82f, 0.32f, 0.3f, 1) : eng::Color::White();
  eng::UIImage* img = Picture(*t, look == Look::Secondary ? procgen::kButtonBlue : procgen::kButton, tint, true);
  img->type = eng::ImageType::Sliced;
  eng::Text* text = Words(t, name + "Label", label, {0, 4}, {0, 0}, size.y * 0.4f);
  // Once stretched, the label takes its size delta as an inset from the button: a 400 by 100
  // button leaves it 334 by 60.
  text->transform().Stretch();
  // Clear of the rim: a third of the height at each end, a fifth above and below.
  text->transform().SetSizeDelta({-size.y * 0.66f, -size.y * 0.4f});
  text->bold = true;
  text->wrap = false;
  text->autoSize = true;
  text->fontSizeMax = size.y * 0.4f;
  // The minimum is capped by the maximum so the range can't invert. A button 150 high gets 34 to
  // 60; one under 85 high gets a single fixed size.
  text->fontSizeMin = std::min(kSmallestType, text->fontSizeMax);
  auto* button = t->gameObject().AddComponent<eng::Button>();
  button->pressedScale = kPressedScale;
  AddClickSound(*button);
  // An empty function is accepted and adds no listener; the button then just clicks until the
  // caller adds one.
  if (onClick) button->AddListener(std::move(onClick));
  return button;
}

eng::Button* IconButton(eng::Transform* parent, const std::string& name, const std::string& icon, eng::Vec2 pos,
                        float size, std::function<void()> onClick) {
  eng::Transform* t = Rect(name, parent, pos, {size, size});
  Picture(*t, procgen::kButtonRound, eng::Color::White(), true);
  eng::Transform* glyph = Rect(name + "Icon", t, {0, 0}, {size * 0.56f, size * 0.56f});
  // The icon's box is square, so art of another shape is fitted inside it, not stretched.
  Picture(*glyph, icon)->preserveAspect = true;
  auto* button = t->gameObject().AddComponent<eng::Button>();
  button->pressedScale = kPressedScale;
  AddClickSound(*button);
  if (onClick) button->AddListener(std::move(onClick));
  return button;
}

eng::GameObject* Layer(eng::Transform* parent, const std::string& name, float dim) {
  eng::GameObject* go = eng::GameObject::CreateUI(name, parent);
  go->transform().Stretch();
  go->AddComponent<eng::UIGroup>();
  // With a dim of 0 the layer gets no picture of its own, only the group.
  if (dim > 0) Picture(go->transform(), procgen::kWhite, eng::Color(0.01f, 0.01f, 0.05f, dim), true);
  return go;
}

eng::Transform* Panel(eng::Transform* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                      const std::string& heading) {
  eng::Transform* t = Rect(name, parent, pos, size);
  eng::UIImage* img = Picture(*t, procgen::kPanelHeader, eng::Color::White(), true);
  img->type = eng::ImageType::Sliced;
  // The heading's centre sits 112 below the top edge: in a panel 800 high that is y = 288.
  if (!heading.empty()) {
    // Below the band's rule at the top, not on it.
    eng::Text* title = Words(t, name + "Heading", heading, {0, size.y / 2 - 112}, {size.x - 120, 110}, 70, kGold);
    title->bold = true;
  }
  return t;
}

eng::Slider* VolumeSlider(eng::Transform* parent, const std::string& name, const std::string& label, eng::Vec2 pos) {
  eng::Transform* row = Rect(name + "Row", parent, pos, {820, 150});
  Words(row, name + "Label", label, {0, 45}, {820, 60}, 44, kPale, eng::TextAnchor::MiddleLeft);

  // The slider takes touches over a finger's height; the bar it draws is thinner.
  eng::Transform* track = Rect(name, row, {0, -30}, {820, 130});
  // Fully transparent: it is there to catch touches over the whole 130 units, where the bar is
  // only 56 high.
  Picture(*track, procgen::kWhite, eng::Color::Clear(), true);
  eng::Transform* bar = Rect(name + "Bar", track, {0, 0}, {820, 56});
  eng::UIImage* back = Picture(*bar, procgen::kBarFrame, eng::Color::White());
  back->type = eng::ImageType::Sliced;
  eng::Transform* fillArea = Rect(name + "FillArea", bar, {0, 0}, {-20, -20});
  fillArea->Stretch();
  // Ten units in on each side, so the fill stays inside the frame: 800 by 36 within the 820 by 56
  // bar.
  fillArea->SetSizeDelta({-20, -20});
  eng::Transform* fill = Rect(name + "Fill", fillArea, {0, 0}, {0, 0});
  fill->SetAnchors({0, 0}, {1, 1});
  fill->SetSizeDelta({0, 0});
  Picture(*fill, procgen::kBarFillExp)->type = eng::ImageType::Sliced;
  // The handle's centre keeps to the track, so at either end it stays over it.
  eng::Transform* handleArea = Rect(name + "HandleArea", track, {0, 0}, {0, 0});
  handleArea->Stretch();
  // Narrower than the track by one handle width: 820 - 84 = 736, so the handle's centre stops 42
  // short of either end.
  handleArea->SetSizeDelta({-84, 0});
  eng::Transform* handle = Rect(name + "Handle", handleArea, {0, 0}, {84, 84});
  handle->SetAnchors({1, 0.5f}, {1, 0.5f});
  Picture(*handle, procgen::kButtonRound);

  auto* slider = track->gameObject().AddComponent<eng::Slider>();
  slider->minValue = 0.0001f;
  slider->maxValue = 1;
  slider->fillRect = fill;
  slider->handleRect = handle;
  return slider;
}

}  // namespace ember::menu
