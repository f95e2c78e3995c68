#include "devtools/autoplay/hint_player.h"

#include <string>

#include "battle/skills/skill_zone.h"
#include "battle/zones/number_card_zone.h"
#include "engine/app_context.h"
#include "engine/engine.h"
#include "engine/input_driver.h"
#include "engine/log.h"
#include "tutorial/hint_manager.h"

namespace ember {

namespace {

struct HintPlayerState {
  bool holding = false;
  eng::Vec2 holdAt;
  const void* seenHint = nullptr;  // the hint being read
  std::string seenText;
  float readUntil = 0;  // unscaled time
};
HintPlayerState& S() { return eng::AppContext::Current().Get<HintPlayerState>(); }

using HT = HintManager::HintType;

template <class Zone>
eng::GameObject* CardObject(const eng::Ref<Zone>& zone, int index) {
  Zone* z = zone.get();
  if (!z || index < 0) return nullptr;
  auto cards = z->CardList();
  return size_t(index) < cards.size() ? &cards[size_t(index)]->gameObject() : nullptr;
}

// What the player taps for this hint.
eng::GameObject* TapTarget(const HintManager& manager, const HintManager::Hint& hint) {
  switch (hint.Type) {
    case HT::NumberCard: return CardObject(hint.NumberCardZone, hint.CardIndex);
    case HT::SkillCard: return CardObject(hint.SkillCardZone, hint.CardIndex);
    case HT::Button: return hint.Button ? &hint.Button->gameObject() : nullptr;
    case HT::Normal:
    case HT::SkillManaCost: {
      // Anywhere dismisses it. The label is beside the highlight, over the
      // shade: a tap there reaches nothing of the game (a tap on a skill
      // card's cost would select the card).
      HintDisplay* d = manager.Display();
      return d && d->Label ? &d->Label->gameObject() : nullptr;
    }
  }
  return nullptr;
}

void Tap(eng::GameObject& go) {
  S().holdAt = eng::InputDriver::ScreenCentre(go);
  eng::InputDriver::TouchDown(S().holdAt);
  S().holding = true;
}

// True once the hint has been on screen for the reading time.
bool ReadEnough(const void* hint, const std::string& text) {
  HintPlayerState& s = S();
  const float now = eng::Time::unscaledTime();
  if (s.seenHint != hint || s.seenText != text) {
    s.seenHint = hint;
    s.seenText = text;
    s.readUntil = now + kHintReadTime;
  }
  return now >= s.readUntil;
}

}  // namespace

bool PlayHints() {
  HintPlayerState& s = S();
  if (s.holding) {
    eng::InputDriver::TouchUp(s.holdAt);
    s.holding = false;
    return true;
  }
  bool busy = false;
  for (HintManager* manager : eng::FindObjectsOfType<HintManager>()) {
    if (manager->HintDue()) busy = true;
    const HintManager::Hint* hint = manager->CurrentHint();
    HintDisplay* display = manager->Display();
    if (!hint || !display) continue;
    busy = true;
    // The display shows at the end of the frame the hint was asked for.
    if (!display->Visible() || !ReadEnough(hint, hint->Text)) return true;
    if (eng::GameObject* target = TapTarget(*manager, *hint); target && target->activeInHierarchy()) {
      Tap(*target);
      s.seenHint = nullptr;
    }
    return true;
  }
  if (busy) return true;
  // A scripted tap-to-go-on hint: its catcher covers the screen.
  for (HintDisplay* display : eng::FindObjectsOfType<HintDisplay>()) {
    if (!display->Visible()) continue;
    eng::Transform* catcher = display->transform().Find("HintTapCatcher");
    if (!catcher || !catcher->gameObject().activeInHierarchy()) continue;
    if (!ReadEnough(display, display->HintText ? display->HintText->text : "")) return true;
    Tap(catcher->gameObject());
    s.seenHint = nullptr;
    return true;
  }
  return false;
}

}  // namespace ember
