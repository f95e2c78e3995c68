/*
 * Shows and hides the settings UI groups and keeps the first-comet flag. Awake hides the panels
 * and sets the pop-up from the flag, and Start then uses that flag up on the map. Opening and
 * closing the settings also stops and restarts game time, while the inner panels leave time alone.
 * Whether something is open is read back from the group's alpha, not from a separate variable.
 */
#include "shell/settings_panel.h"

#include "core/game_names.h"
#include "core/scene_loader.h"
#include "engine/engine.h"
#include "shell/credits_text.h"
#include "shell/manual_pages.h"
#include "shell/progress_reset.h"
#include "shell/saved_flag.h"

namespace ember {

namespace {

// An unset reference is skipped, so callers need no check of their own.
void Show(const eng::Ref<eng::UIGroup>& group, bool shown) {
  if (eng::UIGroup* g = group.get()) g->Show(shown);
}

// Null when the panel is unset or no CreditsText is found, so both callers test the result.
CreditsText* CreditsIn(const eng::Ref<eng::UIGroup>& panel) {
  eng::UIGroup* g = panel.get();
  return g ? g->gameObject().GetComponentInChildren<CreditsText>(true) : nullptr;
}

}  // namespace

void SettingsPanel::Awake() {
  firstComet = SaveDataGeneric<bool>(keys::kFirstComet, true);
  canvasGroup = GetComponent<eng::UIGroup>();
  Show(canvasGroup, false);
  Show(ConfirmationPanel, false);
  Show(CreditsPanel, false);
  Show(ManualPanel, false);
  if (CometPopup) Show(CometPopup, ReadSavedFlag(firstComet, true));
}

void SettingsPanel::Start() {
  // Outside the map the flag stays true, so the pop-up is still due on the first map visit.
  if (eng::SceneManager::ActiveSceneName() != scenes::kMap || !ReadSavedFlag(firstComet, true)) return;
  Show(CometPopup, true);
  firstComet.SetValue(false);
}

bool SettingsPanel::IsOpen() const {
  const eng::UIGroup* g = canvasGroup.get();
  return g && g->alpha > 0;
}

bool SettingsPanel::CometPopupOpen() const {
  const eng::UIGroup* g = CometPopup.get();
  // Alpha alone would count a pop-up whose object is switched off as open.
  return g && g->alpha > 0 && g->gameObject().activeInHierarchy();
}

void SettingsPanel::OpenSettings() {
  Show(canvasGroup, true);
  eng::Time::SetTimeScale(0);
}

void SettingsPanel::CloseSettings() {
  Show(canvasGroup, false);
  // Set to 1 outright: a different scale in force before OpenSettings is not brought back.
  eng::Time::SetTimeScale(1);
}

void SettingsPanel::OpenManual() {
  Show(ManualPanel, true);
  // Each visit starts at the first page.
  if (eng::UIGroup* g = ManualPanel.get())
    if (auto* pages = g->gameObject().GetComponentInChildren<ManualPages>(true)) pages->Show(0);
}
void SettingsPanel::CloseManual() { Show(ManualPanel, false); }
void SettingsPanel::OpenCometPopup() { Show(CometPopup, true); }
void SettingsPanel::CloseCometPopup() { Show(CometPopup, false); }

void SettingsPanel::OpenCredits() {
  Show(CreditsPanel, true);
  if (CreditsText* credits = CreditsIn(CreditsPanel)) credits->Play();
}

void SettingsPanel::CloseCredits() {
  Show(CreditsPanel, false);
  if (CreditsText* credits = CreditsIn(CreditsPanel)) credits->Stop();
}

void SettingsPanel::ButtonTryDelete() { Show(ConfirmationPanel, true); }
void SettingsPanel::ButtonCancelDelete() { Show(ConfirmationPanel, false); }

void SettingsPanel::ButtonConfirmDelete() {
  // Progress goes before the title loads, so that scene starts from the cleared state.
  DeleteAllProgress();
  Show(ConfirmationPanel, false);
  SceneLoader::UpdateBackground();
  SceneLoader::LoadScene(scenes::kTitle);
}

}  // namespace ember
