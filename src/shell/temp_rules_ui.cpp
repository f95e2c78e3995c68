/*
 * Steps through rule pages that are the children of one panel, and offers a confirmed deletion of
 * progress that ends at the title. Start leaves only page 0 active, and ButtonStepMove relies on
 * that, since it hides just the page before the new one.
 */
#include "shell/temp_rules_ui.h"

#include "core/game_names.h"
#include "core/scene_loader.h"
#include "engine/log.h"
#include "shell/progress_reset.h"

namespace ember {

namespace {

// Gives null for a missing panel or an index outside its children, which SetActive ignores.
eng::GameObject* Page(const eng::Ref<eng::GameObject>& panel, int index) {
  eng::GameObject* p = panel.get();
  if (!p || index < 0 || index >= p->transform().childCount()) return nullptr;
  return &p->transform().GetChild(index)->gameObject();
}

void SetActive(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void TempRulesUI::Start() {
  if (eng::GameObject* panel = StepPanel.get()) {
    for (int i = 0; i < panel->transform().childCount(); ++i) SetActive(Page(StepPanel, i), false);
    SetActive(Page(StepPanel, 0), true);
  }
  SetActive(ConfirmationPanel.get(), false);
}

void TempRulesUI::ButtonStepMove() {
  ++stepCounter;
  eng::Log::Info(std::to_string(stepCounter));
  // With 3 pages, two presses show pages 1 and 2, and the third makes the counter 3 and loads the
  // map. A missing panel counts as 0 pages, so the first press leaves.
  const int pages = StepPanel ? StepPanel->transform().childCount() : 0;
  if (stepCounter >= pages) {
    SceneLoader::LoadScene(scenes::kMap);
    return;
  }
  SetActive(Page(StepPanel, stepCounter - 1), false);
  SetActive(Page(StepPanel, stepCounter), true);
}

void TempRulesUI::ButtonPlay() { SceneLoader::LoadScene(scenes::kMap); }
void TempRulesUI::ButtonTryDelete() { SetActive(ConfirmationPanel.get(), true); }
void TempRulesUI::ButtonCancelDelete() { SetActive(ConfirmationPanel.get(), false); }

void TempRulesUI::ButtonConfirmDelete() {
  DeleteAllProgress();
  SetActive(ConfirmationPanel.get(), false);
  SceneLoader::UpdateBackground();
  SceneLoader::LoadScene(scenes::kTitle);
}

}  // namespace ember
