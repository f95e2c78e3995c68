#pragma once
// The consent asked on the title screen before the game can start: the start
// control and the settings button stay away until the player accepts.
#include <string>

#include "core/game_names.h"
#include "core/save_slot.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace ember {

class GDPRController : public eng::Component {
 public:
  // ---- set by the scene
  eng::Ref<eng::GameObject> startGameText;
  eng::Ref<eng::GameObject> settingsButton;
  eng::Ref<eng::GameObject> GDPRpanel;

  SaveDataGeneric<bool> isGDPRaccepted{keys::kGdpr};

  // The privacy terms that ship with the game, in the system browser.
  void GDPRViewTerms();
  void GDPRAccept();
  bool Accepted();

  void Awake() override;
  std::string TypeName() const override { return "GDPRController"; }
};

}  // namespace ember
