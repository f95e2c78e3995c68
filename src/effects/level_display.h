#pragma once
// "Level N" under each side's portrait: the enemy's from the enemy carrier,
// the player's from the shared level variable.
#include <string>

#include "core/vars.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember {

class DisplayEnemyLevel : public eng::Component {
 public:
  eng::Ref<eng::Text> text;  // its own text when not set
  void Start() override;
  std::string TypeName() const override { return "DisplayEnemyLevel"; }
};

class DisplayPlayerLevel : public eng::Component {
 public:
  eng::Ref<eng::Text> text;  // its own text when not set
  intVar* playerLevel = nullptr;
  void Start() override;
  std::string TypeName() const override { return "DisplayPlayerLevel"; }
};

}  // namespace ember
