// The finished battle screen: its moving backdrop, the comet of comet
// battles, the capture's burst, and the developer panel's switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/setup/enemy_info.h"
#include "battle/skills/skill_zone.h"
#include "battle/zones/number_card_zone.h"
#include "battle/turn/turn_manager.h"
#include "content/content.h"
#include "scenes/game_setup.h"
#include "core/game_names.h"
#include "core/save_manager.h"
#include "effects/comet_background.h"
#include "effects/constellation_efct.h"
#include "effects/end_screen_reveal.h"
#include "engine/engine.h"
#include "engine/ui/ui.h"
#include "support/game_options.h"
#include "support/battle_seams.h"
#include "support/harness.h"

namespace {

using namespace ember;

// The flags go by position: the last is the developer flag, and the first is the autoplay switch,
// which the map tests also set. Here it stays off, so no bot plays into the checks.
eng::test::Harness::Options GameOptions(bool dev = false) {
  return ember::test::GameOptions({false, false, true, dev});
}

// A battle on `planet`, entered as from the map with the carrier set.
void LoadBattle(eng::test::Harness& h, int planet, bool comet) {
  // The scene is loaded twice. The first load and one step bring the EnemyInfo carrier into being,
  // then the planet and comet flag are written, and the second load builds the battle from them.
  h.Load(scenes::kCombat);
  h.Step();
  SaveManager::SetData(keys::kPlanetNumber, int32_t(planet));
  EnemyInfo* info = h.engine().FindObjectOfType<EnemyInfo>(true);
  // ASSERT needs a void function and leaves only this helper, so the calling test runs on after a
  // failure here.
  ASSERT_NE(info, nullptr);
  info->isComet = comet;
  info->zoneNum = planet;
  h.Load(scenes::kCombat);
}

// Callers use the result unchecked, so the name must belong to an object that carries a UIImage.
eng::UIImage* Image(eng::test::Harness& h, const std::string& name) {
  return h.Get(name)->GetComponent<eng::UIImage>();
}

TEST(BattleScreen, ACometBattleOnTheSunFliesTheSunColouredCometOverTheSunsBackdrop) {
  eng::test::Harness h(GameOptions());
  LoadBattle(h, 9, true);
  h.Step();
  EXPECT_EQ(Image(h, "Gradient")->sprite, eng::Resources::Get().LoadSprite("CombatBackgrounds/Sun/bg_sun_gradient"));
  const eng::Color sun(0.89f, 0.65f, 0.13f, 1);
  EXPECT_EQ(Image(h, "Comet")->color, sun);
  EXPECT_EQ(Image(h, "FightBG")->color, sun);
  eng::Transform& comet = h.Get("Comet")->transform();
  // Copied before any flight, as the end point is judged against it: the comet crosses to the
  // mirrored position, so a start of (x, y) must end near (-x, -y), within one unit.
  const eng::Vec3 start = comet.localPosition();
  h.RunFor(6.0f);  // past the delay and the flight
  EXPECT_NEAR(comet.localPosition().x, -start.x, 1.0f);
  EXPECT_NEAR(comet.localPosition().y, -start.y, 1.0f);
}

// Eight seconds is longer than the six in which a comet battle finishes its flight, so a comet
// that was merely late would still be caught. Position and alpha are compared exactly, because
// nothing may touch them at all.
TEST(BattleScreen, AnOrdinaryBattleLeavesTheCometWaitingOffScreen) {
  eng::test::Harness h(GameOptions());
  LoadBattle(h, 3, false);
  eng::Transform& comet = h.Get("Comet")->transform();
  const eng::Vec3 start = comet.localPosition();
  h.RunFor(8.0f);
  EXPECT_EQ(comet.localPosition(), start);
  EXPECT_EQ(Image(h, "FightBG")->color.a, 0.0f);
}

TEST(BattleScreen, TheBackdropMovesWhileThePlayerThinks) {
  eng::test::Harness h(GameOptions());
  h.Load(scenes::kCombat);
  // The wait matters: during the opening, movement could come from the deal. On the player's turn,
  // with no tap sent, only the passing of time can move the backdrop.
  ASSERT_TRUE(h.RunUntil([] { return TurnManager::CurrentTurn() == TurnState::PLAYER; }, 5));
  const eng::Vec3 cloud = h.Get("CloudsFrontTop")->transform().position();
  const float fade = Image(h, "Const2")->color.a;
  h.RunFor(1.0f);
  EXPECT_EQ(TurnManager::CurrentTurn(), TurnState::PLAYER) << "nobody moved";
  EXPECT_NE(h.Get("CloudsFrontTop")->transform().position(), cloud);
  EXPECT_NE(Image(h, "Const2")->color.a, fade);
}

// The planet changes after the battle is built, and UpdateBackground is called by hand, so the
// backdrop must read the saved number at the call and not keep what it had at load. Planet 6 is
// Earth.
TEST(BattleScreen, TheLoadingScreensBackdropFollowsThePlanet) {
  eng::test::Harness h(GameOptions());
  h.Load(scenes::kCombat);
  h.Step();
  SaveManager::SetData(keys::kPlanetNumber, int32_t(6));
  SceneLoader::UpdateBackground();
  eng::GameObject* backdrop = h.engine().FindIncludingInactive("LoadingBackdrop");
  ASSERT_NE(backdrop, nullptr);
  auto* fx = backdrop->GetComponent<ConstellationEfct>();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->gradient->sprite, eng::Resources::Get().LoadSprite("CombatBackgrounds/Earth/bg_earth_gradient"));
}

// The screen rectangle of an object as drawn (its scale included).
eng::Rect OnScreen(const eng::Transform& t) {
  // Two opposite corners are carried through the transform, and min and abs put them in order
  // again, since a negative scale swaps them: corners at x 300 and 100 give x 100 and width 200.
  // Two corners describe the whole object only while it is not rotated.
  const eng::Rect r = t.rect();
  const eng::Vec3 a = t.TransformPoint({r.x, r.y, 0});
  const eng::Vec3 b = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// Strict comparisons let edges touch: a piece spanning 0 to 100 and another starting at 100 do not
// overlap, because 100 < 100 is false.
bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Brings the screen to its most crowded state before measuring: both buttons up, a hand card grown
// and a skill card held. The one-second runs let the flights end, so the rectangles are resting
// places.
TEST(BattleScreen, ControlsAHeldSkillCardAndTheHandNeverCoverEachOther) {
  eng::test::Harness h(GameOptions());
  h.Load(scenes::kCombat);
  ASSERT_TRUE(h.RunUntil([] { return TurnManager::CurrentTurn() == TurnState::PLAYER; }, 5));
  auto* hand = h.engine().FindObjectOfType<PlayerZone>();
  hand->SetStateMull();  // REPLACE shows beside PLACE
  h.Tap(hand->Cards[0]->gameObject());  // a selected hand card grows
  h.Tap("SkillSwitchButton");
  h.RunFor(1.0f);
  auto* skills = h.engine().FindObjectOfType<PlayerSkillZone>();
  ASSERT_FALSE(skills->Cards.empty());
  h.Tap(skills->Cards[0]->gameObject());  // flies to the switch and waits there
  h.RunFor(1.0f);
  // Stops here if nothing is held, because element 0 of this list is read below.
  ASSERT_EQ(skills->SelectedList().size(), 1u);

  std::vector<std::pair<std::string, eng::Rect>> pieces;
  for (const char* name : {"PlaceButton", "MulliganProceedButton"}) pieces.emplace_back(name, OnScreen(h.Get(name)->transform()));
  pieces.emplace_back("held skill card", OnScreen(skills->SelectedList()[0]->transform()));
  for (auto& card : hand->Cards) pieces.emplace_back("hand card " + card->name(), OnScreen(card->transform()));
  pieces.emplace_back("deck", OnScreen(h.Get("Deck")->transform()));
  pieces.emplace_back("table panel", OnScreen(h.Get("TablePanel")->transform()));
  // Starting j after i takes each pair once and never a piece with itself. With three hand cards
  // there are eight pieces and so 28 pairs.
  for (size_t i = 0; i < pieces.size(); ++i)
    for (size_t j = i + 1; j < pieces.size(); ++j)
      EXPECT_FALSE(Overlap(pieces[i].second, pieces[j].second)) << pieces[i].first << " / " << pieces[j].first;
}

// The end screens are dressed over the wiring's plain overlays: each reveal
// pops its own panel, and the defeat's way back sits on the defeat panel.
TEST(BattleScreen, EachEndScreenRevealsItsPanelAndTheDefeatsWayBackSitsOnIt) {
  eng::test::Harness h(GameOptions());
  h.Load(scenes::kCombat);
  h.Step();
  // std::pair deduces both names as const char*, so the two entries share one type although their
  // lengths differ. Comparing name() with panel still compares the text, because name() is a
  // string.
  for (auto [overlay, panel] : {std::pair{"WinOverlay", "VictoryPanel"}, std::pair{"LoseOverlay", "DefeatPanel"}}) {
    auto* reveal = h.engine().FindIncludingInactive(overlay)->GetComponent<EndScreenReveal>();
    ASSERT_NE(reveal, nullptr) << overlay;
    ASSERT_NE(reveal->panel.get(), nullptr) << overlay;
    EXPECT_EQ(reveal->panel->gameObject().name(), panel);
    // activeSelf reads the heading's own flag, so the check holds whether or not the overlay above
    // it is showing.
    EXPECT_FALSE(h.engine().FindIncludingInactive(std::string(overlay) + "Text")->activeSelf())
        << "the plain heading gives way to the panel's";
  }
  eng::GameObject* button = h.engine().FindIncludingInactive("DefeatContinueButton");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->transform().parent()->gameObject().name(), "DefeatPanel");
  EXPECT_EQ(button->transform().anchoredPosition(), eng::Vec2(0, -380));
  EXPECT_EQ(h.engine().FindIncludingInactive("DefeatContinueButtonLabel")->GetComponent<eng::Text>()->text, "BACK TO MAP");
}

TEST(BattleScreen, TheDeveloperPanelComesOnlyWithTheDevFlag) {
  // The flag is read from the harness options, so each value gets its own harness. Comparing
  // presence with dev checks both directions: missing without the flag, there with it.
  for (bool dev : {false, true}) {
    eng::test::Harness h(GameOptions(dev));
    h.Load(scenes::kCombat);
    h.Step();
    EXPECT_EQ(h.engine().FindIncludingInactive("DevConsoleButton") != nullptr, dev) << dev;
  }
}

// The enemy's played card grows over its hand and the turn banner tells the
// move meanwhile: the two never cover each other, nor the banner the table's
// cards.
TEST(BattleScreen, TheEnemysRevealedCardLeavesTheTurnBannerReadable) {
  eng::test::Harness h(GameOptions());
  h.Load(scenes::kCombat);
  ASSERT_TRUE(h.RunUntil([] { return TurnManager::CurrentTurn() == TurnState::PLAYER; }, 5));
  auto* theirs = h.engine().FindObjectOfType<EnemyZone>();
  auto* table = h.engine().FindObjectOfType<TableZone>();
  ASSERT_FALSE(theirs->Cards.empty());
  ASSERT_FALSE(table->Cards.empty());
  // The enemy's first card captures the table's first.
  std::vector<eng::Ref<NumberCard>> enemyCards;
  // The references are taken now because a played card leaves its hand's list. A Ref turns null
  // once its object is destroyed, which the loop tests before use.
  for (auto& c : theirs->Cards) enemyCards.emplace_back(c.get());
  // An equal value makes the capture possible, so the turn goes the same way whatever was dealt.
  enemyCards[0]->SetCardValue(table->Cards[0]->CardValue());
  TurnStateSeam::SetCurrentTurn(TurnState::ENEMY);
  eng::Transform& banner = h.Get("TurnBanner")->transform();
  auto* label = h.Get("TurnBannerText")->GetComponent<eng::Text>();
  // The banner is drawn over the cards and their flights.
  eng::Transform* holder = h.Get("TransitionZone") ? &h.Get("TransitionZone")->transform() : nullptr;
  ASSERT_NE(holder, nullptr);
  EXPECT_GT(banner.GetSiblingIndex(), holder->GetSiblingIndex());
  bool revealed = false;
  eng::Vec3 last{};
  // 150 frames are 2.5 seconds at 60 frames a second.
  for (int frame = 0; frame < 150; ++frame) {
    h.Step();
    for (auto& ref : enemyCards) {
      NumberCard* c = ref.get();
      // Only a card grown to nearly double size counts as revealed; the rest of the hand is passed
      // over.
      if (!c || c->transform().localScale().x < 1.95f) continue;
      const eng::Vec3 at = c->transform().position();
      // A card is at rest when it stands exactly where the last grown card was seen. The first
      // frame at a resting place therefore only records it, and the overlap is checked from the
      // second on.
      const bool held = at == last;
      last = at;
      EXPECT_EQ(label->text.rfind("ENEMY: ", 0), 0u) << label->text;
      if (!held) continue;  // on its way up, or down to the table
      revealed = true;
      EXPECT_FALSE(Overlap(OnScreen(c->transform()), OnScreen(banner))) << "frame " << frame;
    }
    for (auto& c : table->Cards)
      if (c && c->Zone.get() == table) {
        EXPECT_FALSE(Overlap(OnScreen(c->transform()), OnScreen(banner)));
      }
  }
  // Without this the test would pass even if no card ever came to rest and the overlap check never
  // ran.
  EXPECT_TRUE(revealed);
}

}  // namespace
