/*
 * Creates the battle screen's objects in code and then gives the zones, combatants and managers
 * pointers to one another. Build fills one BattleWiring from top to bottom, and later steps read
 * what earlier ones stored, so the order of its blocks matters: BuildHud needs the table, mover
 * and matcher, and the matcher in turn needs the attack circles BuildHud makes. BuildBattleWiring
 * is the entry point and makes sure that all this happens inside an engine build.
 */
#include "battle/turn/battle_wiring.h"

#include "core/art_paths.h"
#include "engine/engine.h"
#include "engine/fx/fx.h"
#include "engine/resources.h"
#include "engine/ui/ui_build.h"

namespace ember {

namespace {

using eng::build::Label;
using eng::build::Picture;
using eng::build::Rect;

// The listener is moved into the button and runs long after the caller has returned, so it must
// not capture the caller's locals by reference.
eng::GameObject* MakeButton(const std::string& name, eng::Transform* parent, const BattleBox& box,
                            const std::string& text, std::function<void()> onClick) {
  eng::Transform* t = Rect(name, parent, box.position, box.size);
  Picture(*t, art::kButton, eng::Color::White(), true)->type = eng::ImageType::Sliced;
  Label(*t, name + "Label", text, 46);
  t->gameObject().AddComponent<eng::Button>()->AddListener(std::move(onClick));
  return &t->gameObject();
}

// Returns the overlay's root and hands its text object back through label, so the caller can reach
// both.
eng::GameObject* MakeOverlay(const std::string& name, eng::Transform* parent, const std::string& text,
                             eng::GameObject*& label) {
  eng::Transform* t = Rect(name, parent, {0, 0}, {0, 0});
  // The zero rectangle is only a start; stretching ties the overlay to its parent's size, so it
  // covers the whole canvas.
  t->Stretch();
  Picture(*t, art::kWhite, eng::Color(0, 0, 0, 0.7f), true);
  label = &Label(*t, name + "Text", text, 120)->gameObject();
  // Hidden through its group, so the overlay exists and can be wired from the start.
  t->gameObject().AddComponent<eng::UIGroup>()->Show(false);
  return &t->gameObject();
}

// Stands beside the imported Rect as an overload: a BattleBox picks this one, separate position
// and size pick the engine's. The call inside is qualified to name the engine's directly.
eng::Transform* Rect(const std::string& name, eng::Transform* parent, const BattleBox& box) {
  return eng::build::Rect(name, parent, box.position, box.size);
}

// Portrait, health bar and number, and the attack counter of one side.
void BuildHud(Character& c, const std::string& side, eng::Transform* canvas, const BattleSideLayout& at,
              BattleWiring& out) {
  // The side string is both the prefix of the object names and the switch between the sides;
  // anything but "Player" builds the enemy's.
  const bool player = side == "Player";
  eng::Transform* portrait = Rect(side + "Portrait", canvas, at.portrait);
  // The enemy's portrait art comes with the battle set-up; the frame stands in.
  Picture(*portrait, player ? art::kPlayerPortrait : art::kPortraitFrame, eng::Color::White());
  Character::Wiring w;
  // These three are copied as they are now, so Build must have created them before it calls
  // BuildHud.
  w.table = out.table;
  w.mover = out.mover;
  w.matcher = out.matcher;
  w.portrait = portrait;
  w.animator = portrait->gameObject().AddComponent<eng::AnimationController>();
  (player ? out.playerPortrait : out.enemyPortrait) = &portrait->gameObject();

  eng::Transform* barBack = Rect(side + "HealthBarBack", canvas, at.healthBar);
  eng::UIImage* frame = Picture(*barBack, art::kBarFrame, eng::Color::White());
  frame->type = eng::ImageType::Sliced;
  (player ? out.playerHealthBarBack : out.enemyHealthBarBack) = frame;
  eng::Transform* bar = Rect(side + "HealthBar", barBack, {0, 0}, {0, 0});
  bar->Stretch();
  eng::UIImage* fill = Picture(*bar, art::kBarFillHealth, eng::Color::White());
  fill->type = eng::ImageType::Filled;
  fill->fillMethod = eng::FillMethod::Horizontal;
  w.healthBar = fill;
  // Shows the health the character has at this moment, with any fraction cut off.
  w.healthText = Label(*barBack, side + "HealthText", std::to_string(int(c.Health)), 40);

  // Besides carrying the collected number, the circle is kept in the wiring, because the match
  // manager is given its transform.
  eng::Transform* circle = Rect(side + "AttackCircle", canvas, at.attackCircle);
  (player ? out.playerAttackCircle : out.enemyAttackCircle) =
      Picture(*circle, art::kParticleGlow, player ? eng::Color::Bytes(70, 150, 255) : eng::Color::Bytes(240, 70, 60));
  w.collectedText = Label(*circle, side + "Collected", "0", 60);
  c.Wire(w);
}

BattleWiring Build(const BattleOptions& o) {
  BattleWiring b;
  b.layout = o.layout;
  const BattleLayout& at = o.layout;
  const BattleAssets& a = o.assets;

  eng::GameObject* root = eng::GameObject::CreateUI("Canvas", o.parent);
  b.canvas = root->AddComponent<eng::Canvas>();
  eng::Transform* canvas = &root->transform();
  b.playArea = eng::GameObject::CreateUI("PlayArea", canvas);
  b.playArea->transform().Stretch();
  eng::Transform* area = &b.playArea->transform();

  // The deck first, so dealt cards draw over it.
  eng::Transform* deckRect = Rect("Deck", area, at.deck);
  Picture(*deckRect, art::kCardBack, eng::Color::White());
  // The deck takes the table's card width on the first frame; its height follows.
  auto* keeper = deckRect->gameObject().AddComponent<eng::AspectRatioKeeper>();
  keeper->mode = eng::AspectRatioKeeper::Mode::WidthControlsHeight;
  keeper->aspectRatio = Card::ASPECT_RATIO;
  // A caller's addDeck may return null, hence the test before the card back is set.
  b.deck = o.addDeck ? o.addDeck(deckRect->gameObject()) : deckRect->gameObject().AddComponent<Deck>();
  if (b.deck) b.deck->CardBack = eng::Resources::Get().LoadSprite(art::kCardBack);

  eng::Transform* tableRect = Rect("TableCardZone", area, at.table);
  b.table = tableRect->gameObject().AddComponent<TableZone>();
  b.table->MaxRows = 2;
  b.table->MaxCardsPerRow = at.tableCardsPerRow;
  b.mover = tableRect->gameObject().AddComponent<MoveToTable>();

  // Each side's hand zone carries its combatant.
  eng::Transform* enemyRect = Rect("EnemyCardZone", area, at.enemyHand);
  b.enemyHand = enemyRect->gameObject().AddComponent<EnemyZone>();
  b.enemy = enemyRect->gameObject().AddComponent<DumbEnemyAI>();
  eng::Transform* handRect = Rect("PlayerCardZone", area, at.playerHand);
  b.hand = handRect->gameObject().AddComponent<PlayerZone>();
  b.player = handRect->gameObject().AddComponent<PlayerCharacter>();
  b.mulligan = handRect->gameObject().AddComponent<Mulligan>();
  b.mulligan->SetEffectDuration(o.mulliganEffectDuration);
  b.player->SetSkillCardEvent(a.skillCardEvent);
  // The mover sits on the table's object and was made before the hand existed, so this link is set
  // afterwards.
  b.mover->SetPlayerHand(b.hand);

  eng::Transform* holder = Rect("TransitionZone", canvas, {0, 0}, {10, 10});
  // Not kept in the wiring; the tag is the way to find it.
  holder->gameObject().SetTag("TransitionZone");

  // Created ahead of the HUD because both combatants are wired to it; its own wiring has to wait
  // for their attack circles.
  b.matcher = eng::GameObject::CreateUI("MatchManager", canvas)->AddComponent<MatchManager>();

  BuildHud(*b.player, "Player", canvas, at.player, b);
  BuildHud(*b.enemy, "Enemy", canvas, at.enemy, b);
  b.matcher->Wire({b.table, b.playArea, &b.playerAttackCircle->transform(), &b.enemyAttackCircle->transform()});

  // The press comes long after b has left this function, so the listener holds a Ref of its own
  // and does nothing once the mover is gone. The mulligan button works the same way.
  eng::Ref<MoveToTable> mover(b.mover);
  b.placeButton = MakeButton("PlaceButton", canvas, at.placeButton, "PLACE", [mover] {
    if (MoveToTable* m = mover.get()) m->PlayerClick();
  });
  eng::Ref<Mulligan> mull(b.mulligan);
  b.mulliganButton = MakeButton("MulliganProceedButton", canvas, at.mulliganButton, "REPLACE", [mull] {
    if (Mulligan* m = mull.get()) m->Proceed();
  });
  b.hand->SetMulliganProceedButton(b.mulliganButton);

  // Both indicators start fully transparent and the skills glow starts at scale zero, so none of
  // them is visible until something changes that.
  b.playerIndicator =
      Picture(*Rect("PlayerIndicator", canvas, at.player.indicator), art::kWhite, eng::Color(1, 1, 1, 0));
  b.enemyIndicator = Picture(*Rect("EnemyIndicator", canvas, at.enemy.indicator), art::kWhite, eng::Color(1, 1, 1, 0));
  eng::Transform* glow = Rect("SkillsGlow", canvas, at.skillsGlow);
  glow->SetLocalScale({0, 0, 1});
  b.skillsGlow = Picture(*glow, art::kParticleGlow, eng::Color::Bytes(255, 220, 120, 160));

  eng::GameObject* tmObject = eng::GameObject::CreateUI("TurnManager", canvas);
  b.damage = tmObject->AddComponent<DamageManager>();
  b.damage->Wire({b.playArea, b.player, b.enemy});

  // The overlays come after the other pictures on the canvas, so they draw over the zones, the HUD
  // and the buttons.
  b.winOverlay = MakeOverlay("WinOverlay", canvas, "VICTORY", b.winOverlayLabel);
  b.loseOverlay = MakeOverlay("LoseOverlay", canvas, "DEFEAT", b.loseOverlayLabel);

  // Last, so it wakes after everything it looks up.
  TurnManager* tm = tmObject->AddComponent<TurnManager>();
  b.turnManager = tm;
  // The struct takes copies of the pointers, so each field of b must have its final value by now;
  // one set later would not reach the turn manager. The asset pointers are passed on even when
  // null.
  TurnManager::Wiring w;
  w.enemyHand = b.enemyHand;
  w.table = b.table;
  w.playerHand = b.hand;
  w.player = b.player;
  w.enemy = b.enemy;
  w.deck = b.deck;
  w.mover = b.mover;
  w.mulligan = b.mulligan;
  w.winOverlay = b.winOverlay;
  w.loseOverlay = b.loseOverlay;
  w.enemyIndicator = b.enemyIndicator;
  w.playerIndicator = b.playerIndicator;
  w.skillsGlow = b.skillsGlow;
  w.playerPortrait = b.playerPortrait;
  w.enemyPortrait = b.enemyPortrait;
  w.onDrawCard = a.OnDrawCard;
  w.onEnemyTurn = a.OnEnemyTurn;
  w.onPlayerTurn = a.OnPlayerTurn;
  w.onGameEnd = a.OnGameEnd;
  w.lossEvent = a.lossEvent;
  w.roundEndEvent = a.roundEndEvent;
  w.roundNumberVar = a.roundNumberVar;
  w.battlesFoughtVar = a.battlesFoughtVar;
  w.levelOfEnemy = a.levelOfEnemy;
  w.playerLevel = a.playerLevel;
  tm->Wire(w);
  // The turn manager and the mulligan refer to each other, so one of the two links can only be
  // made once both exist.
  b.mulligan->SetTurnManager(tm);
  return b;
}

}  // namespace

BattleWiring BuildBattleWiring(const BattleOptions& options) {
  eng::Engine& engine = eng::Engine::Get();
  // Inside a caller's build the objects join that build and wake with the rest of the caller's
  // scene, after the caller has had the chance to wire more onto the result.
  if (engine.building()) return Build(options);
  BattleWiring b;
  // The result is assigned inside the build and returned after it, so here the caller receives a
  // battle whose build has already ended.
  engine.Build([&] { b = Build(options); });
  return b;
}

}  // namespace ember
