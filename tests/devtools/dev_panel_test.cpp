// The developer panel over a battle: the hold-to-toggle console, the stat
// cheats, raising a selected card, changing a selected skill card, and the
// mulligan switch.
#include <gtest/gtest.h>

#include "battle/cards/card_template.h"
#include "battle/match/move_to_table.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_card.h"
#include "battle/skills/skill_deck.h"
#include "battle/skills/skill_hand_builder.h"
#include "battle/skills/skill_definition.h"
#include "battle/skills/skill_zone.h"
#include "battle/turn/battle_wiring.h"
#include "devtools/dev_panel.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "support/battle_seams.h"
#include "support/fakes.h"
#include "support/harness.h"

namespace ember {
namespace {

using eng::test::FakeSprite;

// Exercises the developer tools on a real battle scene without letting the battle play. SetUp
// registers card faces and two skills, then builds the battle, the skill hand and the panel in
// that order, since the later builders take the battle's wiring. Give and GiveSkill put cards into
// zones; a test then selects one, calls a cheat or taps a button, and runs some frames before it
// looks at the cards, zones and panels. Cheats on cards act on the current selection and clear it
// afterwards, so a test must select again before each further change.
struct Panel : ::testing::Test {
  eng::test::Harness h;
  BattleWiring b;
  SkillHand skills;
  DevPanel dev;

  void SetUp() override {
    auto& res = eng::Resources::Get();
    std::vector<eng::SpritePtr> faces;
    // Faces go in by rising value, because card lookups use the value less one as the index: a 1
    // takes face 0 and a 10 takes face 9.
    for (int v = 1; v <= 10; ++v) faces.push_back(FakeSprite("face" + std::to_string(v)));
    res.AddSprites("NumberCardSprites", faces);
    std::vector<SkillDefinition> definitions;
    // An id that already has an asset is skipped, so SetUp can run before each test without
    // registering the same skill twice.
    for (const char* id : {"Dev/Up", "Dev/Down"})
      if (!FindSkillAsset(id)) {
        res.AddSprite(std::string("Skills/") + id, FakeSprite(std::string("art ") + id));
        // The fifth character tells the two ids apart: 'U' in Dev/Up gives the amount 1, 'D' in
        // Dev/Down gives -1.
        definitions.push_back({id, SkillKind::Modifier, std::string("Skill ") + id, std::string("About ") + id, 2,
                         {id[4] == 'U' ? 1 : -1}, ""});
      }
    RegisterSkills(res, definitions);
    h.Build([&] {
      b = BuildBattleWiring();
      skills = BuildSkillHand(b);
      // With the turn manager off, turns do not run and cannot move cards or change stats under
      // the test.
      b.turnManager->SetEnabled(false);
      DevPanelOptions o;
      // The hold tests are timed around this second: 0.8 s falls short of it and 1.05 s passes it.
      o.holdTime = 1.0f;
      o.skillIds = {"Dev/Up", "Dev/Down"};
      dev = BuildDevPanel(b, o);
    });
    h.Step();
  }

  // The value must be from 1 to 10, as it also indexes the faces. The zone receives the card with
  // its value and face already set.
  NumberCard* Give(NumberCardZone& zone, int value) {
    eng::GameObject* go = eng::Engine::Get().Instantiate(NumberCardTemplate(), nullptr);
    auto* card = go->GetComponent<NumberCard>();
    card->SetCardValue(value);
    card->CardFace = Deck::CardFaces()[size_t(value - 1)];
    zone.AddCard(card);
    return card;
  }
  // The id must be one that SetUp registered. The frame run after adding lets the card settle in
  // its zone before the test selects it.
  SkillCard* GiveSkill(const std::string& id) {
    eng::GameObject* go = eng::Engine::Get().Instantiate(SkillDeck::SkillCardPrefab(), nullptr);
    auto* card = go->GetComponent<SkillCard>();
    card->SetSkill(LoadSkill(id));
    skills.zone->AddCard(card);
    h.Step();
    return card;
  }
  bool ConsoleShown() { return dev.console->activeSelf(); }
};

TEST_F(Panel, HoldingTheHiddenButtonTogglesTheConsoleOncePerHold) {
  EXPECT_FALSE(ConsoleShown());
  EXPECT_FALSE(eng::Engine::Get().FindIncludingInactive("DevHint")->activeSelf()) << "hidden on the first frame";

  // Let go too early: nothing changes.
  h.Press("DevConsoleButton");
  h.RunFor(0.8f);
  h.Release("DevConsoleButton");
  EXPECT_FALSE(ConsoleShown());

  // The earlier 0.8 s must not count towards this hold; each press starts from zero.
  h.Press("DevConsoleButton");
  h.RunFor(1.05f);
  EXPECT_TRUE(ConsoleShown());
  h.RunFor(2.0f);
  EXPECT_TRUE(ConsoleShown()) << "holding on does not toggle again";
  h.Release("DevConsoleButton");

  // The console shows what the log says.
  eng::Log::Info("a line for the console");
  h.Step();
  EXPECT_NE(dev.console->GetComponentInChildren<eng::Text>()->text.find("a line for the console"), std::string::npos);

  // After a release the button works again, and the same hold now closes the console.
  h.Press("DevConsoleButton");
  h.RunFor(1.05f);
  h.Release("DevConsoleButton");
  EXPECT_FALSE(ConsoleShown());
}

TEST_F(Panel, StatCheats) {
  PlayerCharacter& p = *b.player;
  p.MaxHealth = 100;
  p.Health = 31;
  p.MaxMana = 15;
  p.Mana = 3;
  dev.cheats->SetATK(50);
  EXPECT_EQ(p.Attack, 50);
  dev.cheats->HalveHealth();
  // Health is checked after half a second of frames, while attack and mana are read straight after
  // their cheats.
  h.RunFor(0.5f);
  EXPECT_EQ(p.Health, 16) << "31 less 15 (half of it, truncated)";
  dev.cheats->FullHeal();
  h.RunFor(0.5f);
  EXPECT_EQ(p.Health, 100);
  dev.cheats->MaxMana();
  EXPECT_EQ(p.Mana, 15);

  // The panel opens and closes from its own toggle.
  EXPECT_FALSE(dev.panel->activeSelf());
  dev.cheats->SetPanelState();
  EXPECT_TRUE(dev.panel->activeSelf());
  h.Tap("DevClose");
  EXPECT_FALSE(dev.panel->activeSelf());
}

TEST_F(Panel, RaisingTheSelectedCardTableFirstWrappingTenToOne) {
  NumberCard* table10 = Give(*b.table, 10);
  NumberCard* hand4 = Give(*b.hand, 4);
  h.RunFor(0.1f);
  b.table->SelectCard(table10);
  b.hand->SelectCard(hand4);
  // Puts the hand card into the mover's record of matches, so that the empty HasMatch below shows
  // the cheat cleared it. A match found before a card changed value may no longer hold.
  CaptureCacheSeam::Record(*b.mover, *hand4);
  dev.cheats->ChangeNumberCard();
  h.Step(2);
  EXPECT_EQ(table10->CardValue(), 1);
  EXPECT_EQ(table10->CardFace, Deck::CardFaces()[0]);
  EXPECT_EQ(table10->Image()->sprite, Deck::CardFaces()[0]) << "the face shows at once";
  EXPECT_EQ(hand4->CardValue(), 4) << "the table's selection comes first";
  EXPECT_TRUE(b.mover->HasMatch().empty());
  EXPECT_TRUE(b.table->SelectedList().empty());
  // The hand loses its selection too, although its card was not the one raised.
  EXPECT_TRUE(b.hand->SelectedList().empty());

  // The hand's card when the table has none selected; nothing without a selection.
  b.hand->SelectCard(hand4);
  dev.cheats->ChangeNumberCard();
  h.Step(2);
  EXPECT_EQ(hand4->CardValue(), 5);
  // The previous change cleared the selection, so this call finds no card and the 5 stays.
  dev.cheats->ChangeNumberCard();
  h.Step(2);
  EXPECT_EQ(hand4->CardValue(), 5);
  EXPECT_EQ(table10->CardValue(), 1);
}

TEST_F(Panel, TheMulliganSwitch) {
  std::vector<NumberCard*> cards;
  for (int v : {2, 5, 7, 9}) cards.push_back(Give(*b.hand, v));
  h.Step();
  // Opened first, so that the check for a closed panel shows ActivateMulligan closing it.
  dev.cheats->SetPanelState();
  dev.cheats->ActivateMulligan();
  EXPECT_EQ(b.hand->CurState, PlayerZone::STATE::Mulligan);
  EXPECT_TRUE(b.mulliganButton->activeSelf());
  EXPECT_FALSE(dev.panel->activeSelf()) << "the panel closes to let the hand be picked";
  // Four cards are offered and the fourth is turned down, leaving three selected.
  for (NumberCard* c : cards) b.hand->SelectCard(c);
  EXPECT_EQ(b.hand->SelectedList().size(), 3u) << "up to three cards";

  // The same call ends the mulligan: it drops the picks, hides the button and brings the panel
  // back.
  dev.cheats->ActivateMulligan();
  h.Step();
  EXPECT_EQ(b.hand->CurState, PlayerZone::STATE::Normal);
  EXPECT_FALSE(b.mulliganButton->activeSelf());
  EXPECT_TRUE(b.hand->SelectedList().empty());
  EXPECT_TRUE(dev.panel->activeSelf());
}

TEST_F(Panel, PuttingAnotherSkillOnTheSelectedSkillCard) {
  SkillCard* card = GiveSkill("Dev/Up");
  ASSERT_TRUE(card->SkillData);
  // Nothing selected: the menu stays shut and no card changes.
  dev.cheats->OpenSkillMenu();
  EXPECT_FALSE(dev.skillMenu->activeSelf());
  // Called directly, past the shut menu, to show that the change itself also needs a selected
  // card.
  dev.cheats->ChangeSkillCard("Dev/Down");
  h.Step(2);
  EXPECT_EQ(card->SkillData->id, "Dev/Up");

  skills.zone->SelectCard(card);
  dev.cheats->OpenSkillMenu();
  ASSERT_TRUE(dev.skillMenu->activeSelf());
  h.Step();
  // The menu's entries show their skills' artwork from their first frame.
  EXPECT_EQ(h.Get("DevSkill1")->GetComponent<eng::UIImage>()->sprite, FindSkillAsset("Dev/Down")->Artwork);
  // Menu entries are numbered from 0 in the order of skillIds, so DevSkill1 is Dev/Down.
  h.Tap("DevSkill1");
  h.Step(2);
  EXPECT_FALSE(dev.skillMenu->activeSelf());
  EXPECT_EQ(card->SkillData->id, "Dev/Down");
  // The pointers must differ: a change to this card's data would otherwise reach the shared asset
  // and other cards made from it.
  EXPECT_NE(card->SkillData, FindSkillAsset("Dev/Down")) << "a private copy, as the deck gives";
  EXPECT_EQ(card->CardFace, FindSkillAsset("Dev/Down")->Artwork);
  EXPECT_TRUE(skills.zone->SelectedList().empty());

  // An id without an asset is logged and changes nothing.
  skills.zone->SelectCard(card);
  dev.cheats->ChangeSkillCard("Dev/Missing");
  h.Step(2);
  EXPECT_TRUE(h.LogHas("[DevCheatsButton] No skill \"Dev/Missing\""));
  EXPECT_EQ(card->SkillData->id, "Dev/Down");
}

}  // namespace
}  // namespace ember
