#pragma once
// The settings panel: while open the game stands still (time scale 0). It
// offers the manual, the credits, the comet pop-up (shown by itself on the
// first map visit) and the deletion of all progress behind a confirmation.
#include <string>

#include "core/game_names.h"
#include "core/save_slot.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember {

class SettingsPanel : public eng::Component {
 public:
  // ---- set by the scene
  eng::Ref<eng::UIGroup> ConfirmationPanel;
  eng::Ref<eng::UIGroup> CreditsPanel;  // holds a CreditsText
  eng::Ref<eng::UIGroup> ManualPanel;
  eng::Ref<eng::UIGroup> CometPopup;    // may be absent

  SaveDataGeneric<bool> firstComet{keys::kFirstComet};

  void OpenSettings();
  void CloseSettings();
  void OpenManual();
  void CloseManual();
  void OpenCometPopup();
  void CloseCometPopup();
  void OpenCredits();
  void CloseCredits();
  void ButtonTryDelete();
  void ButtonCancelDelete();
  // Deletes all progress, then back to the title.
  void ButtonConfirmDelete();

  bool IsOpen() const;
  bool CometPopupOpen() const;

  void Awake() override;
  void Start() override;
  std::string TypeName() const override { return "SettingsPanel"; }

 private:
  eng::Ref<eng::UIGroup> canvasGroup;
};

}  // namespace ember
