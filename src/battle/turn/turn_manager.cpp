#include "battle/turn/turn_manager.h"

#include <exception>

#include "battle/cards/tweens.h"
#include "battle/damage/damage_manager.h"
#include "battle/enemy/enemy_character.h"
#include "battle/match/move_to_table.h"
#include "battle/model/battle_model.h"
#include "battle/player/mulligan.h"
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
  if (eng::AnimationController* a = c->Animator()) a->SetBool("IsDead", dead);
}

void RunDeathEffect(eng::GameObject* portrait) {
  if (auto effect = InterfaceOn<IDeathEffect>(portrait)) effect->OnDeath();
}

}  // namespace

void TurnManager::Awake() {
  damager_ = GetComponent<DamageManager>();
  TurnStatics::Reset();
  if (w_.roundNumberVar) w_.roundNumberVar->SetValue(0);
  playerInfo_ = FindInterface<IBattleRecord>();
  enemyInfo_ = FindInterface<IEnemyStats>();
  if (IEnemyStats* e = enemyInfo_.get(); e && w_.levelOfEnemy) w_.levelOfEnemy->SetValue(e->EnemyLevel());
  if (!damager_) eng::Log::Error("[TurnManager] No DamageManager on " + gameObject().name() + "; hands end without damage");
}

void TurnManager::PlaceDeck() {
  Deck* deck = w_.deck.get();
  TableZone* table = w_.table.get();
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
  SetDead(w_.player.get(), false);
  SetDead(w_.enemy.get(), false);
  PlaceDeck();

  eng::Ref<TurnManager> self(this);
  openingSequence_ = eng::tween::NewSequence();
  openingSequence_.Insert(INITIAL_GAME_DELAY, DealTableAndHands());
  openingSequence_.AppendInterval(BETWEEN_TURN_DELAY);
  openingSequence_.AppendCallback([self] {
    if (TurnManager* tm = self.get()) tm->ChangeTurnState(StartTurn());
  });
  if (auto indicator = ShowTurnIndicator(StartTurn())) openingSequence_.Append(indicator);
  openingSequence_.Play();

  AnalyticsManager::CombatStart(PlayerStats(), EnemyStats());
}

bool TurnManager::HandsHoldCards() const {
  const PlayerZone* p = w_.playerHand.get();
  const EnemyZone* e = w_.enemyHand.get();
  return (p && !p->CardList().empty()) || (e && !e->CardList().empty());
}

void TurnManager::Update() {
  if (CurrentTurn() == StartTurn() && !HandsHoldCards())
    EndOfHand();
  else
    Turn();
  DropUntakenRequests();
}

void TurnManager::DropUntakenRequests() {
  if (MoveToTable* m = w_.mover.get()) m->DropPlaceRequest();
  if (Mulligan* m = w_.mulligan.get()) m->DropConfirmation();
}

void TurnManager::Turn() {
  eng::tween::Sequence move;
  TurnState next;
  if (CurrentTurn() == TurnState::ENEMY) {
    EnemyCharacter* enemy = w_.enemy.get();
    if (enemy) move = enemy->TurnUpdate();
    next = TurnState::PLAYER;
    Raise(w_.onEnemyTurn);
    if (!enemy && !missingSideLogged_) {
      eng::Log::Error("[TurnManager] No enemy combatant; its turn never ends");
      missingSideLogged_ = true;
    }
  } else if (CurrentTurn() == TurnState::PLAYER) {
    PlayerCharacter* player = w_.player.get();
    if (player) move = player->TurnUpdate();
    next = TurnState::ENEMY;
    Increment(w_.roundNumberVar);
    Raise(w_.onPlayerTurn);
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

  ChangeTurnState(TurnState::NONE);
  eng::Ref<TurnManager> self(this);
  move.AppendInterval(BETWEEN_TURN_DELAY);
  move.AppendCallback([self, next] {
    if (TurnManager* tm = self.get()) tm->ChangeTurnState(next);
  });
  // The move that ends a hand gets no indicator: the next opener gets its
  // own from ChangeStartTurn.
  if (model::ShowsIndicatorAfterMove(TurnNumber(), next, StartTurn()))
    if (auto indicator = ShowTurnIndicator(next)) move.Append(indicator);
  move.Play();
  moveSequence_ = move;
}

void TurnManager::ChangeTurnState(TurnState state) {
  if (CurrentTurn() == TurnState::PLAYER) {
    ParamMap parameters;
    parameters.Add("Round number", int32_t(TurnNumber()));
    Send(w_.roundEndEvent, parameters);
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
  eng::UIImage* indicator = (state == TurnState::ENEMY ? w_.enemyIndicator : w_.playerIndicator).get();
  if (indicator)
    seq.Insert(0, anim::FadeTo(*indicator, 1, 0.2f)
                      .SetEase(eng::tween::Ease::OutCubic)
                      .SetLoops(2, eng::tween::LoopType::Yoyo));
  else
    seq.AppendInterval(0.4f);
  if (state == TurnState::PLAYER)
    if (eng::UIImage* glow = w_.skillsGlow.get()) {
      seq.Append(anim::Scale(glow->transform(), {1.1f, 1.1f, 1}, 0.75f).SetEase(eng::tween::Ease::OutSine));
      seq.Append(anim::Scale(glow->transform(), {0, 0, 1}, 0.75f).SetEase(eng::tween::Ease::InSine));
    }
  return seq;
}

void TurnManager::DealTo(NumberCardZone& zone) {
  Deck* deck = w_.deck.get();
  if (!deck) {
    eng::Log::Error("[TurnManager] No deck to deal from");
    return;
  }
  eng::GameObject* go = deck->Draw();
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

eng::tween::Sequence TurnManager::NumberedDealSequence(int n) {
  eng::Ref<TurnManager> self(this);
  auto seq = DeckRun(w_.deck.get(), [&](eng::tween::Sequence& s) {
    for (int i = 0; i < n; ++i) {
      s.AppendCallback([self] {
        if (TurnManager* tm = self.get())
          if (PlayerZone* hand = tm->w_.playerHand.get()) tm->DealTo(*hand);
      });
      s.AppendInterval(DEAL_INTERVAL);
    }
  });
  seq.OnComplete([self] {
    if (TurnManager* tm = self.get()) Raise(tm->w_.onDrawCard);
  });
  return seq;
}

eng::tween::Sequence TurnManager::DealHands() {
  if (PlayerCharacter* p = w_.player.get()) p->ReplenishSkillCards();
  if (EnemyCharacter* e = w_.enemy.get()) e->ReplenishSkillCards();
  eng::Ref<TurnManager> self(this);
  auto seq = DeckRun(w_.deck.get(), [&](eng::tween::Sequence& s) {
    for (int i = 0; i < kCardsPerHand; ++i) {
      s.AppendCallback([self] {
        if (TurnManager* tm = self.get())
          if (PlayerZone* hand = tm->w_.playerHand.get()) tm->DealTo(*hand);
      });
      s.AppendInterval(DEAL_INTERVAL);
      s.AppendCallback([self] {
        if (TurnManager* tm = self.get())
          if (EnemyZone* hand = tm->w_.enemyHand.get()) tm->DealTo(*hand);
      });
      s.AppendInterval(DEAL_INTERVAL);
    }
  });
  seq.OnComplete([self] {
    if (TurnManager* tm = self.get()) Raise(tm->w_.onDrawCard);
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
        if (TableZone* table = tm->w_.table.get()) tm->DealTo(*table);
    });
  PlaySound(sounds::kLongShuffle);
  return seq;
}

void TurnManager::EndOfHand() {
  ChangeTurnState(TurnState::NONE);
  endOfHandSequence_ = eng::tween::NewSequence();
  if (DamageManager* d = damager_.get()) endOfHandSequence_.Append(d->DealDamage());
  eng::Ref<TurnManager> self(this);
  endOfHandSequence_.AppendCallback([self] {
    if (TurnManager* tm = self.get()) tm->WinCheck();
  });
  endOfHandSequence_.Play();
}

StatArray TurnManager::PlayerStats() const {
  if (IBattleRecord* r = playerInfo_.get()) return r->RecordStats();
  StatArray s{};
  if (const PlayerCharacter* p = w_.player.get()) {
    const Character& c = *p;
    s = {c.Attack, c.Defense, int32_t(c.Health), c.MaxHealth, int32_t(c.Mana), c.MaxMana, 0, 0, 0, 0, 0};
  }
  s[6] = w_.playerLevel ? w_.playerLevel->Value() : 0;
  return s;
}

EnemyReport TurnManager::EnemyStats() const {
  if (IEnemyStats* e = enemyInfo_.get()) return e->Report();
  EnemyReport r;
  r.enemyLevel = w_.levelOfEnemy ? w_.levelOfEnemy->Value() : 0;
  if (const EnemyCharacter* enemy = w_.enemy.get()) {
    r.enemyAttack = enemy->Attack;
    r.enemyDefense = enemy->Defense;
    r.enemyHealth = enemy->MaxHealth;
    r.enemyMana = enemy->MaxMana;
  }
  r.zoneNum = SavedPlanet();
  return r;
}

void TurnManager::WinCheck() {
  PlayerCharacter* player = w_.player.get();
  EnemyCharacter* enemy = w_.enemy.get();
  if (!player || !enemy) {
    eng::Log::Error("[TurnManager] A combatant is missing; the battle cannot be decided");
    return;
  }
  const std::optional<rules::Side> winner = model::WinnerOf(player->Health, enemy->Health);
  if (winner == rules::Side::ENEMY) {
    Raise(w_.onGameEnd);
    ShowObject(w_.loseOverlay.get());
    SetDead(player, true);
    RunDeathEffect(w_.playerPortrait.get());
    AnalyticsManager::CombatLoss(PlayerStats(), EnemyStats());
    const EnemyReport carrier = EnemyStats();
    lossParameters_.Add("Enemy level", int32_t(enemyInfo_ ? enemyInfo_->EnemyLevel() : carrier.enemyLevel));
    lossParameters_.Add("Player level", int32_t(w_.playerLevel ? w_.playerLevel->Value() : 0));
    lossParameters_.Add("Planet number", int32_t(enemyInfo_ ? enemyInfo_->ZoneNum() : carrier.zoneNum));
    Send(w_.lossEvent, lossParameters_);
    if (IBattleRecord* r = playerInfo_.get()) r->UpdatePlayerInfoLoss();
    PlaySound(sounds::kDeath);
    Increment(w_.battlesFoughtVar);
    // On the file at once: a game killed on the end screen keeps the outcome.
    SaveManager::WriteProgress();
    return;
  }
  if (winner == rules::Side::PLAYER) {
    Raise(w_.onGameEnd);
    SetDead(enemy, true);
    RunDeathEffect(w_.enemyPortrait.get());
    PlaySound(sounds::kDeath);
    SaveDataGeneric<bool>(keys::kJustWon).SetValue(true);
    AnalyticsManager::CombatWin(PlayerStats(), EnemyStats());
    if (IBattleRecord* r = playerInfo_.get()) r->SetCurrentHealthAndMana(int(player->Health), int(player->Mana));
    PlayMusic(music::kMapTheme);
    ShowObject(w_.winOverlay.get());
    if (IBattleRecord* r = playerInfo_.get()) r->UpdatePlayerInfoVictory();
    TutorialProgress::Advance(false);
    Increment(w_.battlesFoughtVar);
    SaveManager::WriteProgress();
    return;
  }
  eng::Ref<TurnManager> self(this);
  auto next = eng::tween::NewSequence();
  next.Append(DealHands());
  next.AppendInterval(BETWEEN_TURN_DELAY);
  next.AppendCallback([self] {
    if (TurnManager* tm = self.get()) tm->ChangeStartTurn();
  });
  next.AppendCallback([self] {
    if (TurnManager* tm = self.get()) tm->ChangeTurnState(StartTurn());
  });
  next.Play();
}

}  // namespace ember
