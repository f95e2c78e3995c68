#pragma once
// The title screen's start control: a new player goes into the tutorial
// battle, everyone else to the map.
#include <string>

#include "core/game_names.h"
#include "core/save_slot.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace ember {

class EnemyInfo;

class TitleSceneSwitch : public eng::Component {
 public:
  eng::Ref<EnemyInfo> enemyInfo;  // found on the first frame
  SaveDataGeneric<bool> GDPRaccepted{keys::kGdpr};

  // Nothing happens until consent is given.
  void SwitchScene();

  void Start() override;
  std::string TypeName() const override { return "TitleSceneSwitch"; }

 private:
  EnemyInfo* Carrier();
};

}  // namespace ember
