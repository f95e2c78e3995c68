/*
 * Drives the battle as a state machine polled once a frame, with tween sequences doing the waiting
 * between states. Update asks the side on turn for a move; once it gets one, the state goes to
 * NONE, which keeps Update idle until a callback at the end of the sequence writes the next state.
 * When both hands are empty, the damage exchange leads to WinCheck, which either ends the battle
 * by leaving the state at NONE or deals again and swaps the opener. Callbacks hold a weak
 * reference to the manager and do nothing once it is gone.
 */
#include "battle/turn/turn_manager.h"

#include <exception>

#include "battle/cards/tweens.h"
#include "battle/damage/damage_manager.h"
#include "battle/enemy/enemy_character.h"
#include "battle/player/player_character.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "core/save_manager.h"
#include "core/save_slot.h"
#include "core/saved_values.h"
#include "core/tutorial_stage.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace ember {

namespace {

void Raise(UniteEvent* e) {
  if (e) e->Raise();
}

// A std::exception from the event is logged and swallowed here, so a failed report cannot break
// off a turn change or the defeat handling that called it.
void Send(AnalyticsEvent* event, const ParamMap& parameters) {
  if (!event) return;
  try {
    event->Invoke(parameters);
  } catch (const std::exception& e) {
    eng::Log::Error("[TurnManager] The analytics event " + event->name + " was not sent: " + e.what());
  }
}

void Increment(intVar* v) {
  if (v) v->SetValue(v->Value() + 1);
}

// Shown: active, and with a UI group, alpha 1, interactable and catching touches.
void ShowObject(eng::GameObject* go) {
  if (!go) return;
  go->SetActive(true);
  if (auto* group = go->GetComponent<eng::UIGroup>()) group->Show(true);
}

void SetDead(Character* c, bool dead) {
  if (!c) return;
  if (eng::AnimationController* a = c->Animator.get()) a->SetBool("IsDead", dead);
}

void RunDeathEffect(eng::GameObject* portrait) {
  if (auto effect = InterfaceOn<IDeathEffect>(portrait)) effect->OnDeath();
}

}  // namespace

void TurnManager::Awake() {
  damager = GetComponent<DamageManager>();
  // The turn values outlive this component, so a new battle must clear them: no side on turn,
  // PLAYER as opener, number 0. With NONE current, Update does nothing until the opening deal
  // hands over the turn.
  TurnStatics::Reset();
  if (roundNumberVar) roundNumberVar->SetValue(0);
  playerInfo = FindInterface<IBattleRecord>();
  enemyInfo = FindInterface<IEnemyStats>();
  if (IEnemyStats* e = enemyInfo.get(); e && levelOfEnemy) levelOfEnemy->SetValue(e->EnemyLevel());
  if (!damager) eng::Log::Error("[TurnManager] No DamageManager on " + gameObject().name() + "; hands end without damage");
}

// Sizes the deck to one table card's width and moves it left by one and a half widths: with a
// width of 100, x = -300 becomes -450. The shift is relative, so a second call would move the deck
// again.
void TurnManager::PlaceDeck() {
  Deck* deck = DeckScript.get();
  TableZone* table = TableCardZone.get();
  if (!deck || !table) return;
  float width = table->GetCardDimensions().first;
  // The table sizes its cards on its own first frame; it may come after ours.
  if (width <= 0) {
    table->CalculateCardDimensions();
    width = table->GetCardDimensions().first;
  }
  eng::Transform& t = deck->transform();
  t.SetSizeWithCurrentAnchors(0, width);
  const eng::Vec2 at = t.anchoredPosition();
  t.SetAnchoredPosition({at.x - 1.5f * width, at.y});
}

void TurnManager::Start() {
  SetDead(PlayerScript.get(), false);
  SetDead(EnemyScript.get(), false);
  // Must come before the deal is built, because DeckRun reads the deck's position at that moment
  // as the place to slide back to.
  PlaceDeck();

  eng::Ref<TurnManager> self(this);
  openingSequence_ = eng::tween::NewSequence();
  openingSequence_.Insert(INITIAL_GAME_DELAY, DealTableAndHands());
  openingSequence_.AppendInterval(BETWEEN_TURN_DELAY);
  openingSequence_.AppendCallback([self] {
    if (TurnManager* tm = self.get()) tm->ChangeTurnState(StartTurn());
  });
  // Appended after the callback, so the opener can already move while its indicator flashes.
  if (auto indicator = ShowTurnIndicator(StartTurn())) openingSequence_.Append(indicator);
  openingSequence_.Play();

  AnalyticsManager::CombatStart(PlayerStats(), EnemyStats());
}

// A missing zone counts as an empty hand.
bool TurnManager::HandsHoldCards() const {
  const PlayerZone* p = PlayerCardZone.get();
  const EnemyZone* e = EnemyCardZone.get();
  return (p && !p->CardList().empty()) || (e && !e->CardList().empty());
}

void TurnManager::Update() {
  // Both conditions matter. Empty hands alone may only mean that the last move is still playing,
  // and the opener's turn comes round several times in a hand while cards remain.
  if (CurrentTurn() == StartTurn() && !HandsHoldCards())
    EndOfHand();
  else
    Turn();
}

// Runs every frame while a side is on turn, so the events and the round counter below fire per
// frame, not per move. An empty handle from TurnUpdate means no move yet: the state stays and the
// same side is asked again next frame.
void TurnManager::Turn() {
  eng::tween::Sequence move;
  TurnState next;
  if (CurrentTurn() == TurnState::ENEMY) {
    EnemyCharacter* enemy = EnemyScript.get();
    if (enemy) move = enemy->TurnUpdate();
    next = TurnState::PLAYER;
    Raise(OnEnemyTurn);
    // Without a combatant this branch is reached every frame, so the flag keeps the log to one
    // line. Both sides share it.
    if (!enemy && !missingSideLogged_) {
      eng::Log::Error("[TurnManager] No enemy combatant; its turn never ends");
      missingSideLogged_ = true;
    }
  } else if (CurrentTurn() == TurnState::PLAYER) {
    PlayerCharacter* player = PlayerScript.get();
    if (player) move = player->TurnUpdate();
    next = TurnState::ENEMY;
    Increment(roundNumberVar);
    Raise(OnPlayerTurn);
    if (!player && !missingSideLogged_) {
      eng::Log::Error("[TurnManager] No player combatant; its turn never ends");
      missingSideLogged_ = true;
    }
  } else {
    return;
  }
  if (!move) return;
  // A move that has already run out still passes the turn.
  if (!move.IsActive()) move = eng::tween::NewSequence();

  // Has to happen before the move plays; otherwise Update would ask the same side for another move
  // during the animation.
  ChangeTurnState(TurnState::NONE);
  eng::Ref<TurnManager> self(this);
  move.AppendInterval(BETWEEN_TURN_DELAY);
  move.AppendCallback([self, next] {
    if (TurnManager* tm = self.get()) tm->ChangeTurnState(next);
  });
  // The move that ends a hand gets no indicator: the next opener gets its
  // own from ChangeStartTurn.
  if (!(TurnNumber() % 3 == 0 && next == StartTurn()))
    if (auto indicator = ShowTurnIndicator(next)) move.Append(indicator);
  move.Play();
  moveSequence_ = move;
}

// The outgoing state is tested before it is overwritten, so the round-end report goes out when the
// player's turn is left. The number rises only when the opener gets the turn with cards still in
// play: three cards a side give 1, 2 and 3 in the first hand, and the return to the opener with
// empty hands adds nothing.
void TurnManager::ChangeTurnState(TurnState state) {
  if (CurrentTurn() == TurnState::PLAYER) {
    ParamMap parameters;
    parameters.Add("Round number", int32_t(TurnNumber()));
    Send(roundEndEvent, parameters);
  }
  Values().current = state;
  eng::Log::Info(std::string("[TurnManager] Turn state: ") + TurnStateName(state));
  if (CurrentTurn() == StartTurn() && HandsHoldCards()) {
    ++Values().number;
    eng::Log::Info("[TurnManager] Turn number: " + std::to_string(TurnNumber()));
  }
}

void TurnManager::ChangeStartTurn() {
  Values().start = StartTurn() == TurnState::ENEMY ? TurnState::PLAYER : TurnState::ENEMY;
  if (auto indicator = ShowTurnIndicator(StartTurn())) indicator.Play();
}

eng::tween::Sequence TurnManager::ShowTurnIndicator(TurnState state) {
  if (state == TurnState::NONE) return {};
  auto seq = eng::tween::NewSequence();
  eng::UIImage* indicator = (state == TurnState::ENEMY ? EnemyIndicator : PlayerIndicator).get();
  if (indicator)
    seq.Insert(0, anim::FadeTo(*indicator, 1, 0.2f)
                      .SetEase(eng::tween::Ease::OutCubic)
                      .SetLoops(2, eng::tween::LoopType::Yoyo));
  else
    seq.AppendInterval(0.4f);
  if (state == TurnState::PLAYER)
    if (eng::UIImage* glow = skillsGlow.get()) {
      seq.Append(anim::Scale(glow->transform(), {1.1f, 1.1f, 1}, 0.75f).SetEase(eng::tween::Ease::OutSine));
      seq.Append(anim::Scale(glow->transform(), {0, 0, 1}, 0.75f).SetEase(eng::tween::Ease::InSine));
    }
  return seq;
}

void TurnManager::DealTo(NumberCardZone& zone) {
  Deck* deck = DeckScript.get();
  if (!deck) {
    eng::Log::Error("[TurnManager] No deck to deal from");
    return;
  }
  eng::GameObject* go = deck->Draw();
  // When the deck yields nothing the zone simply stays one card short; the deal carries on.
  if (!go) return;
  if (NumberCard* card = go->GetComponent<NumberCard>())
    zone.AddCard(card);
  else
    eng::Destroy(go);
}

namespace {

// The deck's slide in, `deal` while it sits in the middle, and its slide back.
eng::tween::Sequence DeckRun(Deck* deck, const std::function<void(eng::tween::Sequence&)>& deal) {
  auto seq = eng::tween::NewSequence();
  // Read while the sequence is being built, not when it plays, so build a run only while the deck
  // is at rest. Built in mid-slide, it would return the deck to the wrong spot.
  const eng::Vec2 home = deck ? deck->transform().anchoredPosition() : eng::Vec2{};
  if (deck)
    seq.Append(anim::AnchorPos(deck->transform(), {0, 0}, 0.4f));
  else
    seq.AppendInterval(0.4f);
  deal(seq);
  seq.AppendInterval(0.4f);
  if (deck)
    seq.Append(anim::AnchorPos(deck->transform(), home, 0.4f));
  else
    seq.AppendInterval(0.4f);
  return seq;
}

}  // namespace

// The caller plays the result. For n = 2 it lasts 1.4 s: 0.4 in, two intervals of 0.1, a 0.4 pause
// and 0.4 back. With n at zero or below the deck still slides in and out, and OnDrawCard is still
// raised.
eng::tween::Sequence TurnManager::NumberedDealSequence(int n) {
  eng::Ref<TurnManager> self(this);
  auto seq = DeckRun(DeckScript.get(), [&](eng::tween::Sequence& s) {
    for (int i = 0; i < n; ++i) {
      s.AppendCallback([self] {
        if (TurnManager* tm = self.get())
          if (PlayerZone* hand = tm->PlayerCardZone.get()) tm->DealTo(*hand);
      });
      s.AppendInterval(DEAL_INTERVAL);
    }
  });
  seq.OnComplete([self] {
    if (TurnManager* tm = self.get()) Raise(tm->OnDrawCard);
  });
  return seq;
}

eng::tween::Sequence TurnManager::DealHands() {
  // The skill refills and the shuffle sound happen at the call itself; only the number cards wait
  // for the sequence to play.
  if (PlayerCharacter* p = PlayerScript.get()) p->ReplenishSkillCards();
  if (EnemyCharacter* e = EnemyScript.get()) e->ReplenishSkillCards();
  eng::Ref<TurnManager> self(this);
  auto seq = DeckRun(DeckScript.get(), [&](eng::tween::Sequence& s) {
    for (int i = 0; i < kCardsPerHand; ++i) {
      s.AppendCallback([self] {
        if (TurnManager* tm = self.get())
          if (PlayerZone* hand = tm->PlayerCardZone.get()) tm->DealTo(*hand);
      });
      s.AppendInterval(DEAL_INTERVAL);
      s.AppendCallback([self] {
        if (TurnManager* tm = self.get())
          if (EnemyZone* hand = tm->EnemyCardZone.get()) tm->DealTo(*hand);
      });
      s.AppendInterval(DEAL_INTERVAL);
    }
  });
  seq.OnComplete([self] {
    if (TurnManager* tm = self.get()) Raise(tm->OnDrawCard);
  });
  PlaySound(sounds::kLongShuffle);
  return seq;
}

eng::tween::Sequence TurnManager::DealTableAndHands() {
  auto seq = DealHands();
  eng::Ref<TurnManager> self(this);
  for (int i = 0; i < kOpeningTableCards; ++i)
    seq.InsertCallback(1.0f + DEAL_INTERVAL * float(i), [self] {
      if (TurnManager* tm = self.get())
        if (TableZone* table = tm->TableCardZone.get()) tm->DealTo(*table);
    });
  PlaySound(sounds::kLongShuffle);
  return seq;
}

void TurnManager::EndOfHand() {
  // Leaving the opener's state at once stops Update from starting a second end of hand on the next
  // frame.
  ChangeTurnState(TurnState::NONE);
  endOfHandSequence = eng::tween::NewSequence();
  if (DamageManager* d = damager.get()) endOfHandSequence.Append(d->DealDamage());
  eng::Ref<TurnManager> self(this);
  // A callback, so that health is read after the damage sequence has run. Without a damage manager
  // the check still follows and the next hand is dealt.
  endOfHandSequence.AppendCallback([self] {
    if (TurnManager* tm = self.get()) tm->WinCheck();
  });
  endOfHandSequence.Play();
}

// The fallback array fills slot 6 with the player's level afterwards, so the level is reported
// even when there is no player; the other slots are then zero.
StatArray TurnManager::PlayerStats() const {
  if (IBattleRecord* r = playerInfo.get()) return r->RecordStats();
  StatArray s{};
  if (const PlayerCharacter* p = PlayerScript.get()) {
    const Character& c = *p;
    s = {c.Attack, c.Defense, int32_t(c.Health), c.MaxHealth, int32_t(c.Mana), c.MaxMana, 0, 0, 0, 0, 0};
  }
  s[6] = playerLevel ? playerLevel->Value() : 0;
  return s;
}

EnemyReport TurnManager::EnemyStats() const {
  if (IEnemyStats* e = enemyInfo.get()) return e->Report();
  EnemyReport r;
  r.enemyLevel = levelOfEnemy ? levelOfEnemy->Value() : 0;
  if (const EnemyCharacter* enemy = EnemyScript.get()) {
    r.enemyAttack = enemy->Attack;
    r.enemyDefense = enemy->Defense;
    // The fallback reports the enemy's maximum health and mana, not what is left of them, whereas
    // the player's fallback sends current values as well.
    r.enemyHealth = enemy->MaxHealth;
    r.enemyMana = enemy->MaxMana;
  }
  r.zoneNum = SavedPlanet();
  return r;
}

// Both outcomes return without setting a turn, so the state stays NONE and the loop stops.
void TurnManager::WinCheck() {
  PlayerCharacter* player = PlayerScript.get();
  EnemyCharacter* enemy = EnemyScript.get();
  if (!player || !enemy) {
    eng::Log::Error("[TurnManager] A combatant is missing; the battle cannot be decided");
    return;
  }
  // The player is tested first, so if both sides are at zero or below the battle counts as a
  // defeat.
  if (player->Health <= 0) {
    Raise(OnGameEnd);
    ShowObject(LoseOverlay.get());
    SetDead(player, true);
    RunDeathEffect(PlayerPortraitFill.get());
    // Reported before UpdatePlayerInfoLoss, since PlayerStats reads the same record that call
    // works on.
    AnalyticsManager::CombatLoss(PlayerStats(), EnemyStats());
    const EnemyReport carrier = EnemyStats();
    lossParameters.Add("Enemy level", int32_t(enemyInfo ? enemyInfo->EnemyLevel() : carrier.enemyLevel));
    lossParameters.Add("Player level", int32_t(playerLevel ? playerLevel->Value() : 0));
    lossParameters.Add("Planet number", int32_t(enemyInfo ? enemyInfo->ZoneNum() : carrier.zoneNum));
    Send(lossEvent, lossParameters);
    if (IBattleRecord* r = playerInfo.get()) r->UpdatePlayerInfoLoss();
    PlaySound(sounds::kDeath);
    Increment(battlesFoughtVar);
    // On the file at once: a game killed on the end screen keeps the outcome.
    SaveManager::WriteProgress();
    return;
  }
  if (enemy->Health <= 0) {
    Raise(OnGameEnd);
    SetDead(enemy, true);
    RunDeathEffect(EnemyPortraitFill.get());
    PlaySound(sounds::kDeath);
    SaveDataGeneric<bool>(keys::kJustWon).SetValue(true);
    AnalyticsManager::CombatWin(PlayerStats(), EnemyStats());
    if (IBattleRecord* r = playerInfo.get()) r->SetCurrentHealthAndMana(int(player->Health), int(player->Mana));
    PlayMusic(music::kMapTheme);
    ShowObject(WinOverlay.get());
    if (IBattleRecord* r = playerInfo.get()) r->UpdatePlayerInfoVictory();
    TutorialProgress::Advance(false);
    Increment(battlesFoughtVar);
    SaveManager::WriteProgress();
    return;
  }
  eng::Ref<TurnManager> self(this);
  auto next = eng::tween::NewSequence();
  next.Append(DealHands());
  next.AppendInterval(BETWEEN_TURN_DELAY);
  // The opener must be swapped before the next callback, which reads StartTurn() when it runs.
  // After a hand opened by PLAYER, this sets ENEMY and the following callback gives ENEMY the
  // turn, with the new cards already dealt so that the turn number rises.
  next.AppendCallback([self] {
    if (TurnManager* tm = self.get()) tm->ChangeStartTurn();
  });
  next.AppendCallback([self] {
    if (TurnManager* tm = self.get()) tm->ChangeTurnState(StartTurn());
  });
  next.Play();
}

}  // namespace ember
