#include "scenes/back_key_setup.h"

#include "scenes/menu_widgets.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "shell/back_key.h"
#include "shell/settings_panel.h"

namespace ember {

namespace {

// The settings panel's own panels lie over it; the comet note lies beside.
const std::vector<std::string> kSettingsCloses = {"CancelDeleteButton", "CloseManualButton", "CloseCreditsButton",
                                                  "CloseCometPopupButton", "CloseSettingsButton"};

// "Quit Emberlode?" over everything of the title, hidden until Esc asks.
eng::UIGroup* BuildQuitQuestion() {
  auto* canvas = eng::GameObject::CreateUI("QuitCanvas");
  canvas->AddComponent<eng::Canvas>()->sortingOrder = 800;
  eng::GameObject* layer = menu::Layer(&canvas->transform(), "QuitPanel", 0.8f);
  eng::Transform* box = menu::Panel(&layer->transform(), "QuitBox", {0, 0}, {940, 700}, "QUIT EMBERLODE?");
  menu::Words(box, "QuitText", "Your progress is kept.", {0, 40}, {800, 160}, 44, menu::kPale);
  auto* group = layer->GetComponent<eng::UIGroup>();
  eng::Ref<eng::UIGroup> ref(group);
  menu::TextButton(
      box, "CancelQuitButton", "CANCEL", {-210, -220}, {380, 130},
      [ref] {
        if (ref) ref->Show(false);
      },
      menu::Look::Secondary);
  menu::TextButton(box, "ConfirmQuitButton", "QUIT", {210, -220}, {380, 130}, [] { eng::Engine::Get().RequestQuit(); },
                   menu::Look::Warning);
  group->Show(false);
  return group;
}

}  // namespace

void AddBackKey(BackKeyScene scene) {
  auto* key = eng::GameObject::Create("BackKey")->AddComponent<BackKey>();
  if (scene == BackKeyScene::Title) {
    key->closeButtons = {"CancelQuitButton", "ClosePrivacyTermsButton", "PurchaseCancelButton", "CloseTipJarButton"};
    key->closeButtons.insert(key->closeButtons.end(), kSettingsCloses.begin(), kSettingsCloses.end());
#ifndef __EMSCRIPTEN__  // a page is left by the browser, not quit
    eng::Ref<eng::UIGroup> quit(BuildQuitQuestion());
    key->nothingOpen = [quit] {
      if (quit) quit->Show(true);
    };
#endif
    return;
  }
  // A shrine's MOVE ON gives the shrine up: Esc never presses it.
  key->closeButtons = {"StatBoxClose"};
  key->closeButtons.insert(key->closeButtons.begin(), kSettingsCloses.begin(), kSettingsCloses.end());
  key->nothingOpen = [] {
    if (SettingsPanel* settings = eng::FindObjectOfType<SettingsPanel>()) settings->OpenSettings();
  };
}

}  // namespace ember
