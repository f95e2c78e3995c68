#pragma once
// The builders of the menus' pieces (panels, buttons, sliders), in the look of
// the game's generated interface art. Every button they make plays the click.
#include <functional>
#include <string>

#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember::menu {

inline const eng::Color kPale = eng::Color::Bytes(205, 210, 235);
inline const eng::Color kGold = eng::Color::Bytes(255, 214, 120);
// 34 layout units of the 1125-wide reference screen: 11.7 pt on a 390 pt phone.
inline constexpr float kSmallestType = 34;
// What a held button shrinks to.
inline constexpr float kPressedScale = 0.94f;

// A button listener calling `fn` on `target` while it is there.
template <class T>
std::function<void()> Call(eng::Ref<T> target, void (T::*fn)()) {
  return [target, fn] {
    if (T* t = target.get()) (t->*fn)();
  };
}

// A text on its own rectangle.
eng::Text* Words(eng::Transform* parent, const std::string& name, const std::string& text, eng::Vec2 pos,
                 eng::Vec2 size, float fontSize, eng::Color color = eng::Color::White(),
                 eng::TextAnchor align = eng::TextAnchor::MiddleCenter);

// "Menu Select" through a UIClick on the button's object, before its other listeners.
void AddClickSound(eng::Button& button);
// Every button of the scene being built gets the click, except cards (they
// have their own sounds) and buttons that have one already.
void AddClickSoundsToControls();

// Primary (orange), secondary (blue), or warning (red: it destroys something).
enum class Look { Primary, Secondary, Warning };

// A pill button with a label kept clear of its rim (smaller type for a long
// label, never below the phone's smallest readable size). It shrinks a
// little while held.
eng::Button* TextButton(eng::Transform* parent, const std::string& name, const std::string& label, eng::Vec2 pos,
                        eng::Vec2 size, std::function<void()> onClick, Look look = Look::Primary);
// A round button with an icon; it shrinks a little while held.
eng::Button* IconButton(eng::Transform* parent, const std::string& name, const std::string& icon, eng::Vec2 pos,
                        float size, std::function<void()> onClick);

// A full-screen layer with a UIGroup, optionally dimming what lies below and
// catching its touches.
eng::GameObject* Layer(eng::Transform* parent, const std::string& name, float dim);
// A framed panel with a heading band at the top.
eng::Transform* Panel(eng::Transform* parent, const std::string& name, eng::Vec2 pos, eng::Vec2 size,
                      const std::string& heading);

// A labelled slider from 0.0001 to 1 (0 would ask the mixer for minus
// infinity decibels).
eng::Slider* VolumeSlider(eng::Transform* parent, const std::string& name, const std::string& label, eng::Vec2 pos);

}  // namespace ember::menu
