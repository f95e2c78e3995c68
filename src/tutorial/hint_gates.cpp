#include "tutorial/hint_gates.h"

#include <exception>

#include "battle/setup/enemy_info.h"
#include "core/save_manager.h"
#include "core/save_slot.h"
#include "engine/log.h"
#include "tutorial/hint_manager.h"

namespace ember {

void DelayHintIfComingFromTitle::Awake() {
  EnemyInfo* carrier = EnemyInfo::Instance();
  if (!carrier || !carrier->fromMainMenu) return;
  StartRoutine(HoldBack());
}

eng::Routine DelayHintIfComingFromTitle::HoldBack() {
  HintManager* manager = GetComponent<HintManager>();
  if (!manager) co_return;
  eng::Ref<HintManager> ref(manager);
  manager->Hold();
  co_await eng::Seconds{DELAY};
  if (HintManager* m = ref.get()) m->Release();
}

void DisableHintIfMovedNode::Awake() {
  HintManager* manager = GetComponent<HintManager>();
  int32_t current = NodeToShowHintsFor;
  try {
    // No value yet: the map has not stored a move, so the player is on the
    // start node the hints are made for.
    if (!std::holds_alternative<std::monostate>(SaveManager::GetData("CurNode")))
      current = SaveDataGeneric<int32_t>("CurNode").Value();
  } catch (const std::exception& e) {
    // A current node that cannot be read is not the hints' node.
    eng::Log::Error(std::string("[DisableHintIfMovedNode] ") + e.what());
    current = NodeToShowHintsFor + 1;
  }
  if (manager && current != NodeToShowHintsFor) manager->gameObject().SetActive(false);
}

}  // namespace ember
