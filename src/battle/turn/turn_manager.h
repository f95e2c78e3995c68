#pragma once
// Runs a battle from the opening deal to victory or defeat. Each hand deals
// three cards to both sides (and four to the table in the first hand); the
// sides then alternate single moves, the hand's opener first, until both
// hands are empty; the damage exchange and the winner check follow, and the
// other side opens the next hand.
//
// The turn state (CurrentTurn, StartTurn, TurnNumber) is static and read
// everywhere as TurnManager::CurrentTurn() and so on; only this component
// writes it.
#include <string>

#include "battle/cards/deck.h"
#include "battle/model/battle_model.h"
#include "battle/seams.h"
#include "battle/turn_state.h"
#include "battle/zones/number_card_zone.h"
#include "core/analytics.h"
#include "core/boxed.h"
#include "core/vars.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember {

class DamageManager;
class MoveToTable;
class Mulligan;
class PlayerCharacter;
class EnemyCharacter;

class TurnManager : public eng::Component, public TurnStatics {
 public:
  static constexpr float INITIAL_GAME_DELAY = 0.3f;
  static constexpr float BETWEEN_TURN_DELAY = 0.15f;
  static constexpr float DEAL_INTERVAL = 0.1f;
  static constexpr int kCardsPerHand = model::kCardsPerHand;
  static constexpr int kOpeningTableCards = model::kOpeningTableCards;

  // What the loop works with; the wiring fills it before anything wakes.
  struct Wiring {
    eng::Ref<EnemyZone> enemyHand;
    eng::Ref<TableZone> table;
    eng::Ref<PlayerZone> playerHand;
    eng::Ref<PlayerCharacter> player;
    eng::Ref<EnemyCharacter> enemy;
    // A UI rectangle that slides to the centre to deal.
    eng::Ref<Deck> deck;
    // The controls whose requests the loop takes each frame (the lay and the
    // mulligan's confirmation); a request the player's step left is dropped.
    eng::Ref<MoveToTable> mover;
    eng::Ref<Mulligan> mulligan;
    eng::Ref<eng::GameObject> winOverlay;
    eng::Ref<eng::GameObject> loseOverlay;
    eng::Ref<eng::UIImage> enemyIndicator;
    eng::Ref<eng::UIImage> playerIndicator;
    // The glow around the skill switch, pulsed with the player's indicator.
    eng::Ref<eng::UIImage> skillsGlow;
    // The portraits; each may carry a death effect.
    eng::Ref<eng::GameObject> playerPortrait;
    eng::Ref<eng::GameObject> enemyPortrait;
    // Events of the loop; each may be absent.
    UniteEvent* onDrawCard = nullptr;
    UniteEvent* onEnemyTurn = nullptr;
    UniteEvent* onPlayerTurn = nullptr;
    UniteEvent* onGameEnd = nullptr;
    AnalyticsEvent* lossEvent = nullptr;
    AnalyticsEvent* roundEndEvent = nullptr;
    // Counts frames of the player's turns (0 at creation).
    intVar* roundNumberVar = nullptr;
    // Battles fought in this run of the app: +1 at every victory or defeat.
    intVar* battlesFoughtVar = nullptr;
    // The enemy's level, written at creation from the enemy carrier.
    intVar* levelOfEnemy = nullptr;
    // The player's level, read for the defeat report.
    intVar* playerLevel = nullptr;
  };
  void Wire(const Wiring& wiring) { w_ = wiring; }

  eng::GameObject* WinOverlay() const { return w_.winOverlay.get(); }
  eng::GameObject* LoseOverlay() const { return w_.loseOverlay.get(); }
  PlayerZone* PlayerCardZone() const { return w_.playerHand.get(); }
  EnemyZone* EnemyCardZone() const { return w_.enemyHand.get(); }

  // The running end-of-hand sequence.
  const eng::tween::Sequence& EndOfHandSequence() const { return endOfHandSequence_; }
  // The last move handed to the loop, with the pause and indicator after it.
  const eng::tween::Sequence& MoveSequence() const { return moveSequence_; }

  // Creation: the damage manager on this object, the turn state afresh, the
  // player record and the enemy carrier.
  void Awake() override;
  // First frame: places the deck and starts the opening deal; the player
  // gets the first turn about 2.25 s later.
  void Start() override;
  // The end of a hand when the turn is back with the opener and both hands
  // are empty; otherwise the side on turn is asked for its move.
  void Update() override;

  // Deals `n` cards to the player's hand (the mulligan), not yet played.
  eng::tween::Sequence NumberedDealSequence(int n);
  // The flash of the side's indicator (and the skill glow for the player);
  // an empty handle for NONE.
  eng::tween::Sequence ShowTurnIndicator(TurnState state);

  IBattleRecord* Record() const { return playerInfo_.get(); }
  // The stat array and enemy report the combat reports send: the record's and
  // the carrier's when present, else built from the combatants.
  StatArray PlayerStats() const;
  EnemyReport EnemyStats() const;

  std::string TypeName() const override { return "TurnManager"; }

 private:
  friend struct TurnManagerSeam;  // tests run the winner check alone

  // Draws one card and adds it to `zone`.
  void DealTo(NumberCardZone& zone);
  // Refills both skill hands and deals three cards to each hand: 1.8 s.
  eng::tween::Sequence DealHands();
  // DealHands plus four cards on the table at 1.0 to 1.3 s.
  eng::tween::Sequence DealTableAndHands();
  void Turn();
  void ChangeTurnState(TurnState state);
  void ChangeStartTurn();
  void EndOfHand();
  void WinCheck();
  bool HandsHoldCards() const;
  void PlaceDeck();

  void DropUntakenRequests();

  Wiring w_;
  eng::Ref<DamageManager> damager_;
  InterfaceRef<IBattleRecord> playerInfo_;
  InterfaceRef<IEnemyStats> enemyInfo_;
  ParamMap lossParameters_;
  eng::tween::Sequence endOfHandSequence_;
  eng::tween::Sequence openingSequence_;
  eng::tween::Sequence moveSequence_;
  bool missingSideLogged_ = false;
};

}  // namespace ember
