/*
 * Holds the title screen back until consent is given. Awake reads the flag and, without consent,
 * puts the panel up in place of the start text and settings button; GDPRAccept sets the flag and
 * reverses that. Viewing or closing the terms leaves the consent as it was.
 */
#include "shell/gdpr_controller.h"

#include "core/game_names.h"
#include "engine/log.h"
#include "engine/services/web_page.h"
#include "shell/privacy_page.h"
#include "shell/saved_flag.h"

namespace ember {

namespace {
void SetActive(const eng::Ref<eng::GameObject>& go, bool on) {
  if (eng::GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

void GDPRController::Awake() {
  isGDPRaccepted = SaveDataGeneric<bool>(keys::kGdpr, false);
  if (Accepted()) {
    // The start text and settings button are not touched here, so they stay as the scene built
    // them.
    SetActive(GDPRpanel, false);
    return;
  }
  SetActive(startGameText, false);
  SetActive(settingsButton, false);
  SetActive(GDPRpanel, true);
}


bool GDPRController::Accepted() { return ReadSavedFlag(isGDPRaccepted, false); }

void GDPRController::GDPRViewTerms() {
  const std::string url = PrivacyPageUrl();
  const bool opened = !url.empty() && eng::services::WebPage::Open(url);  // a failure is logged
  // The panel is filled whether or not the browser opened, so the terms can be read either way.
  eng::UIGroup* panel = termsPanel.get();
  if (!panel) return;
  if (eng::Text* text = termsText.get()) {
    const std::string terms = PrivacyTermsText();
    text->text = terms.empty() ? "The privacy terms are missing from this copy of the game." : terms;
  }
  if (eng::Text* note = termsNote.get())
    note->text = opened ? "They are open in your web browser too." : "No web browser could show them; here they are.";
  panel->Show(true);
}

void GDPRController::CloseTerms() {
  if (eng::UIGroup* panel = termsPanel.get()) panel->Show(false);
}

void GDPRController::GDPRAccept() {
  isGDPRaccepted.SetValue(true);
  SetActive(GDPRpanel, false);
  SetActive(startGameText, true);
  SetActive(settingsButton, true);
}

}  // namespace ember
