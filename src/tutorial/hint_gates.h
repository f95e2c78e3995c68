#pragma once
// Two gates on the map's hints: hold them back while the map's opening
// transition plays after the title screen, and switch them off unless the
// player stands on the node they were made for.
#include <cstdint>

#include "engine/object.h"
#include "engine/routine.h"

namespace ember {

class DelayHintIfComingFromTitle : public eng::Component {
 public:
  static constexpr float kDelay = 3.5f;  // seconds of game time
  void Awake() override;
  std::string TypeName() const override { return "DelayHintIfComingFromTitle"; }

 private:
  eng::Routine HoldBack();
};

class DisableHintIfMovedNode : public eng::Component {
 public:
  int32_t NodeToShowHintsFor = 1;  // the enemyIndex of the node the hints speak of
  void Awake() override;
  std::string TypeName() const override { return "DisableHintIfMovedNode"; }
};

}  // namespace ember
