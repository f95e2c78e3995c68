/*
 * Turns a press of Escape into a click on the first listed close button that can be pressed, and
 * falls back to the scene's own action when there is none.
 */
#include "shell/back_key.h"

#include "engine/engine.h"
#include "engine/input.h"

namespace ember {

eng::Button* BackKey::ShownClose(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    eng::GameObject* go = eng::Engine::Get().Find(name);
    if (!go) continue;
    eng::Button* button = go->GetComponent<eng::Button>();
    // An active button can still be faded out with its panel, so its effective alpha is tested
    // too.
    if (button && button->IsInteractable() && eng::EffectiveAlpha(*go) > 0) return button;
  }
  return nullptr;
}

void BackKey::Back() {
  if (eng::Button* close = ShownClose(closeButtons)) {
    close->Click();
  } else if (nothingOpen) {
    nothingOpen();
  }
}

void BackKey::Update() {
  if (eng::Input::GetKeyDown(eng::Key::Escape)) Back();
}

}  // namespace ember
