/*
 * Turns the player's current selections into at most one move per call of TurnUpdate, trying a
 * capture, then a lay, then a skill, then a mulligan. A capture or lay is handed back unplayed for
 * the caller to run. A skill or mulligan is played here instead and yields an empty handle, so the
 * turn goes on; a flag blocks further moves until its sequence ends.
 */
#include "battle/player/player_character.h"

#include <exception>

#include "battle/cards/refusal.h"
#include "battle/match/match_manager.h"
#include "battle/match/move_to_table.h"
#include "battle/player/mulligan.h"
#include "battle/turn_state.h"
#include "engine/log.h"

namespace ember {

void PlayerCharacter::Awake() {
  Character::Awake();
  if (!playerCardZone) playerCardZone = GetComponent<PlayerZone>();
  if (!mull) mull = GetComponent<Mulligan>();
  if (!playerCardZone) eng::Log::Error("PlayerCharacter: no player hand zone on " + gameObject().name());
  if (!skillUse_) {
    if (eng::Component* zone = SkillHand().component()) skillUse_ = InterfaceOn<ISkillUse>(&zone->gameObject());
    if (!skillUse_) skillUse_ = InterfaceOn<ISkillUse>(&gameObject());
  }
}


eng::tween::Sequence PlayerCharacter::TryCapture(PlayerZone& hand) {
  TableZone* table = TableCardZone();
  // A capture plays exactly one hand card. Two entries are listed only for a
  // frame after a tap on another card (the old one's deselection is queued),
  // or in the mulligan state; neither is a capture.
  if (!table || hand.SelectedList().size() != 1 || !hand.ConfirmMatch(*table)) return {};
  MatchManager* matcher = Matcher();
  if (!matcher) {
    eng::Log::Error("PlayerCharacter: no MatchManager; the capture cannot be resolved");
    return {};
  }
  return matcher->Match(hand, *this);
}

// Refuses a table selection whose sum exceeds the hand's, for example 3 and 4 picked against a 5:
// 7 is over 5, so the last pick is refused with both values in the note.
void PlayerCharacter::CheckTablePick(const PlayerZone& hand) {
  const TableZone* table = TableCardZone();
  const std::vector<NumberCard*> picked = table ? table->SelectedList() : std::vector<NumberCard*>{};
  const std::vector<NumberCard*> chosen = hand.SelectedList();
  ISkillUse::SelectedSkill skill;
  // A skill's targets may be any cards.
  const bool skillChosen = skillUse_ && skillUse_->FirstSelected(skill);
  if (skillChosen || hand.CurState != PlayerZone::STATE::Normal || chosen.size() != 1 || picked.empty() ||
      table->Sum <= hand.Sum) {
    // Forgetting the last refusal lets the same excessive selection be refused again once it has
    // been undone and remade.
    overPick_ = {};
    return;
  }
  const OverPick now{chosen.front(), picked.size(), table->Sum};
  // TurnUpdate runs every frame, so without this comparison an unchanged selection would signal
  // its refusal on each of them.
  if (now == overPick_) return;
  overPick_ = now;
  std::vector<int> values;
  for (const NumberCard* c : picked) values.push_back(c->CardValue());
  SignalRefusal(picked.back(), refusal_notes::TooMuch(values, hand.Sum));
}

// Returns true whenever a skill is selected, even if TryActivate yields no sequence; false means
// no skill is selected and leaves the mulligan free to start.
bool PlayerCharacter::TrySkill() {
  ISkillUse* skills = skillUse_.get();
  ISkillUse::SelectedSkill selected;
  if (!skills || !skills->FirstSelected(selected)) return false;
  eng::tween::Sequence effect = skills->TryActivate(int(Mana));
  if (!effect || !effect.IsActive()) return true;

  eng::Log::Info("Using Skill Card");
  isUsingSkill = true;
  eng::Ref<PlayerCharacter> self(this);
  effect.AppendCallback([self] {
    if (PlayerCharacter* p = self.get()) p->isUsingSkill = false;
  });
  // Copied into the callback because the local selection is gone by the time the sequence runs.
  const int cost = selected.manaCost;
  // Inserted at 0, the cost is paid as the effect starts, while the appended callback above frees
  // the turn at its end.
  effect.InsertCallback(0, [self, cost] {
    if (PlayerCharacter* p = self.get()) p->ModifyMana(-cost);
  });
  effect.Play();
  skillSequence_ = effect;

  parameters.Clear();
  parameters.Add("Round number", int32_t(TurnStatics::TurnNumber()));
  parameters.Add("Skill name", selected.name);
  if (skillCardEvent) {
    // A failing analytics listener is only logged, so the used cards are still discarded below.
    try {
      skillCardEvent->Invoke(parameters);
    } catch (const std::exception& e) {
      eng::Log::Error(std::string("PlayerCharacter: the skill event was not sent: ") + e.what());
    }
  }
  skills->DiscardUsed();
  return true;
}

void PlayerCharacter::TryMulligan() {
  Mulligan* m = mull.get();
  // Taking the confirmation here spends it even if the sequence below turns out empty; the player
  // must then confirm again.
  if (!m || !m->TakeConfirmation()) return;
  eng::tween::Sequence seq = m->DeleteCardSequence();
  if (!seq || !seq.IsActive()) return;
  isUsingMulligan = true;
  eng::Ref<PlayerCharacter> self(this);
  seq.AppendCallback([self] {
    if (PlayerCharacter* p = self.get()) p->isUsingMulligan = false;
  });
  seq.Play();
  mulliganSequence_ = seq;
}

eng::tween::Sequence PlayerCharacter::TurnUpdate() {
  if (isUsingSkill && !skillSequence_.IsActive()) isUsingSkill = false;
  if (isUsingMulligan && !mulliganSequence_.IsActive()) isUsingMulligan = false;
  if (isUsingSkill || isUsingMulligan) return {};

  PlayerZone* hand = playerCardZone.get();
  if (!hand) return {};
  if (hand->CardList().empty()) {
    // Nothing to play (hands can only differ after an unusual skill or
    // cheat); waiting would stall the battle.
    eng::Log::Warning("PlayerCharacter: no card in hand; the turn passes");
    // An empty sequence, unlike an empty handle, counts as a move, which is what ends the turn.
    return eng::tween::NewSequence();
  }

  // Tried before the lay, so a selected card that can capture does so instead of going to the
  // table.
  if (eng::tween::Sequence capture = TryCapture(*hand)) return capture;
  CheckTablePick(*hand);

  if (MoveToTable* mover = Mover(); mover && mover->PlayerCanMoveToTable()) {
    if (NumberCard* card = hand->FirstSelected()) {
      eng::tween::Sequence lay = mover->ToTable(*hand, *card);
      eng::Ref<PlayerCharacter> self(this);
      // The mana is granted at the start of the lay, and only once the caller plays the sequence;
      // building it changes nothing in Mana.
      lay.InsertCallback(0, [self] {
        if (PlayerCharacter* p = self.get()) p->ModifyMana(MANA_ON_DROP);
      });
      return lay;
    }
  }

  // A selected skill card keeps the mulligan from starting.
  if (TrySkill()) return {};
  TryMulligan();
  return {};
}

}  // namespace ember
