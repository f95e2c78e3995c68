#pragma once
// The consent asked on the title screen before the game can start: the start
// control and the settings button stay away until the player accepts.
#include <string>

#include "core/game_names.h"
#include "core/save_slot.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember {

class GDPRController : public eng::Component {
 public:
  // ---- set by the scene
  eng::Ref<eng::GameObject> startGameText;
  eng::Ref<eng::GameObject> settingsButton;
  eng::Ref<eng::GameObject> GDPRpanel;
  // The terms inside the game: a browser may not be there, or may not show
  // what it was handed. May be absent.
  eng::Ref<eng::UIGroup> termsPanel;
  eng::Ref<eng::Text> termsText;
  eng::Ref<eng::Text> termsNote;  // whether a browser took the page too

  SaveDataGeneric<bool> isGDPRaccepted{keys::kGdpr};

  // The privacy terms that ship with the game, in the system browser, and
  // in the game's own panel over the consent.
  void GDPRViewTerms();
  void CloseTerms();
  void GDPRAccept();
  bool Accepted();

  void Awake() override;
  std::string TypeName() const override { return "GDPRController"; }
};

}  // namespace ember
