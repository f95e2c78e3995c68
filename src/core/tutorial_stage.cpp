#include "core/tutorial_stage.h"

#include "core/analytics.h"
#include "core/game_names.h"
#include "core/save_slot.h"
#include "engine/log.h"

namespace ember {

std::string TutorialStageName(TutorialStage s) {
  switch (s) {
    case TutorialStage::START: return "START";
    case TutorialStage::FIGHT1: return "FIGHT1";
    case TutorialStage::MAP1: return "MAP1";
    case TutorialStage::FIGHT2: return "FIGHT2";
    case TutorialStage::MAP2: return "MAP2";
    case TutorialStage::FIGHT3: return "FIGHT3";
    case TutorialStage::FINISHED: return "FINISHED";
  }
  return std::to_string(static_cast<int32_t>(s));
}

TutorialStage TutorialStageExtensions::Next(TutorialStage s) {
  // The first fight ends the tutorial: the map stages are only reached from a
  // stored MAP1. The third fight is the last stage there is, so it finishes too
  // rather than stepping onto a value that names no stage.
  switch (s) {
    case TutorialStage::START: return TutorialStage::FIGHT1;
    case TutorialStage::MAP1: return TutorialStage::FIGHT2;
    case TutorialStage::FIGHT2: return TutorialStage::MAP2;
    case TutorialStage::MAP2: return TutorialStage::FIGHT3;
    case TutorialStage::FIGHT1:
    case TutorialStage::FIGHT3:
    case TutorialStage::FINISHED: return TutorialStage::FINISHED;
  }
  return TutorialStage::FINISHED;  // a stored value outside the enumeration
}

// START while nothing is stored (the key table's default); creates nothing.
TutorialStage TutorialProgress::Stage() { return SaveDataGeneric<TutorialStage>(keys::kTutorialProgress).Value(); }

void TutorialProgress::SetStage(TutorialStage s) {
  SaveDataGeneric<TutorialStage>(keys::kTutorialProgress).SetValue(s);
}

void TutorialProgress::Advance(bool fromMap) {
  const TutorialStage now = Stage();
  if (fromMap && now != TutorialStage::MAP1 && now != TutorialStage::MAP2) {
    eng::Log::Info("[TutorialProgress] Did not advance; progress already recorded");
    return;
  }
  const TutorialStage next = TutorialStageExtensions::Next(now);
  SetStage(next);
  AnalyticsManager::TutorialProgression(static_cast<int32_t>(next));
  eng::Log::Info("[TutorialProgress] Advanced: " + TutorialStageName(next));
}

}  // namespace ember
