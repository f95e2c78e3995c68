// Battle set-up: the enemy from the carrier and the roster, the player from
// the record and the tutorial deck's designed orders.
#include <algorithm>

#include "battle/skills/skill_card.h"
#include "battle/skills/skill_hand_builder.h"
#include "battle/skills/skill_zone.h"
#include "battle/turn/turn_manager.h"
#include "core/game_names.h"
#include "progress_fixture.h"
#include "support/card_values.h"

namespace ember::progress_test {
namespace {

using ember::test::Values;

// Stands in for the comet background and counts its starts, so a test can tell one start from none
// or from two.
class CountingComet : public eng::Component, public ICometBackground {
 public:
  int started = 0;
  void Initialize() override { ++started; }
};

// The carrier is written before the battle scene loads, as the map does.
void SetCarrier(EnemyInfo& e, int zone, int index, bool comet) {
  // Health 40, attack 7 and defense 5 differ from the first tutorial enemy's 8, 1 and 1, so a
  // value that was not carried over is noticed.
  e.zoneNum = zone;
  e.enemyIndex = index;
  e.enemyLevel = 9;
  e.enemyHealth = 40;
  e.enemyMana = 15;
  e.attackStat = 7;
  e.defenseStat = 5;
  e.isBoss = false;
  e.isComet = comet;
}

// The carrier is made in the services scene, survives the scene change and is read by the battle's
// set-up. Both rounds use the same enemy and differ only in the comet flag, so the background's
// start can depend on nothing else.
TEST(BattleSetup, TheEnemyComesFromTheCarrierAndTheRoster) {
  for (bool comet : {false, true}) {
    CountingComet* background = nullptr;
    SceneConfig config;
    config.afterBattle = [&](BattleWiring&) {
      background = eng::GameObject::Create("Comet")->AddComponent<CountingComet>();
    };
    World w(config);
    w.Open("ProgressServices");
    // This has to stand between the two scene loads: the carrier does not exist before the first,
    // and the set-up reads it after the second.
    SetCarrier(w.Carrier(), 4, 6, comet);
    w.Open("ProgressBattle");
    w.h().RunFor(0.5f);

    Character& enemy = *g_battle.enemy;
    EXPECT_EQ(enemy.MaxHealth, 40);
    EXPECT_EQ(enemy.Health, 40);
    EXPECT_EQ(enemy.MaxMana, 15);
    EXPECT_EQ(enemy.Mana, 15);
    EXPECT_EQ(enemy.Attack, 7);
    EXPECT_EQ(enemy.Defense, 5);
    EXPECT_EQ(enemy.HealthText->text, "40") << "ModifyHealth(0) draws the number";
    EXPECT_TRUE(w.h().LogHas("Enemy stats - MaxHealth: 40, Health: 40, MaxMana: 15, Mana: 15, Attack: 7, Defense: 5"));
    EXPECT_EQ(w.h().Get("EnemyName")->GetComponent<eng::Text>()->text, EnemyName(4, 6));

    // The portrait fills the border, under anything else drawn on it.
    eng::Transform& border = g_battle.enemyPortrait->transform();
    eng::Transform* portrait = border.GetChild(0);
    EXPECT_EQ(portrait->gameObject().name(), "Portrait Test/4_6");
    EXPECT_EQ(portrait->offsetMin(), eng::Vec2(0, 0));
    EXPECT_EQ(portrait->offsetMax(), eng::Vec2(0, 0));
    EXPECT_FLOAT_EQ(portrait->localPosition().z, -10);
    EXPECT_EQ(enemy.CharacterPortrait.get(), portrait);
    // The animator must be the one on the new portrait, or the enemy's animations would play on
    // some other object.
    EXPECT_EQ(enemy.Animator.get(), portrait->gameObject().GetComponent<eng::AnimationController>());

    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->started, comet ? 1 : 0) << (comet ? "comet" : "plain") << " battle";
  }
}

// The scene is built by hand with a roster but with neither carrier nor record. The set-up then
// falls back to zone 0, index 0 for the portrait and leaves the character's own numbers, 100
// health and 0 attack, untouched.
TEST(BattleSetup, WithoutACarrierTheFirstEnemyShowsAndKeepsTheDefaults) {
  eng::test::Harness h;
  RegisterTestContent();
  BattleWiring b;
  h.Build([&] {
    eng::GameObject::Create("Roster")->AddComponent<EnemyList>()->zoneList = TestRoster();
    b = BuildBattleWiring();
    AddBattleSetup(b);
    // With the turn manager off no cards are dealt and no turn begins, so only the set-up acts on
    // the characters.
    b.turnManager->SetEnabled(false);
  });
  h.Step();
  EXPECT_EQ(b.enemyPortrait->transform().GetChild(0)->gameObject().name(), "Portrait Test/0_0");
  EXPECT_EQ(b.enemy->CharacterPortrait.get(), b.enemyPortrait->transform().GetChild(0));
  EXPECT_EQ(b.enemy->MaxHealth, 100);
  EXPECT_EQ(b.enemy->Attack, 0);
  EXPECT_FALSE(h.LogHas("Enemy stats"));
  EXPECT_TRUE(h.LogHas("[PlayerInit] No player record"));
}

// The carrier is first filled with another enemy, so the test shows which fields the call
// overwrites and which it leaves alone. The boss flag goes from false to true, while the comet and
// main menu flags keep what they had.
TEST(BattleSetup, TheFirstTutorialValues) {
  World w;
  w.Open("ProgressServices");
  EnemyInfo& e = w.Carrier();
  SetCarrier(e, 5, 3, true);
  e.fromMainMenu = true;
  e.enemyExp = 70;
  e.SetFirstTutorialValues();
  EXPECT_EQ(e.enemyLevel, 1);
  EXPECT_EQ(e.attackStat, 1);
  EXPECT_EQ(e.defenseStat, 1);
  EXPECT_EQ(e.enemyHealth, 8);
  EXPECT_EQ(e.enemyMana, 15);
  // 18 is what level 1 requires, so the 70 set above must be gone.
  EXPECT_EQ(e.enemyExp, 18);
  EXPECT_EQ(e.enemyIndex, 0);
  EXPECT_EQ(e.zoneNum, 0);
  EXPECT_TRUE(e.isBoss);
  EXPECT_TRUE(e.isComet) << "kept";
  EXPECT_TRUE(e.fromMainMenu) << "kept";
  // A fresh carrier holds the same values.
  EnemyInfo fresh;
  EXPECT_EQ(fresh.enemyHealth, 8);
  EXPECT_EQ(fresh.enemyExp, PlayerInfo::CalcExpReq(1));
  EXPECT_TRUE(fresh.isBoss);
}

// A battle does not refill the player: 5 of 24 health and 2 of 12 mana go in as they are. Current
// and maximum values all differ, so a mix-up of two fields cannot pass.
TEST(BattleSetup, ThePlayerStartsWithTheRecordsCurrentHealthAndMana) {
  SceneConfig config;
  ManaOrbsManager* orbs = nullptr;
  config.afterBattle = [&](BattleWiring& b) {
    // The orb bar is attached while the battle is being built, before the set-up passes the mana
    // on; attached later it would miss those numbers.
    orbs = eng::GameObject::CreateUI("PlayerMana", &b.canvas->transform())->AddComponent<ManaOrbsManager>();
    b.player->ManaOrbBar = orbs;
  };
  World w(config);
  w.Open("ProgressServices");
  PlayerInfo& p = w.Record();
  p.totalHealth = 24;
  p.currentHealth = 5;
  p.totalMana = 12;
  p.currentMana = 2;
  p.attackStat = 3;
  p.defenseStat = 4;
  w.Open("ProgressBattle");
  w.h().RunFor(0.5f);
  Character& player = *g_battle.player;
  EXPECT_EQ(player.MaxHealth, 24);
  EXPECT_EQ(player.Health, 5);
  EXPECT_EQ(player.MaxMana, 12);
  EXPECT_EQ(player.Mana, 2);
  EXPECT_EQ(player.Attack, 3);
  EXPECT_EQ(player.Defense, 4);
  EXPECT_EQ(player.HealthText->text, "5");
  // The bar makes one orb for each point of maximum mana, 12 here, and keeps the current mana of 2
  // separately.
  ASSERT_EQ(orbs->Orbs().size(), 12u);
  EXPECT_EQ(orbs->CurrentMana, 2);
  EXPECT_TRUE(w.h().LogHas("Player stats - MaxHealth: 24, Health: 5, MaxMana: 12, Mana: 2, Attack: 3, Defense: 4"));
}

// The opening deal fills the skill hand on the turn manager's first frame,
// before the set-up gives the player the record's mana: the cards must still
// learn it, or a card the player cannot pay for looks and taps as affordable.
TEST(BattleSetup, TheOpeningSkillHandKnowsTheRecordsMana) {
  SceneConfig config;
  config.turns = true;
  config.afterBattle = [](BattleWiring& b) {
    SkillHandOptions o;
    o.startingSkills = GrantableIds();
    BuildSkillHand(b, o);
  };
  World w(config);
  w.Open("ProgressServices");
  PlayerInfo& p = w.Record();
  p.totalMana = 12;
  // With 1 mana a skill that costs 1 can be paid for and one that costs 2 or 3 cannot, so one hand
  // can show both looks.
  p.currentMana = 1;
  w.Open("ProgressBattle");
  w.h().RunFor(0.3f);
  auto* zone = eng::FindObjectOfType<PlayerSkillZone>();
  ASSERT_NE(zone, nullptr);
  ASSERT_EQ(zone->CardList().size(), 3u);
  SkillCard* unaffordable = nullptr;
  for (SkillCard* c : zone->CardList()) {
    const bool payable = c->SkillData->ManaCost <= 1;
    EXPECT_EQ(c->HasEnoughMana(), payable) << c->SkillData->id;
    EXPECT_NEAR(c->GreyEffect->color.a, payable ? 0.0f : SkillCard::kGreyAlpha, 0.01f) << c->SkillData->id;
    // Keeps one card that is too dear for the tap below; the assertion after the loop makes sure
    // there was one.
    if (!payable) unaffordable = c;
  }
  ASSERT_NE(unaffordable, nullptr) << "the starting skills cost 1 to 3";

  // On the player's turn a tap on it is refused and selects nothing.
  w.h().RunFor(2.5f);
  // The player's turn must really have come, or the tap could be refused for a reason other than
  // mana.
  ASSERT_EQ(TurnManager::CurrentTurn(), TurnState::PLAYER);
  // The count runs on through the whole test, so the check compares it with the count before the
  // tap and expects exactly one more.
  const int refusals = SoundCount(sounds::kNotEnoughMana);
  // Press and release fall in separate frames, as a finger's tap does.
  unaffordable->OnPress();
  w.h().Step();
  unaffordable->OnRelease();
  w.h().Step();
  EXPECT_FALSE(unaffordable->IsSelected());
  EXPECT_EQ(SoundCount(sounds::kNotEnoughMana), refusals + 1);
}

// A zone outside the roster is held to its ends: 12 gives 9 and -1 gives 0. An index outside the
// zone wraps round by 14 instead: 20 gives 20 - 14 = 6, and -1 gives 13.
TEST(BattleSetup, ARosterGapShowsTheNearestEnemyAndSaysSo) {
  EnemyList roster;
  roster.zoneList = TestRoster();
  struct Case {
    int zone, index;
    std::string name;
  };
  for (const Case& c : {Case{4, 13, EnemyName(4, 13)}, Case{12, 3, EnemyName(9, 3)}, Case{2, 20, EnemyName(2, 6)},
                        Case{2, -1, EnemyName(2, 13)}, Case{-1, 0, EnemyName(0, 0)}}) {
    // The log is cleared for each row, since a message left by an earlier row would satisfy the
    // check below.
    eng::Log::Clear();
    const AnEnemy* e = roster.EnemyFor(c.zone, c.index);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, c.name) << c.zone << "/" << c.index;
    // The message must appear exactly when Find has no entry for the numbers asked for, so a
    // replacement never passes unnoticed and a real entry raises no alarm.
    EXPECT_EQ(eng::Log::Contains("[EnemyList] No roster entry"), roster.Find(c.zone, c.index) == nullptr);
  }
  // An empty roster has no replacement to offer and returns null, so a caller has to check the
  // result.
  EXPECT_EQ(EnemyList{}.EnemyFor(0, 0), nullptr);
}

// The deck through the turn manager's opening deal.
struct DealtBattle {
  World w;
  // World takes its configuration when it is constructed, so the lambda builds it inside the
  // initializer list. The hook captures the stage by value because it is called later, while the
  // scene is being opened.
  explicit DealtBattle(TutorialStage stage)
      : w([stage] {
          SceneConfig c;
          c.tutorialDeck = true;
          c.turns = true;
          c.beforeScene = [stage] {
            SaveManager::SetData(keys::kSaveDataRefresh, 1.0f);
            // START is not written: the store then looks as it does for a new player, with no
            // stage saved.
            if (stage != TutorialStage::START) TutorialProgress::SetStage(stage);
          };
          return c;
        }()) {
    w.Open("ProgressBattle");
    // By the player's turn both hands and the table have been dealt. The wait ends after 5 seconds
    // at the latest, so a deal that hangs fails the checks instead of blocking the run.
    w.h().RunUntil([] { return TurnStatics::CurrentTurn() == TurnState::PLAYER; }, 5);
  }
};

TEST(TutorialDeck, TheFirstFightDealsItsDesignedOrderAndStartsItAgain) {
  DealtBattle t(TutorialStage::FIGHT1);
  // The hands are dealt in turns from one list: 4 to the player, 3 to the enemy, then 4, 2, 1 and
  // 10. With the four table cards that makes ten values.
  EXPECT_EQ(Values(*g_battle.hand), (std::vector<int>{4, 4, 1}));
  EXPECT_EQ(Values(*g_battle.enemyHand), (std::vector<int>{3, 2, 10}));
  EXPECT_EQ(Values(*g_battle.table), (std::vector<int>{2, 2, 3, 4}));
  // The ten values are used up: the next hand starts from the first again.
  for (int want : {4, 3, 4, 2}) {
    eng::GameObject* card = g_battle.deck->Draw();
    EXPECT_EQ(card->GetComponent<NumberCard>()->CardValue(), want);
    // A card drawn here belongs to no hand or table, so the test has to remove it itself.
    eng::Destroy(card);
  }
}

TEST(TutorialDeck, OtherStagesDealTheirOrderOrThePlainDeck) {
  {
    DealtBattle t(TutorialStage::FIGHT2);
    // The deck still reports its full order after the deal: drawing moves along the list and takes
    // nothing out of it.
    EXPECT_EQ(*g_battle.deck->Values(), TutorialDeck::kFight2Order);
    EXPECT_EQ(Values(*g_battle.hand), (std::vector<int>{3, 3, 9}));
  }
  {
    DealtBattle t(TutorialStage::FINISHED);
    std::vector<int> values = *g_battle.deck->Values();
    ASSERT_EQ(values.size(), 40u);
    // Sorting makes the check independent of the deck's order. Four cards of each value from 1 to
    // 10 then give i / 4 + 1: places 0 to 3 hold 1 and place 39 holds 10.
    std::sort(values.begin(), values.end());
    for (int i = 0; i < 40; ++i) EXPECT_EQ(values[size_t(i)], i / 4 + 1);
  }
}

// With no stage stored, entering the battle itself moves the tutorial on to FIGHT1, and it must do
// so before the deck picks its order.
TEST(TutorialDeck, ANewPlayerSentStraightInIsInTheFirstFight) {
  DealtBattle t(TutorialStage::START);
  EXPECT_EQ(TutorialProgress::Stage(), TutorialStage::FIGHT1);
  EXPECT_TRUE(t.w.h().LogHas("[TutorialProgress] Advanced: FIGHT1"));
  EXPECT_EQ(*g_battle.deck->Values(), TutorialDeck::kFight1Order);
}

}  // namespace
}  // namespace ember::progress_test
