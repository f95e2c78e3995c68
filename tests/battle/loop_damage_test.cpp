// The end-of-hand damage exchange: collisions, hits, short hits, the first
// planet's one-point hits and the shield, frame by frame.
#include "battle/rules/damage.h"
#include "core/game_names.h"
#include "core/save/save_keys.h"
#include "loop_fixture.h"

#include <cmath>

namespace ember::loop_test {
namespace {

// A battle with its turns switched off, so that the exchanges are those the test starts itself.
// The constructor steps one frame before the test sets its values.
struct Exchange : Battle {
  Exchange() : Battle(Setup().TurnsOff()) { h.Step(); }
  // Takes both counters first, then the player's attack and defense, then the enemy's. Health goes
  // back to 100 unless it is passed, so a test that runs several exchanges in a row must hand the
  // current health on. The shield is left as it is.
  void Set(int p, int e, int pAtk, int pDef, int eAtk, int eDef, float pHealth = 100, float eHealth = 100) {
    b.player->Collected = p;
    b.enemy->Collected = e;
    b.player->Attack = pAtk;
    b.player->Defense = pDef;
    b.enemy->Attack = eAtk;
    b.enemy->Defense = eDef;
    b.player->Health = pHealth;
    b.enemy->Health = eHealth;
  }
  // Steps the sequence out; its length in frames' time.
  float RunOut(const eng::tween::Sequence& s) {
    // Gives up after 1200 frames, 20 seconds at 60 frames a second, and returns -1, which fails
    // any length check. A sequence that is over from the start still counts one frame, which the
    // tolerance of the callers allows for.
    for (int k = 1; k <= 1200; ++k) {
      h.Step();
      if (!s.IsActive()) return float(k) * Frame();
    }
    return -1;
  }
  int Balls() const {
    int n = 0;
    // Matches the beginning of the name, so blue and red balls are both counted.
    for (eng::Transform* c : b.playArea->transform().children())
      if (c->gameObject().name().rfind("AttackBall", 0) == 0) ++n;
    return n;
  }
};

TEST(DamageExchange, CountersBecomeHitsByTheFormula) {
  struct Case {
    const char* what;
    int p, e, pAtk, pDef, eAtk, eDef, planet;
    bool shield;
    float pHealth, eHealth;
    float length;  // seconds
    float pAfter, eAfter;
    bool shieldAfter;
  };
  // Equal counters cancel out in collisions and the surplus becomes hits. A collision takes 1.1 s,
  // and a run of n hits takes 1.2 n + 0.1 s, so 3 against 1 lasts 1.1 + 2.5 = 3.6 s. Attack 5
  // against defense 3 deals 12 a hit, and 4 is the least a hit deals outside the special cases.
  // Planet 0 is the first planet, where the enemy's hits deal 1. The shield halves 12 to 6 but
  // does not push a hit below 1. Three hits on a defender with 10 health take 2.7 s instead of 3.7
  // s, because the last two are short.
  const Case cases[] = {
      {"3 against 1: one collision, two player hits of 12", 3, 1, 5, 0, 0, 3, 2, false, 100, 100, 3.6f, 100, 76, false},
      {"2 against 2: two collisions, no damage, the shield stays", 2, 2, 5, 0, 5, 0, 2, true, 100, 100, 2.2f, 100, 100, true},
      {"0 against 0: nothing", 0, 0, 5, 5, 5, 5, 2, false, 100, 100, 0, 100, 100, false},
      {"attack 1 against defense 100 still deals 4", 1, 0, 1, 0, 0, 100, 2, false, 100, 100, 1.3f, 100, 96, false},
      {"the enemy hits for 1 on the first planet", 0, 2, 0, 0, 50, 0, 0, false, 100, 100, 2.5f, 98, 100, false},
      {"the shield halves a hit of 12", 0, 1, 0, 3, 5, 0, 2, true, 100, 100, 1.3f, 94, 100, false},
      {"a shielded hit on the first planet still deals 1", 0, 1, 0, 0, 50, 0, 0, true, 100, 100, 1.3f, 99, 100, false},
      {"the shield protects the enemy as well", 1, 0, 5, 0, 0, 3, 2, true, 100, 100, 1.3f, 100, 94, false},
      {"hits after the defender is down are short", 3, 0, 5, 0, 0, 3, 2, false, 100, 10, 2.7f, 100, 0, false},
      {"attack and defense both 0 deal the minimum", 1, 0, 0, 0, 0, 0, 2, false, 100, 100, 1.3f, 100, 96, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exchange x;
    SaveManager::SetData(keys::kPlanetNumber, int32_t(c.planet));
    x.Set(c.p, c.e, c.pAtk, c.pDef, c.eAtk, c.eDef, c.pHealth, c.eHealth);
    // Raised before DealDamage, so the shield is already up when the exchange starts.
    if (c.shield) x.b.damage->RaiseShield();
    auto seq = x.b.damage->DealDamage();
    const float length = x.RunOut(seq);
    EXPECT_AT(length, c.length, x.Frame());
    x.h.RunFor(0.5f);  // the last health slide
    EXPECT_EQ(x.b.player->Health, c.pAfter);
    EXPECT_EQ(x.b.enemy->Health, c.eAfter);
    EXPECT_EQ(x.b.player->Collected, 0);
    EXPECT_EQ(x.b.enemy->Collected, 0);
    EXPECT_EQ(x.b.damage->ShieldActive(), c.shieldAfter);
    EXPECT_EQ(x.Balls(), 0) << "every ball is destroyed";
  }
}

TEST(DamageExchange, ThreeAgainstOneFrameByFrame) {
  Exchange x;
  SaveManager::SetData(keys::kPlanetNumber, int32_t(2));
  // One collision, then two hits of 12, which take the enemy from 100 to 76.
  x.Set(3, 1, 5, 0, 0, 3);
  auto seq = x.b.damage->DealDamage();
  EXPECT_TRUE(seq.IsActive());
  EXPECT_TRUE(x.h.LogHas("Player attack: 5, Enemy defense: 3"));
  // Every ball of the exchange exists from the start, at its counter.
  EXPECT_EQ(x.Balls(), 4);

  std::vector<float> playerCounter, enemyCounter, healthChanges, hurt;
  int lastP = x.b.player->Collected, lastE = x.b.enemy->Collected, lastHurt = 0;
  float lastHealth = x.b.enemy->Health;
  eng::AnimationController* enemyAnim = x.b.enemy->Animator();
  // Watches 240 frames, 4 seconds, which is longer than the 3.6 s of the exchange. Each value is
  // compared with its last reading, so the lists hold the times of the changes.
  for (int k = 1; k <= 240; ++k) {
    x.h.Step();
    const float t = float(k) * x.Frame();
    if (x.b.player->Collected != lastP) playerCounter.push_back(t), lastP = x.b.player->Collected;
    if (x.b.enemy->Collected != lastE) enemyCounter.push_back(t), lastE = x.b.enemy->Collected;
    if (x.b.enemy->Health != lastHealth) healthChanges.push_back(t), lastHealth = x.b.enemy->Health;
    if (enemyAnim->TriggerCount("GotHurt") != lastHurt) hurt.push_back(t), lastHurt = enemyAnim->TriggerCount("GotHurt");
  }
  // The snapped health steps in whole points; split the steps into the two slides.
  std::vector<float> healthStart, healthEnd;
  // A slide lasts 0.4 s and changes the health many times, while the pause between the two slides
  // is about 0.8 s. A gap of more than 0.3 s therefore marks the end of one slide and the start of
  // the next; the first and last changes are edges without a neighbour.
  for (size_t i = 0; i < healthChanges.size(); ++i) {
    if (i == 0 || healthChanges[i] - healthChanges[i - 1] > 0.3f) healthStart.push_back(healthChanges[i]);
    if (i + 1 == healthChanges.size() || healthChanges[i + 1] - healthChanges[i] > 0.3f) healthEnd.push_back(healthChanges[i]);
  }
  // The size checks are ASSERTs because the elements are indexed right after them.
  ASSERT_EQ(playerCounter.size(), 3u);
  // The counter drops as each ball sets off, not when it lands: 3 to 2 at the collision, then at
  // 1.1 s and 2.3 s for the hits.
  EXPECT_AT(playerCounter[0], 0.0f, x.Frame());  // the collision
  EXPECT_AT(playerCounter[1], 1.1f, x.Frame());  // first hit
  EXPECT_AT(playerCounter[2], 2.3f, x.Frame());  // second hit
  ASSERT_EQ(enemyCounter.size(), 1u);
  EXPECT_AT(enemyCounter[0], 0.0f, x.Frame());
  // Health runs down from 0.7 s to 1.1 s into each hit.
  ASSERT_EQ(healthStart.size(), 2u);
  EXPECT_AT(healthStart[0], 1.8f, x.Frame());
  EXPECT_AT(healthStart[1], 3.0f, x.Frame());
  ASSERT_EQ(healthEnd.size(), 2u);
  // Snapped to whole points, the last step lands a little before the slide ends.
  EXPECT_TRUE(healthEnd[0] > 2.0f && healthEnd[0] <= 2.2f + x.Frame()) << healthEnd[0];
  EXPECT_TRUE(healthEnd[1] > 3.2f && healthEnd[1] <= 3.4f + x.Frame()) << healthEnd[1];
  ASSERT_EQ(hurt.size(), 2u);
  // The hurt animation starts together with the health slide, 0.7 s into each hit: 1.1 + 0.7 and
  // 2.3 + 0.7.
  EXPECT_AT(hurt[0], 1.8f, x.Frame());
  EXPECT_AT(hurt[1], 3.0f, x.Frame());
  EXPECT_EQ(x.b.enemy->Health, 76);
  EXPECT_EQ(SoundCount(sounds::kCollide), 1);
  EXPECT_EQ(SoundCount(sounds::kTakeDamage), 2);
  EXPECT_EQ(x.Balls(), 0);
}

TEST(DamageExchange, BallsStartAtTheirCounterWithItsSize) {
  Exchange x;
  x.Set(1, 1, 0, 0, 0, 0);
  eng::Transform& blueFrom = x.b.player->CollectedText()->transform();
  eng::Transform& redFrom = x.b.enemy->CollectedText()->transform();
  // Called directly, without DealDamage, so that a single collision can be looked at by itself.
  x.b.damage->AttackCollide();
  std::vector<eng::Transform*> balls;
  for (eng::Transform* c : x.b.playArea->transform().children())
    if (c->gameObject().name().rfind("AttackBall", 0) == 0) balls.push_back(c);
  ASSERT_EQ(balls.size(), 2u);
  // The order of the children matters from here on: index 0 is the blue ball of the player, index
  // 1 the red one of the enemy.
  EXPECT_EQ(balls[0]->gameObject().name(), "AttackBallBlue");
  EXPECT_EQ(balls[1]->gameObject().name(), "AttackBallRed");
  const eng::Vec3 a = blueFrom.position(), b = redFrom.position();
  EXPECT_NEAR(balls[0]->position().x, a.x, 0.01f);
  EXPECT_NEAR(balls[0]->position().y, a.y, 0.01f);
  EXPECT_NEAR(balls[1]->position().y, b.y, 0.01f);
  EXPECT_NEAR(balls[0]->size().x, blueFrom.size().x, 0.01f);
  EXPECT_NEAR(balls[0]->size().y, blueFrom.size().y, 0.01f);
  // They close in on the point halfway (InBack: slow, then fast) and burst
  // there at 0.7 s.
  const float mid = (a.y + b.y) / 2;
  // Half of the 0.7 s flight. Both balls must then be equally far from the middle, on opposite
  // sides.
  x.h.RunFor(0.35f);
  const float halfwayGap = balls[1]->position().y - balls[0]->position().y;
  EXPECT_NEAR(balls[0]->position().y - mid, -(balls[1]->position().y - mid), 0.01f);
  // 21 frames have passed and 20 more make 41, one short of the 42 frames that are 0.7 s. This is
  // the last look at the balls before they burst.
  x.h.Step(20);  // 0.683 s
  const float gap = balls[1]->position().y - balls[0]->position().y;
  EXPECT_LT(gap, halfwayGap * 0.2f);
  // Still above zero: the balls have not passed through each other.
  EXPECT_GT(gap, 0.0f);
  EXPECT_EQ(SoundCount(sounds::kCollide), 0);
  x.h.Step();  // 0.7 s
  EXPECT_EQ(SoundCount(sounds::kCollide), 1);
  x.h.Step();
  EXPECT_EQ(balls.size(), 2u);
  int left = 0;
  // Counts the children afresh, as the pointers gathered in balls must not be followed once the
  // balls have burst.
  for (eng::Transform* c : x.b.playArea->transform().children())
    if (c->gameObject().name().rfind("AttackBall", 0) == 0) ++left;
  EXPECT_EQ(left, 0);
}

TEST(DamageExchange, TheShieldIsSpentOnlyByHitsAndLogsTheChange) {
  Exchange x;
  SaveManager::SetData(keys::kPlanetNumber, int32_t(2));
  x.b.damage->RaiseShield();
  // Equal counters make one collision and no hit, so the shield has nothing to halve.
  x.Set(1, 1, 5, 3, 5, 3);
  x.RunOut(x.b.damage->DealDamage());
  EXPECT_TRUE(x.b.damage->ShieldActive()) << "equal counters leave it set";
  // One enemy hit of 12, halved to 6, brings the player from 100 to 94 and uses up the shield.
  x.Set(0, 1, 5, 3, 5, 3);
  x.RunOut(x.b.damage->DealDamage());
  EXPECT_FALSE(x.b.damage->ShieldActive());
  EXPECT_EQ(x.h.LogCount("DAMAGE WAS: 12"), 1);
  EXPECT_EQ(x.h.LogCount("DAMAGE IS NOW: 6"), 1);
  x.h.RunFor(0.5f);
  EXPECT_EQ(x.b.player->Health, 94);
  // Passes the current health on, as Set would otherwise put it back to 100. The full 12 then
  // leads from 94 to 82.
  x.Set(0, 1, 5, 3, 5, 3, x.b.player->Health);
  x.RunOut(x.b.damage->DealDamage());
  x.h.RunFor(0.5f);
  EXPECT_EQ(x.b.player->Health, 82) << "the next exchange deals full damage again";
}

TEST(DamageExchange, WithoutAPlanetInTheStoreTheBattleCountsAsTheFirstPlanet) {
  Exchange x;
  SaveManager::RemoveData(keys::kPlanetNumber);
  // An attack of 30 would cost far more than one point on a later planet, so 99 shows that the
  // first planet's rule was applied.
  x.Set(0, 1, 0, 0, 30, 0);
  x.RunOut(x.b.damage->DealDamage());
  x.h.RunFor(0.5f);
  EXPECT_EQ(x.b.player->Health, 99);
}

TEST(DamageExchange, AStoredPlanetTheMapHasNotCountsAsTheNearestOneAndIsReportedOnce) {
  struct Case {
    const char* what;
    SaveValue stored;
    int counted;
  };
  // A number outside the map is moved to the nearest end of the range, and a value that is no
  // whole number counts as planet 0.
  const Case cases[] = {
      {"beyond the Sun", int32_t(999), kMaxPlanet},
      {"before the first planet", int32_t(-3), 0},
      {"a value of another kind", 1.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exchange x;
    SaveManager::SetData(keys::kPlanetNumber, c.stored);
    // The expected damage comes from the rule itself, for the planet the stored value should count
    // as.
    const int hit = rules::HitDamage(rules::Side::ENEMY, 5, 0, c.counted);
    // Runs two exchanges, so the planet is read again after the first one. Health is carried over,
    // which makes the damage add up to exchange * hit.
    for (int exchange = 1; exchange <= 2; ++exchange) {
      x.Set(0, 1, 0, 0, 5, 0, x.b.player->Health);
      x.RunOut(x.b.damage->DealDamage());
      x.h.RunFor(0.5f);
      EXPECT_EQ(x.b.player->Health, 100 - exchange * hit);
    }
    EXPECT_EQ(SaveManager::GetData(keys::kPlanetNumber), SaveValue(int32_t(c.counted))) << "the sound value is stored";
    int reports = 0;
    // Adds 1 for each log line that mentions the key, over both exchanges together.
    for (const eng::LogLine& l : eng::Log::Lines()) reports += l.text.find(keys::kPlanetNumber) != std::string::npos;
    EXPECT_EQ(reports, 1) << "however often the battle reads it";
  }
}

}  // namespace
}  // namespace ember::loop_test
