#pragma once
// A selected skill card waits on the skill switch while its targets are
// chosen. At hand size it would cover the hand and the buttons beside the
// switch; this shrinks it, once it has arrived, to the height of the strip
// the switch sits in.
#include <string>

#include "battle/skills/skill_zone.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace ember {

class HeldCardFit : public eng::Component {
 public:
  eng::Ref<PlayerSkillZone> zone;
  eng::Ref<eng::Transform> spot;  // where held cards wait (the switch)
  float height = 160;             // in the spot's parent's units
  static constexpr float kFitDuration = 0.2f;

  void LateUpdate() override;
  std::string TypeName() const override { return "HeldCardFit"; }

 private:
  eng::Ref<SkillCard> fitted_;
};

}  // namespace ember
