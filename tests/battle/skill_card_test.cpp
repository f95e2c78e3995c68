// Skill cards, the skill deck, the skill hand and its switch, and a skill
// used through the player's turn.
#include "battle/skills/skill_planner.h"
#include "core/game_names.h"
#include "core/save_manager.h"
#include "core/save_slot.h"
#include "skill_fixture.h"
#include "support/battle_seams.h"

namespace ember::skill_test {
namespace {

// Reads the id list back out of the save as a plain vector, so tests can compare it with ==. A
// value of another type and a null list pointer both come back as an empty vector, so an empty
// result does not tell these cases apart.
std::vector<std::string> SavedSkills() {
  const SaveValue v = SaveManager::GetData(keys::kSkillsSave);
  const StringListPtr* list = std::get_if<StringListPtr>(&v);
  if (!list || !*list) return {};
  return {(*list)->begin(), (*list)->end()};
}

// Returns a callback instead of saving at once, because the save has to be in place before the
// battle builds its deck; tests hand it to the options' before hook. The ids are captured by copy,
// so the callback stays valid after this call returns.
std::function<void()> SaveSkills(std::vector<std::string> ids) {
  return [ids] { SaveManager::SetData(keys::kSkillsSave, std::make_shared<StringList>(ids.begin(), ids.end())); };
}

// Keeps the zone's own card order, which the draw-order test relies on. Callers that cannot
// predict the order sort the result first.
std::vector<std::string> HandIds(const SkillCardZone& zone) {
  std::vector<std::string> ids;
  for (SkillCard* c : zone.CardList()) ids.push_back(c->SkillData->id);
  return ids;
}

// Options for a battle whose skill hand has this starting list and this limit. Turns stay at their
// default, so tests that need a running turn set that themselves.
SkillBattleOptions Starting(std::vector<std::string> ids, int max = 3) {
  SkillBattleOptions o;
  o.hand.startingSkills = std::move(ids);
  o.hand.maxSkillCardsInHand = max;
  return o;
}

// ---- the deck

TEST(SkillDeck, ANewPlayerGetsTheStartingSkillsSavedThenDealt) {
  // Building the battle is enough to write the starting list to the save; the three skills then
  // sit in the deck until a replenish deals them.
  SkillBattle t(Starting({"Test/Plus1", "Test/Swap", "Test/Shield"}));
  EXPECT_EQ(SavedSkills(), (std::vector<std::string>{"Test/Plus1", "Test/Swap", "Test/Shield"}));
  EXPECT_EQ(t.skills.deck->DeckSkills().size(), 3u);
  EXPECT_FALSE(t.skills.textBox->activeSelf()) << "the description box starts hidden";

  t.b().player->ReplenishSkillCards();
  t.h().Step();
  std::vector<std::string> dealt = HandIds(*t.skills.zone);
  // The deal order is not part of the promise, so both sides are compared in alphabetical order,
  // which puts Shield before Swap.
  std::sort(dealt.begin(), dealt.end());
  EXPECT_EQ(dealt, (std::vector<std::string>{"Test/Plus1", "Test/Shield", "Test/Swap"}));
  // Drawing moves a skill from the deck list to the in-play list: 3 and 0 before the deal, 0 and 3
  // after it.
  EXPECT_TRUE(t.skills.deck->DeckSkills().empty());
  EXPECT_EQ(t.skills.deck->InPlay().size(), 3u);
  for (SkillCard* c : t.skills.zone->CardList()) {
    EXPECT_EQ(c->Image()->sprite, c->SkillData->Artwork);
    EXPECT_EQ(c->ManaText->text, std::to_string(c->SkillData->ManaCost));
    EXPECT_TRUE(c->ManaText->gameObject().activeSelf());
    // The skill data points back to the card that shows it. This only works because each card
    // holds its own copy; a shared asset could name just one card.
    EXPECT_EQ(c->SkillData->Card(), c);
  }
  // Each card has its own copy of the asset.
  EXPECT_NE(t.skills.zone->CardList()[0]->SkillData.get(),
            FindSkillAsset(t.skills.zone->CardList()[0]->SkillData->id).get());
}

TEST(SkillDeck, SavedSkillsWinAndAMissingAssetIsLoggedAndSkipped) {
  SkillBattleOptions o = Starting({"Test/Plus1"});
  // The save disagrees with the starting list on purpose: had the starting list been used, the
  // deck would hold one skill, not two.
  o.before = SaveSkills({"Test/Plus2", "Test/Missing", "Test/Swap"});
  SkillBattle t(o);
  EXPECT_TRUE(
      eng::Log::Contains("FAILED TO INSTANTIATE SKILL: \"Test/Missing\"\nERROR: \"no skill asset at "
                         "\"Skills/Test/Missing\"\""));
  // Three saved ids, one without an asset, leave two skills in the deck.
  EXPECT_EQ(t.skills.deck->DeckSkills().size(), 2u);
  EXPECT_EQ(SavedSkills(), (std::vector<std::string>{"Test/Plus2", "Test/Missing", "Test/Swap"}))
      << "the save keeps the id";
  t.b().player->ReplenishSkillCards();
  // The limit is 3, but a replenish stops at 2 when deck and discard pile have nothing more to
  // give.
  EXPECT_EQ(t.skills.zone->Count(), 2);
}

TEST(SkillDeck, SavedSkillsOfAnotherKindGiveWayToTheStartingSkills) {
  SkillBattleOptions o = Starting({"Test/Plus1"});
  // An integer under the skills key makes the stored type wrong, as opposed to the list being
  // absent or empty.
  o.before = [] { SaveManager::SetData(keys::kSkillsSave, int32_t(7)); };
  SkillBattle t(o);
  EXPECT_TRUE(eng::Log::Contains("saved data skillsSave is saved as a type System.Int32"));
  ASSERT_EQ(t.skills.deck->DeckSkills().size(), 1u);
  EXPECT_EQ(t.skills.deck->DeckSkills()[0]->id, "Test/Plus1");
  // The fallback also overwrites the integer, so the save holds a proper list again.
  EXPECT_EQ(SavedSkills(), (std::vector<std::string>{"Test/Plus1"}));
}

TEST(SkillDeck, TheTutorialDeckDealsInReverseSavedOrder) {
  // With no starting skills and a limit of 0, the cards can only come from the save, and the
  // direct Draw calls below still deal all three.
  SkillBattleOptions o = Starting({}, 0);
  o.hand.tutorialDeck = true;
  o.before = SaveSkills({"Test/Plus1", "Test/Plus2", "Test/Swap"});
  SkillBattle t(o);
  for (int i = 0; i < 3; ++i) t.skills.deck->Draw();
  EXPECT_EQ(HandIds(*t.skills.zone), (std::vector<std::string>{"Test/Swap", "Test/Plus2", "Test/Plus1"}));
}

TEST(SkillDeck, AUsedSkillComesBackWhenTheDeckRunsOut) {
  SkillBattle t(Starting({"Test/Plus1", "Test/Swap", "Test/Shield"}));
  SkillDeck& deck = *t.skills.deck;
  t.b().player->ReplenishSkillCards();
  // The hand already holds 3 of 3, so this second call must leave it alone.
  t.b().player->ReplenishSkillCards();
  EXPECT_EQ(t.skills.zone->Count(), 3) << "a full hand draws nothing";
  // The middle card is used, so its return at the end of the hand, index 2, shows that it was
  // drawn anew and did not just stay in place.
  SkillCard* used = t.skills.zone->CardList()[1];
  // Copied now, because the card and its data must not be read after DestroyCard below.
  const std::string id = used->SkillData->id;
  // Discarding only moves the skill between the deck's lists. The card object stays in the zone
  // until DestroyCard removes it, so a caller has to do both.
  deck.Discard(used->SkillData);
  deck.Discard(used->SkillData);  // a second discard of the same skill changes nothing
  EXPECT_EQ(deck.DiscardPile().size(), 1u);
  EXPECT_EQ(deck.InPlay().size(), 2u);
  t.skills.zone->DestroyCard(used);
  t.h().Step();
  ASSERT_EQ(t.skills.zone->Count(), 2);

  // The deck is empty and the discard pile holds one skill, so the pile has to go back into the
  // deck before the draw. With a single candidate the drawn id is certain, whatever the shuffle.
  t.b().player->ReplenishSkillCards();
  EXPECT_EQ(t.skills.zone->Count(), 3);
  EXPECT_EQ(t.skills.zone->CardList()[2]->SkillData->id, id);
  EXPECT_TRUE(deck.DiscardPile().empty());
  EXPECT_TRUE(deck.DeckSkills().empty());
}

// ---- the card

TEST(SkillCard, AnUnaffordableCardIsGreyedAndATapBlinksItsCost) {
  SkillBattle t;
  SkillCard* card = t.MakeCard("Costly");  // costs 3
  Character& player = *t.b().player;
  // The player starts with 15 mana, so this leaves 2, one short of the cost of 3.
  player.ModifyMana(-13);
  ASSERT_EQ(player.Mana, 2);
  EXPECT_FALSE(card->HasEnoughMana());
  t.h().RunFor(0.25f);
  EXPECT_NEAR(card->GreyEffect->color.a, 0.5f, 0.01f);

  // Sounds are compared with a count taken just before the action, so earlier plays do not matter.
  const int sounds = SoundCount(sounds::kNotEnoughMana);
  card->OnPress();
  t.h().Step();
  card->OnRelease();
  EXPECT_EQ(SoundCount(sounds::kNotEnoughMana), sounds + 1);
  EXPECT_FALSE(card->IsSelected());
  // Counts changes from not red to red, so a blink that stays red for several frames counts once.
  // The 40 steps have to span both blinks and the return to the normal colour checked afterwards.
  int blinks = 0;
  bool red = false;
  for (int k = 0; k < 40; ++k) {
    t.h().Step();
    const bool nowRed = card->ManaText->color.g < SkillCard::kRefusedCostColor.g + 0.05f;
    if (nowRed && !red) ++blinks;
    red = nowRed;
  }
  EXPECT_EQ(blinks, 2);
  EXPECT_EQ(card->ManaText->color, card->ManaColor());
  EXPECT_FALSE(card->TryActivate(2));

  // 2 + 1 = 3 equals the cost exactly, and that is enough.
  player.ModifyMana(1);
  EXPECT_TRUE(card->HasEnoughMana());
  t.h().RunFor(0.22f);
  EXPECT_NEAR(card->GreyEffect->color.a, 0.0f, 0.01f);
}

// The cost's blink and the card's swing are small on a phone: a refused
// skill card also glows red and the note strip says why.
TEST(SkillCard, RefusalsAreSeenAndSaid) {
  SkillBattleOptions o;
  o.before = [] { eng::GameObject::Create("Note")->AddComponent<RecordingNote>(); };
  SkillBattle t(o);
  RecordingNote* note = eng::FindObjectOfType<RecordingNote>();
  ASSERT_NE(note, nullptr);
  std::vector<NumberCard*> table = t.Give(*t.b().table, {10, 4});
  t.h().RunFor(0.7f);

  SkillCard* costly = t.MakeCard("Costly");  // costs 3
  // 15 - 14 leaves 1, which is why the note is expected to name a cost of 3 against 1.
  t.b().player->ModifyMana(-14);
  costly->Tap();
  EXPECT_EQ(note->Last(), refusal_notes::NotEnoughMana(3, 1));
  t.h().RunFor(0.12f);
  EXPECT_GT(costly->CardGlow->color.a, 0.5f);
  EXPECT_LT(costly->CardGlow->color.g, 0.4f) << "red";

  // Raising a 10 is refused: the 10 and the skill card flash, "Refuse" sounds.
  SkillCard* plus = t.MakeCard("Plus1");
  const int refusals = SoundCount(sounds::kRefuse);
  t.Select(table[0]);
  // Passing 15 as the available mana rules out the cost as the reason, so the refusal comes from
  // the selected 10, which has no higher value to go to.
  EXPECT_FALSE(plus->TryActivate(15));
  EXPECT_EQ(SoundCount(sounds::kRefuse), refusals + 1);
  EXPECT_EQ(note->Last(), refusal_notes::SkillRefused("Plus One"));
  t.h().RunFor(0.12f);
  EXPECT_GT(table[0]->CardGlow->color.a, 0.5f);
  EXPECT_GT(plus->CardGlow->color.a, 0.5f);
  t.h().RunFor(1.0f);
  EXPECT_LT(table[0]->CardGlow->color.a, 0.01f);
  // Alpha alone is not enough: if the red stayed in the colour, the next ordinary glow would come
  // up red.
  EXPECT_EQ(table[0]->CardGlow->color, eng::Color(1, 1, 1, 0)) << "white again for the skill's own glow";
}

TEST(SkillCard, AHoldShowsTheDescriptionAndOnlyAShortPressIsATap) {
  SkillBattle t;
  SkillCard* card = t.MakeCard("Plus2");
  eng::GameObject* box = t.skills.textBox;

  card->OnPress();
  // The hold threshold lies between 0.7 s, where the box is still hidden, and 0.77 s, where it is
  // shown.
  t.h().RunFor(0.7f);
  EXPECT_FALSE(box->activeSelf());
  t.h().RunFor(0.07f);
  EXPECT_TRUE(box->activeSelf());
  EXPECT_EQ(t.skills.text->text, "Adds 2.");
  card->OnRelease();
  EXPECT_FALSE(box->activeSelf());
  EXPECT_FALSE(card->IsSelected());

  card->OnPress();
  // 0.6 s is too long for a tap and too short for a hold, so the release must neither select the
  // card nor open the box.
  t.h().RunFor(0.6f);
  card->OnRelease();
  EXPECT_FALSE(card->IsSelected()) << "between a tap and a hold: nothing";
  EXPECT_FALSE(box->activeSelf());

  // A press outside the player's turn is not timed, so its release is no tap.
  TurnStateSeam::SetCurrentTurn(TurnState::ENEMY);
  card->OnPress();
  // The turn is handed back before the release, so only the untimed press can keep this from
  // counting as a tap.
  TurnStateSeam::SetCurrentTurn(TurnState::PLAYER);
  card->OnRelease();
  EXPECT_FALSE(card->IsSelected());

  // An ordinary tap still works afterwards, so the ignored press left no state behind.
  card->OnPress();
  t.h().Step();
  card->OnRelease();
  EXPECT_TRUE(card->IsSelected());
}

// ---- the hand and the switch

TEST(SkillSwitch, TheSkillHandWaitsOffscreenAndOnePressSwitchesOnce) {
  SkillBattle t;
  PlayerZone& hand = *t.b().hand;
  PlayerSkillZone& skills = *t.skills.zone;
  SkillSwitchButton& sw = *t.skills.skillSwitch;
  // 1125 / 2 truncates to 562, plus 1000 gives 1562, and the minus sign puts the hand off to the
  // left.
  EXPECT_EQ(skills.transform().anchoredPosition(), eng::Vec2(-1562, 0)) << "half of 1125, truncated, plus 1000";
  EXPECT_EQ(hand.transform().anchoredPosition(), eng::Vec2(0, 0));

  t.Deal({3, 4}, {7});
  t.Select(t.b().table->CardList()[0]);
  t.Select(hand.CardList()[0]);
  SkillCard* card = t.MakeCard("Plus1");
  t.h().Tap("SkillSwitchButton");
  EXPECT_TRUE(sw.ShowingSkills());
  EXPECT_FALSE(sw.GetComponent<eng::Button>()->interactable);
  // Without the lock this second tap would reverse the switch halfway through its slide.
  t.h().Tap("SkillSwitchButton");  // during the switch: ignored
  EXPECT_TRUE(sw.ShowingSkills());
  EXPECT_TRUE(hand.SelectedList().empty()) << "opening the skill hand clears every selection";
  EXPECT_TRUE(t.b().table->SelectedList().empty());
  t.h().RunFor(0.45f);
  EXPECT_EQ(skills.transform().anchoredPosition(), eng::Vec2(0, 0));
  EXPECT_EQ(hand.transform().anchoredPosition(), eng::Vec2(-1562, 0));
  EXPECT_TRUE(sw.GetComponent<eng::Button>()->interactable);
  // The button shows where it leads, not what is on screen: the cards picture while skills are
  // shown, and the reverse.
  EXPECT_EQ(sw.GetComponent<eng::UIImage>()->sprite, sw.ToCards);

  // A selected skill card flies to the switch and the number hand comes back.
  t.h().Tap(card->gameObject());
  EXPECT_TRUE(card->IsSelected());
  EXPECT_FALSE(sw.GetComponent<eng::Button>()->interactable) << "locked while a skill card is held";
  t.h().RunFor(0.45f);
  EXPECT_FALSE(sw.ShowingSkills());
  EXPECT_EQ(hand.transform().anchoredPosition(), eng::Vec2(0, 0));
  // Compared in world space, since the card leaves the skill hand while it is held and anchored
  // positions depend on the parent.
  EXPECT_LT((card->transform().position() - sw.transform().position()).Length(), 1.0f);
  // The slide is over, yet the button stays locked: the lock now belongs to the held card and ends
  // only when the card is put back or used.
  EXPECT_FALSE(sw.GetComponent<eng::Button>()->interactable);
  EXPECT_EQ(sw.GetComponent<eng::UIImage>()->sprite, sw.ToSkills);

  // Tapped again, it goes back and so does the skill hand.
  t.h().Tap(card->gameObject());
  t.h().RunFor(0.45f);
  EXPECT_FALSE(card->IsSelected());
  EXPECT_TRUE(sw.ShowingSkills());
  EXPECT_EQ(card->transform().parent(), &skills.transform());
  EXPECT_EQ(skills.transform().anchoredPosition(), eng::Vec2(0, 0));
  EXPECT_TRUE(sw.GetComponent<eng::Button>()->interactable);
}

// ---- the whole way, through the player's turn

TEST(SkillUse, ASkillCostsItsManaKeepsTheTurnAndLeavesTheNumberHandShown) {
  SkillBattleOptions o = Starting({"Test/Plus1"}, 1);
  o.turns = true;
  // The first six cards alternate between the hands, giving the player 7 5 6, and the last four, 3
  // 4 9 10, form the table.
  o.deck = {7, 9, 5, 8, 6, 4, 3, 4, 9, 10};
  SkillBattle t(o);
  ASSERT_TRUE(t.battle->WaitForTurn(TurnState::PLAYER));
  ASSERT_EQ(t.skills.zone->Count(), 1) << "dealt with the hands";
  SkillCard* card = t.skills.zone->CardList()[0];
  // The reference turns false once the card is destroyed, which the raw pointer cannot show; card
  // must not be used after that point.
  eng::Ref<SkillCard> cardRef(card);
  SkillSwitchButton& sw = *t.skills.skillSwitch;
  const float mana = t.b().player->Mana;

  t.h().Tap("SkillSwitchButton");
  t.h().RunFor(0.45f);
  t.h().Tap(card->gameObject());
  t.h().RunFor(0.45f);
  NumberCard* three = t.battle->TableCard(3);
  const int uses = SoundCount(sounds::kUseSkill);
  // With the skill card held, tapping its target is the whole confirmation; no further press is
  // needed.
  t.h().Tap(three->gameObject());
  EXPECT_TRUE(eng::Log::Contains("Using Skill Card"));
  EXPECT_EQ(SoundCount(sounds::kUseSkill), uses + 1);
  t.h().Step();
  EXPECT_EQ(t.b().player->Mana, mana - 1) << "paid at the start of the effect";
  ASSERT_EQ(t.battle->skillCardEvent.calls.size(), 1u);
  EXPECT_EQ(loop_test::IntParam(t.battle->skillCardEvent.calls[0], "Round number"), 1);
  const Boxed* name = t.battle->skillCardEvent.calls[0].Find("Skill name");
  ASSERT_TRUE(name);
  EXPECT_EQ(std::get<std::string>(*name), "Plus One");
  // The skill is in the discard pile as soon as the effect starts, while its card is still
  // shrinking.
  EXPECT_EQ(t.skills.deck->DiscardPile().size(), 1u);

  t.h().RunFor(1.0f);
  EXPECT_FALSE(cardRef) << "the card shrinks away";
  EXPECT_EQ(three->CardValue(), 4);
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::PLAYER) << "a skill keeps the turn";
  EXPECT_FALSE(t.b().player->IsUsingSkill());
  EXPECT_FALSE(sw.ShowingSkills());
  EXPECT_EQ(t.b().hand->transform().anchoredPosition(), eng::Vec2(0, 0));
  EXPECT_TRUE(sw.GetComponent<eng::Button>()->interactable);
  // The used skill is not dealt again within the turn, although the hand has room and the discard
  // pile holds it.
  EXPECT_EQ(t.skills.zone->Count(), 0);
}

// A bot asks for a plan and plays it by taps, as the autoplayer would.
TEST(SkillUse, ABotPlaysTheSuggestedSkillByTaps) {
  SkillBattleOptions o = Starting({"Test/Plus1", "Test/Delete"}, 2);
  o.turns = true;
  o.deck = {7, 9, 5, 8, 6, 4, 4, 4, 9, 10};  // hand 7 5 6, table 4 4 9 10
  SkillBattle t(o);
  ASSERT_TRUE(t.battle->WaitForTurn(TurnState::PLAYER));
  BattleWiring& b = t.b();
  // Neither 7, 5 nor 6 can capture from 4 4 9 10 as dealt, so only a skill opens a capture.
  std::optional<SkillPlan> plan =
      PlanSkillUse(*t.skills.zone, *b.hand, *b.table, b.enemyHand, b.damage, int(b.player->Mana));
  ASSERT_TRUE(plan) << "raising the 7 to 8 takes 4 + 4";
  EXPECT_EQ(plan->card->SkillData->id, "Test/Plus1");
  ASSERT_EQ(plan->hand.size(), 1u);
  EXPECT_EQ(plan->hand[0]->CardValue(), 7);
  // The target is in the hand, so the plan names no table card.
  EXPECT_TRUE(plan->table.empty());

  // Kept as a pointer to the same card, so its value can be checked after the skill has changed
  // it.
  NumberCard* seven = plan->hand[0];
  t.h().Tap("SkillSwitchButton");
  t.h().RunFor(SkillSwitchButton::SWITCH_DURATION + 0.05f);
  // Dealt on the battle's first frame, before the skill hand's own: laid out all the same.
  const std::vector<SkillCard*> dealt = t.skills.zone->CardList();
  ASSERT_EQ(dealt.size(), 2u);
  EXPECT_GT(std::abs(dealt[0]->transform().position().x - dealt[1]->transform().position().x), 100.0f);
  EXPECT_GT(dealt[0]->transform().sizeDelta().x, 100.0f);
  t.h().Tap(plan->card->gameObject());
  t.h().RunFor(SkillSwitchButton::SWITCH_DURATION + 0.05f);
  t.h().Tap(seven->gameObject());
  t.h().RunFor(1.0f);
  EXPECT_EQ(seven->CardValue(), 8);
  EXPECT_EQ(TurnStatics::CurrentTurn(), TurnState::PLAYER);

  // Nothing left that helps: the 8 already takes both 4s.
  EXPECT_FALSE(PlanSkillUse(*t.skills.zone, *b.hand, *b.table, b.enemyHand, b.damage, int(b.player->Mana)));
}

}  // namespace
}  // namespace ember::skill_test
