/*
 * Runs the hints in `Hints` one after another. ShowNext, a routine, moves `index` on, waits for
 * the hint's turn and delay, finds its target and hands it to the display; Update then polls the
 * hint and, once it is complete, starts ShowNext again. `betweenHints` divides the work: while it
 * is true CurrentHint is null and Update does nothing, and ShowNext clears it only when a hint is
 * on show. A skipped hint starts the next ShowNext before its own returns, so the chain goes on to
 * the end of the list.
 */
#include "tutorial/hint_manager.h"

#include <cmath>
#include <exception>

#include "battle/skills/skill_card.h"
#include "battle/skills/skill_zone.h"
#include "battle/zones/number_card_zone.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"

namespace ember {

using HT = HintManager::HintType;

namespace {

// CardList returns its list by value, so the size check and the lookup use the one copy. No zone,
// a negative index or one past the end gives null: in a zone of three cards, index 3 does.
template <class Zone>
auto CardAt(const eng::Ref<Zone>& zone, int index) {
  using CardPtr = typename decltype(zone->CardList())::value_type;
  Zone* z = zone.get();
  if (!z || index < 0) return CardPtr(nullptr);
  auto cards = z->CardList();
  return size_t(index) < cards.size() ? cards[size_t(index)] : CardPtr(nullptr);
}

// The first image tagged "HintTarget", depth first among the active objects
// of `root` (itself included).
eng::UIImage* TaggedImage(eng::GameObject& root) {
  eng::UIImage* found = nullptr;
  eng::detail::VisitTree<eng::UIImage>(root.transform(), false, [&](eng::UIImage* img) {
    if (!img->gameObject().CompareTag("HintTarget")) return true;
    found = img;
    return false;
  });
  return found;
}

}  // namespace

void HintManager::Hint::Initialize() {
  switch (Type) {
    case HT::NumberCard:
      if (auto* card = CardAt(NumberCardZone, CardIndex)) Image = eng::Ref<eng::UIImage>(card->GetComponent<eng::UIImage>());
      break;
    case HT::SkillCard:
      if (auto* card = CardAt(SkillCardZone, CardIndex)) Image = eng::Ref<eng::UIImage>(card->GetComponent<eng::UIImage>());
      break;
    case HT::SkillManaCost:
      if (auto* card = CardAt(SkillCardZone, CardIndex)) Image = eng::Ref<eng::UIImage>(TaggedImage(card->gameObject()));
      break;
    case HT::Button:
      if (eng::Button* b = Button.get()) {
        // The listener holds the flag weakly: once the hints are gone, lock() gives null and a
        // late click does nothing.
        std::weak_ptr<bool> clicked = buttonClicked;
        b->AddListener([clicked] {
          if (auto c = clicked.lock()) *c = true;
        });
      }
      break;
    case HT::Normal:
      break;
  }
}

// Selection is read as it stands now and a button's click is remembered, but a tap counts only in
// the frame it happens, so this must be polled every frame.
bool HintManager::Hint::CheckCompletion() const {
  switch (Type) {
    case HT::Normal:
    case HT::SkillManaCost:
      return TappedThisFrame();
    case HT::NumberCard: {
      auto* card = CardAt(NumberCardZone, CardIndex);
      return card && NumberCardZone->IsInSelected(card);
    }
    case HT::SkillCard: {
      auto* card = CardAt(SkillCardZone, CardIndex);
      return card && SkillCardZone->IsInSelected(card);
    }
    case HT::Button:
      return *buttonClicked;
  }
  return false;
}

bool HintManager::TappedThisFrame() {
  if (eng::Input::GetMouseButtonDown(0)) return true;
  return eng::Input::touchCount() > 0 && eng::Input::GetTouch(0).phase == eng::TouchPhase::Began;
}

void HintManager::Awake() { display = eng::Ref<HintDisplay>(GetComponent<HintDisplay>()); }

void HintManager::Start() {
  index = -1;
  StartRoutine(ShowNext());
}

const HintManager::Hint* HintManager::CurrentHint() const {
  if (betweenHints || index < 0 || size_t(index) >= Hints.size()) return nullptr;
  return &Hints[size_t(index)];
}

bool HintManager::HintDue() const {
  if (!betweenHints) return false;
  if (Held()) return true;  // one may come once released
  // Before the list has begun, the first hint is the one to come.
  const size_t next = index < 0 ? 0 : size_t(index);
  // After the last hint `betweenHints` stays true, so this check is what says that nothing more is
  // coming.
  if (next >= Hints.size()) return false;
  const Hint& h = Hints[next];
  return !h.CombatHint || (TurnStatics::CurrentTurn() == h.ShowDuringTurn && TurnStatics::TurnNumber() == h.TurnNumber);
}

void HintManager::Report(bool isStart) {
  if (!tutorialEvent) return;
  ParamMap parameters;
  parameters.Add("isstart", isStart);
  parameters.Add("location", Location(Hints[size_t(index)], index));
  // Whole seconds, each end truncated first: shown at 3.9 and completed at 5.1 gives 5 - 3 = 2.
  if (!isStart) parameters.Add("duration", int64_t(std::trunc(eng::Time::time())) - startTime);
  // A throw from here would leave Update before it starts the next hint, so a failed report is
  // logged and the list goes on.
  try {
    tutorialEvent->Invoke(parameters);
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[HintManager] Hint report not sent: ") + e.what());
  }
}

eng::Routine HintManager::ShowNext() {
  if (HintDisplay* d = display.get()) d->Hide();
  while (Held()) co_await eng::EndOfFrame{};
  ++index;
  if (index < 0 || size_t(index) >= Hints.size()) {
    // Emptied before the calls, so each callback runs once and may itself add to OnHintsDone
    // without upsetting the loop.
    auto done = OnHintsDone;
    OnHintsDone.clear();
    for (auto& call : done) call();
    co_return;
  }
  betweenHints = true;
  // An index, not a reference, is kept across the waits below, since a change to `Hints` meanwhile
  // could move its elements.
  const size_t at = size_t(index);
  if (Hints[at].CombatHint) {
    while (!(TurnStatics::CurrentTurn() == Hints[at].ShowDuringTurn && TurnStatics::TurnNumber() == Hints[at].TurnNumber)) {
      // A hint for the PLAYER part of turn 2 that finds turn 2 already at ENEMY keeps waiting
      // until the number reads 3, then is skipped.
      if (Hints[at].TurnNumber < TurnStatics::TurnNumber()) {
        eng::Log::Info("SKIPPING HINT");
        StartRoutine(ShowNext());
        co_return;
      }
      co_await eng::EndOfFrame{};
    }
  }
  if (Hints[at].DelayBeforeShowing > 0) co_await eng::Seconds{Hints[at].DelayBeforeShowing};

  Hint& hint = Hints[at];
  hint.Initialize();
  if (hint.Type != HT::Normal && hint.Type != HT::Button && !hint.Image) {
    // Waiting on a card that is not there would hold the player forever.
    eng::Log::Error("[HintManager] Hint " + std::to_string(index) + ": no card at index " +
                    std::to_string(hint.CardIndex) + " of its zone; skipping it");
    StartRoutine(ShowNext());
    co_return;
  }
  if (hint.Type == HT::Button && !(hint.Button && hint.Button->gameObject().activeInHierarchy())) {
    // A button that is not on screen can never be pressed.
    eng::Log::Warning("[HintManager] Hint " + std::to_string(index) + ": its button is missing or hidden; skipping it");
    StartRoutine(ShowNext());
    co_return;
  }
  // Tap-anywhere hints stay out of this test: the tap that ended the hint before could still count
  // in this frame.
  if ((hint.Type == HT::NumberCard || hint.Type == HT::SkillCard) && hint.IsComplete()) {
    // The player was ahead of the hint: showing it would flash it for a frame.
    eng::Log::Info("[HintManager] Hint " + std::to_string(index) + " already done; going on");
    if (hint.AnalyticsEventTrigger) {
      startTime = int64_t(std::trunc(eng::Time::time()));
      Report(true);
      Report(false);
    }
    StartRoutine(ShowNext());
    co_return;
  }
  std::vector<eng::Transform*> keepClear;
  for (const auto& k : hint.KeepClear)
    if (eng::Transform* t = k.get()) keepClear.push_back(t);
  if (eng::Transform* next = NextTarget(at + 1)) keepClear.push_back(next);
  std::string text = hint.Text;
  if (TapsAnywhere(hint.Type) && !TapToContinue.empty()) text += "\n" + TapToContinue;
  // A tap-anywhere hint takes the tap on its highlight too: a tap on a skill
  // card's gem must not also select the card (the next hint would flash).
  if (HintDisplay* d = display.get())
    d->ShowHint(hint.Image.get(), text, hint.TextOrientation, TapsAnywhere(hint.Type), nullptr, std::move(keepClear));
  betweenHints = false;
  if (hint.AnalyticsEventTrigger) {
    Report(true);
    startTime = int64_t(std::trunc(eng::Time::time()));
  }
}

// The next hint has not been initialized yet, so for card types its `Image` cannot be relied on;
// the card is looked up in its zone instead, and a mana cost hint keeps the whole card clear.
eng::Transform* HintManager::NextTarget(size_t at) const {
  if (at >= Hints.size()) return nullptr;
  const Hint& h = Hints[at];
  switch (h.Type) {
    case HT::Normal: return h.Image ? &h.Image->transform() : nullptr;
    case HT::Button: return h.Button ? &h.Button->transform() : nullptr;
    case HT::NumberCard:
      if (auto* card = CardAt(h.NumberCardZone, h.CardIndex)) return &card->transform();
      return nullptr;
    case HT::SkillCard:
    case HT::SkillManaCost:
      if (auto* card = CardAt(h.SkillCardZone, h.CardIndex)) return &card->transform();
      return nullptr;
  }
  return nullptr;
}

void HintManager::Update() {
  const Hint* hint = CurrentHint();
  if (!hint || !hint->IsComplete()) return;
  // Reported while `index` still names the finished hint; ShowNext moves it on.
  if (hint->AnalyticsEventTrigger) Report(false);
  betweenHints = true;
  StartRoutine(ShowNext());
}

const char* HintTypeName(HT t) {
  switch (t) {
    case HT::Normal: return "Normal";
    case HT::NumberCard: return "NumberCard";
    case HT::SkillCard: return "SkillCard";
    case HT::SkillManaCost: return "SkillManaCost";
    case HT::Button: return "Button";
  }
  return "?";
}

// Goes through HintTypeName, so both directions share one spelling; a new type must be added to
// this list too. `out` is untouched on failure.
bool ParseHintType(const std::string& name, HT& out) {
  for (HT t : {HT::Normal, HT::NumberCard, HT::SkillCard, HT::SkillManaCost, HT::Button})
    if (name == HintTypeName(t)) {
      out = t;
      return true;
    }
  return false;
}

}  // namespace ember
