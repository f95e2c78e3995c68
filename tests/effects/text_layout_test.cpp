// The popping number, the sizing helpers, the level labels, the stat
// readouts and the effects dropped on death or destruction.
#include <gtest/gtest.h>

#include "battle/characters/character.h"
#include "battle/setup/enemy_info.h"
#include "core/vars.h"
#include "effects/instantiate_effects.h"
#include "effects/layout_helpers.h"
#include "effects/level_display.h"
#include "effects/stat_readout.h"
#include "effects/tween_on_change_text.h"
#include "effects_fixture.h"
#include "engine/tween/tween.h"

namespace ember {
namespace {

using effects_test::Screen;

// A pop lasts about 1 s and peaks halfway. The change made at 0.5 s is held until the first pop
// ends, so the second one peaks near 1.5 s, where the check at 1.52 s looks for it, and is over by
// 2.12 s.
TEST(TweenOnChangeText, PopsOnAChangeAndShowsAChangeDuringAPopAfterIt) {
  Screen s;
  eng::Text* text = nullptr;
  s.Build([&](eng::Transform& canvas) {
    eng::GameObject* go = s.Ui("Counter", &canvas);
    text = go->AddComponent<eng::Text>();
    text->text = "0";
    go->AddComponent<TweenOnChangeText>();
  });
  eng::Transform& t = text->transform();
  // The first frame sees "0" for the first time: a pop to double size and back by 1 s.
  s.Run(0.5f);
  EXPECT_NEAR(t.localScale().x, 2.0f, 0.05f);
  text->text = "1";  // during the pop: no second pop on top of it
  // At 0.75 s the first pop is shrinking. A second pop started on top of it would spoil this
  // range.
  s.Run(0.25f);
  EXPECT_LT(t.localScale().x, 2.0f);
  EXPECT_GT(t.localScale().x, 1.0f);
  s.Run(0.77f);
  EXPECT_NEAR(t.localScale().x, 2.0f, 0.05f) << "the change gets its own pop once the first is over";
  s.Run(0.6f);
  EXPECT_NEAR(t.localScale().x, 1.0f, 0.02f);
  // Angles are read as 0 to 360, so a hair below zero shows as almost 360. Taking 360 off the
  // upper half lets 359.995 count as -0.005.
  EXPECT_NEAR(t.localEulerAngles().z < 180 ? t.localEulerAngles().z : t.localEulerAngles().z - 360, 0.0f, 0.01f);
  s.Run(1.0f);
  EXPECT_FALSE(eng::tween::IsTweening(&t)) << "nothing changed: it rests";
}

TEST(TweenOnChangeText, SettlesBackToItsFirstSizeWhenLeftEnlarged) {
  Screen s;
  eng::Text* text = nullptr;
  s.Build([&](eng::Transform& canvas) {
    eng::GameObject* go = s.Ui("Counter", &canvas);
    // A first size other than 1 shows that the text returns to the scale it was built with and not
    // to a fixed 1.
    go->transform().SetLocalScale({1.5f, 1.5f, 1});
    text = go->AddComponent<eng::Text>();
    text->text = "3";
    go->AddComponent<TweenOnChangeText>();
  });
  s.Run(1.1f);
  // The first pop is over by now. Killing whatever still runs leaves nothing to undo the scale set
  // next, so only the component itself can bring it back.
  eng::tween::Kill(&text->transform());
  text->transform().SetLocalScale({2.5f, 2.5f, 1});  // a pop cut short
  s.Run(1.1f);
  EXPECT_NEAR(text->transform().localScale().x, 1.5f, 0.01f);
}

TEST(ScaleByReference, GrowsWithTheScreenOnTheAxisThatGrewMore) {
  struct Case {
    eng::Vec2 screen;
    // The factor is the larger of width / 1125 and height / 2436. At 562.5 x 2436 that is the
    // larger of 0.5 and 1, so nothing shrinks; only when both sides halve does it become 0.5.
    float factor;
  } cases[] = {{{1125, 2436}, 1}, {{2250, 2436}, 2}, {{1125, 4872}, 2}, {{562.5f, 2436}, 1}, {{562.5f, 1218}, 0.5f}};
  for (const Case& c : cases) {
    Screen s(c.screen);
    eng::Transform* t = nullptr;
    s.Build([&](eng::Transform& canvas) {
      t = &s.Ui("Scaled", &canvas)->transform();
      // The factor multiplies the object's own scale: on the 2250-wide screen 1.5 becomes 3.
      t->SetLocalScale({1.5f, 1.5f, 1});
      t->gameObject().AddComponent<ScaleByReference>();
    });
    s.Run(1.0f / 60);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.5f * c.factor) << c.screen.x << "x" << c.screen.y;
    EXPECT_FLOAT_EQ(t->localScale().y, 1.5f * c.factor);
  }
}

// Each axis has its own ratio: 100 x 40 times 0.5 and 2 gives 50 x 80, and after the reference
// changes, 200 x 60 gives 100 x 120.
TEST(RelativeDimensionsUI, FollowsItsReferenceTimesTheRatio) {
  Screen s;
  eng::Transform *ref = nullptr, *own = nullptr;
  RelativeDimensionsUI* sizer = nullptr;
  s.Build([&](eng::Transform& canvas) {
    ref = &s.Ui("Reference", &canvas, {100, 40})->transform();
    own = &s.Ui("Follower", &canvas, {10, 10})->transform();
    sizer = own->gameObject().AddComponent<RelativeDimensionsUI>();
    sizer->reference = ref;
    sizer->ratio = {0.5f, 2};
  });
  s.Run(1.0f / 60);
  EXPECT_EQ(own->size(), eng::Vec2(50, 80));
  ref->SetSizeDelta({200, 60});
  s.Run(1.0f / 60);
  EXPECT_EQ(own->size(), eng::Vec2(100, 120));
  // This remembers the width of the reference, 200, and not the follower's own 100.
  EXPECT_EQ(sizer->lastWidth, 200);
  // Handed a new reference (as an attack ball is), it takes that size at once.
  auto* other = s.Ui("Other", ref->parent(), {30, 30});
  // The ratio is set first because SetReference applies it straight away; no frame is run before
  // the check.
  sizer->ratio = {1, 1};
  sizer->SetReference(&other->transform());
  EXPECT_EQ(own->size(), eng::Vec2(30, 30));
}

TEST(ForceIdentityRotation, StaysUprightUnderATurnedParent) {
  Screen s;
  eng::Transform* child = nullptr;
  s.Build([&](eng::Transform& canvas) {
    eng::GameObject* parent = s.Ui("Turned", &canvas);
    parent->transform().SetLocalEulerAngles({0, 0, 40});
    child = &s.Ui("Upright", &parent->transform())->transform();
    child->gameObject().AddComponent<ForceIdentityRotation>();
  });
  s.Run(1.0f / 60);
  // The world rotation is what must be zero; the local one has to cancel the parent's 40 degrees.
  // Angles just below zero read as almost 360, so both ends of the range pass.
  const eng::Vec3 e = child->rotation().EulerAngles();
  for (float a : {e.x, e.y, e.z}) EXPECT_TRUE(a < 0.01f || a > 359.99f) << a;
}

TEST(LevelDisplays, ShowTheEnemysLevelFromTheCarrierAndThePlayersFromItsVariable) {
  Screen s;
  intVar level;
  level.SetValue(7);
  eng::Text *enemyText = nullptr, *playerText = nullptr;
  s.Build([&](eng::Transform& canvas) {
    // The enemy label is given no link to this carrier and has to find it, while the player's
    // label is handed its variable.
    auto* carrier = eng::GameObject::Create("EnemyInfo")->AddComponent<EnemyInfo>();
    carrier->enemyLevel = 12;
    eng::GameObject* e = s.Ui("EnemyLevel", &canvas);
    enemyText = e->AddComponent<eng::Text>();
    e->AddComponent<DisplayEnemyLevel>();
    eng::GameObject* p = s.Ui("PlayerLevel", &canvas);
    playerText = p->AddComponent<eng::Text>();
    p->AddComponent<DisplayPlayerLevel>()->playerLevel = &level;
  });
  s.Run(1.0f / 60);
  EXPECT_EQ(enemyText->text, "Level 12");
  EXPECT_EQ(playerText->text, "Level 7");
}

TEST(StatReadout, ShowsTheMaximumHealthAndTheManaAsWholeNumbers) {
  EXPECT_EQ(StatReadout::MaxHealthText(20), "/ 20");
  // Mana slides between whole values while orbs fill; the label rounds.
  EXPECT_EQ(StatReadout::ManaText(2.6f, 12), "3 / 12");
  EXPECT_EQ(StatReadout::ManaText(0, 15), "0 / 15");
}

// Stands in for a real effect in the two tests below. It leaves its position alone, and its name
// is what they search for.
eng::GameObject* Spark(eng::Transform* parent) {
  auto* go = eng::GameObject::CreateUI("Spark", parent);
  go->transform().SetSizeDelta({10, 10});
  return go;
}

TEST(InstantiateOnDeath, DropsTheEffectOnTheObjectAsItsChild) {
  Screen s;
  InstantiateOnDeath* death = nullptr;
  s.Build([&](eng::Transform& canvas) {
    eng::GameObject* portrait = s.Ui("Portrait", &canvas);
    // Placed away from the centre, so an effect dropped at the canvas centre would fail the
    // position check.
    portrait->transform().SetAnchoredPosition({-300, 800});
    death = portrait->AddComponent<InstantiateOnDeath>();
    death->WillInstantiate = Spark;
  });
  // Called directly, with no frame run afterwards: the effect must be there as soon as OnDeath
  // returns.
  death->OnDeath();
  eng::Transform* spark = death->transform().Find("Spark");
  ASSERT_NE(spark, nullptr);
  EXPECT_EQ(spark->position(), death->transform().position());
}

// The effect goes to the parent because a child of the card would be destroyed along with it. An
// object without a parent has nowhere to leave one.
TEST(InstantiateOnDestroy, LeavesTheEffectUnderTheParentWhereTheObjectWas) {
  Screen s;
  eng::Transform *holder = nullptr, *card = nullptr;
  eng::Ref<eng::GameObject> topLevel;
  s.Build([&](eng::Transform& canvas) {
    holder = &s.Ui("Holder", &canvas)->transform();
    card = &s.Ui("Card", holder)->transform();
    card->SetAnchoredPosition({120, -40});
    card->gameObject().AddComponent<InstantiateOnDestroy>()->WillInstantiate = Spark;
    topLevel = eng::GameObject::CreateUI("Loose");
    topLevel->AddComponent<InstantiateOnDestroy>()->WillInstantiate = Spark;
  });
  // Copied before the Destroy, since the card can no longer be asked afterwards.
  const eng::Vec3 where = card->position();
  eng::Destroy(&card->gameObject());
  eng::Destroy(topLevel.get());
  s.Run(1.0f / 60);
  eng::Transform* spark = holder->Find("Spark");
  ASSERT_NE(spark, nullptr) << "outlives the card";
  EXPECT_EQ(spark->position(), where);
  EXPECT_EQ(s.h->engine().Find("Spark"), &spark->gameObject()) << "a top-level object leaves nothing";
}

}  // namespace
}  // namespace ember
