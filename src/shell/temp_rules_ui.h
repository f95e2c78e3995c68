#pragma once
// The older rules panel: rule pages one after another, then the map; and the
// same deletion of all progress as the settings panel.
#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/ref.h"

namespace ember {

class TempRulesUI : public eng::Component {
 public:
  // ---- set by the scene
  eng::Ref<eng::GameObject> StepPanel;  // its children are the pages; may be absent
  eng::Ref<eng::GameObject> ConfirmationPanel;

  int32_t stepCounter = 0;

  // The next page; after the last one, the map.
  void ButtonStepMove();
  void ButtonPlay();
  void ButtonTryDelete();
  void ButtonCancelDelete();
  void ButtonConfirmDelete();

  void Start() override;
  std::string TypeName() const override { return "TempRulesUI"; }
};

}  // namespace ember
