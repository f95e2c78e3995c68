/*
 * Puts a consent panel in place of the start text and settings button until the saved flag is
 * true. Awake picks the state from the save, and GDPRAccept stores the flag before it undoes what
 * Awake hid.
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
    SetActive(GDPRpanel, false);
    // The start text and settings button are not touched on this path, so they keep the state the
    // scene gave them.
    return;
  }
  SetActive(startGameText, false);
  SetActive(settingsButton, false);
  SetActive(GDPRpanel, true);
}

bool GDPRController::Accepted() { return ReadSavedFlag(isGDPRaccepted, false); }

void GDPRController::GDPRViewTerms() {
  const std::string url = PrivacyPageUrl();
  if (url.empty()) return;  // already logged
  eng::services::WebPage::Open(url);
}

void GDPRController::GDPRAccept() {
  isGDPRaccepted.SetValue(true);
  SetActive(GDPRpanel, false);
  SetActive(startGameText, true);
  SetActive(settingsButton, true);
}

}  // namespace ember
