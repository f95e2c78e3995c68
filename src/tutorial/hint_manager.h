#pragma once
// A list of hints, set by the content, run one at a time: each waits for its delay
// or its battle turn, shows through the hint display (which pauses the game),
// and is completed by a tap, the selection of its card or the press of its
// button; then the next one follows.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/turn_state.h"
#include "core/analytics.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/ui.h"
#include "tutorial/hint_display.h"

namespace ember {

class NumberCardZone;
class SkillCardZone;

class HintManager : public eng::Component {
 public:
  enum class HintType : int32_t { Normal = 0, NumberCard = 1, SkillCard = 2, SkillManaCost = 3, Button = 4 };

  struct Hint {
    HintType Type = HintType::Normal;
    eng::Ref<ember::NumberCardZone> NumberCardZone;
    eng::Ref<ember::SkillCardZone> SkillCardZone;
    int32_t CardIndex = 0;
    eng::Ref<eng::Button> Button;
    eng::Ref<eng::UIImage> Image;
    std::string Text;
    HintLabel::TextOrientation TextOrientation = HintLabel::TextOrientation::UP;
    float DelayBeforeShowing = 0;
    bool CombatHint = true;
    int32_t TurnNumber = 0;
    TurnState ShowDuringTurn = TurnState::PLAYER;
    bool AnalyticsEventTrigger = false;
    // Its name in the reports, unique among every list of hints and kept
    // when hints are added around it; empty: numbered by its place.
    std::string Id;
    // What the label must leave visible besides the target (the subject the
    // text speaks of); the next hint's target is kept clear as well.
    std::vector<eng::Ref<eng::Transform>> KeepClear;
    // Shared with the button's listener, which may outlive the list.
    std::shared_ptr<bool> buttonClicked = std::make_shared<bool>(false);

    // Just before showing: the card's picture becomes `Image`, or the button
    // starts counting clicks.
    void Initialize();
    void OnButtonClick() { *buttonClicked = true; }
    bool IsComplete() const { return CheckCompletion(); }
    bool CheckCompletion() const;
  };

  // ---- set by the scene
  AnalyticsEvent* tutorialEvent = nullptr;
  std::vector<Hint> Hints;
  // Called once the last hint is completed (at once for an empty list); a
  // scripted section waits on it.
  std::vector<std::function<void()>> OnHintsDone;
  // Added below every hint completed by a tap anywhere, so the player knows
  // how to go on; empty: nothing added.
  std::string TapToContinue;

  // Holds the next hint back until every Hold has its Release: a gate on the
  // scene's opening, or a scene still deciding which hints it shows.
  void Hold() { ++holds_; }
  void Release() {
    if (holds_ > 0) --holds_;
  }
  bool Held() const { return holds_ > 0; }

  int Index() const { return index; }
  bool BetweenHints() const { return betweenHints; }
  // The hint shown and waiting for completion, or null.
  const Hint* CurrentHint() const;
  // A hint is about to show: its turn has come and it waits out its delay,
  // or the list is held back.
  bool HintDue() const;
  HintDisplay* Display() const { return display.get(); }

  // A tap in this frame: the primary button went down, or the first touch began.
  static bool TappedThisFrame();
  static std::string Location(int hintIndex) { return "tutorial hint number " + std::to_string(hintIndex); }
  // A hint's "location" in its reports: by its id, else by its place.
  static std::string Location(const Hint& hint, int hintIndex) {
    return hint.Id.empty() ? Location(hintIndex) : "tutorial hint " + hint.Id;
  }
  // Completed by a tap anywhere (not by its card or button).
  static bool TapsAnywhere(HintType t) { return t == HintType::Normal || t == HintType::SkillManaCost; }

  void Awake() override;
  void Start() override;
  void Update() override;
  std::string TypeName() const override { return "HintManager"; }

 private:
  eng::Routine ShowNext();
  void Report(bool isStart);
  // What the hint at `at` will point at, as the list stands now; or null.
  eng::Transform* NextTarget(size_t at) const;

  eng::Ref<HintDisplay> display;
  int32_t index = -1;
  int64_t startTime = 0;
  bool betweenHints = true;
  int holds_ = 0;
};

const char* HintTypeName(HintManager::HintType t);
bool ParseHintType(const std::string& name, HintManager::HintType& out);

}  // namespace ember
