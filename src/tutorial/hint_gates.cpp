#include "tutorial/hint_gates.h"

#include "battle/setup/enemy_info.h"
#include "core/saved_values.h"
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
  co_await eng::Seconds{kDelay};
  if (HintManager* m = ref.get()) m->Release();
}

void DisableHintIfMovedNode::Awake() {
  HintManager* manager = GetComponent<HintManager>();
  // No value yet: the map has not stored a move, so the player is on the
  // start node the hints are made for.
  const int32_t current = SavedCurNode(NodeToShowHintsFor);
  if (manager && current != NodeToShowHintsFor) manager->gameObject().SetActive(false);
}

}  // namespace ember
