// The skills' pure rules: which selections each skill accepts or refuses,
// what a bot is told to select, and which skill assets are refused.
#include <gtest/gtest.h>

#include <set>

#include "skill_cases.h"
#include "skill_fixture.h"

namespace ember::skill_test {
namespace {

std::shared_ptr<Skill> Asset(const std::string& id) {
  RegisterTestSkills();
  std::shared_ptr<Skill> s = LoadSkill("Test/" + id);
  EXPECT_TRUE(s) << id;
  return s;
}

class Selections : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(Selections, JudgeGivesTheTableAnswer) {
  const SelectionCase& c = GetParam();
  const SkillJudgement j = Asset(c.skill)->Judge(ViewOf(c), c.selection);
  EXPECT_EQ(j.effect, c.effect);
  if (c.effect) {
    EXPECT_EQ(j.tableTarget, c.tableTarget);
    EXPECT_EQ(j.handTarget, c.handTarget);
  }
  EXPECT_EQ(j.deselectTable, c.deselectTable);
  EXPECT_EQ(j.deselectHand, c.deselectHand);
}

INSTANTIATE_TEST_SUITE_P(EverySkill, Selections, ::testing::ValuesIn(SelectionCases()),
                         [](const auto& info) { return info.param.name; });

TEST(SkillRules, SelectionsOutsideTheViewAreIgnored) {
  BattleView v;
  v.table = {{8, false}};
  v.hand = {{4, false}};
  const SkillJudgement j = Asset("Plus2")->Judge(v, {{5, -1}, {0}});
  EXPECT_TRUE(j.effect);
  EXPECT_EQ(j.tableTarget, -1);
  EXPECT_EQ(j.handTarget, 0);
}

TEST(SkillRules, ChaosLeavesOutOnlyTheFirstEntryEqualToTheCard) {
  auto chaos = std::dynamic_pointer_cast<ChaosSkill>(Asset("Chaos"));
  ASSERT_TRUE(chaos);
  EXPECT_EQ(chaos->DrawableValues(4), (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9, 10}));
  chaos->PossibleValues = {4, 7, 4};
  EXPECT_EQ(chaos->DrawableValues(4), (std::vector<int>{7, 4}));
  EXPECT_EQ(chaos->PossibleValues, (std::vector<int>{4, 7, 4})) << "the list itself stays";
  chaos->PossibleValues = {4};
  BattleView v;
  v.table = {{4, false}};
  EXPECT_EQ(chaos->Judge(v, {{0}, {}}).deselectTable, std::vector<int>{0}) << "nothing to draw: refused";
}

// ---- what a bot is told

BattleView View(std::vector<int> table, std::vector<int> hand) {
  BattleView v;
  for (int x : table) v.table.push_back({x, false});
  for (int x : hand) v.hand.push_back({x, false});
  v.enemyHandCount = 3;
  return v;
}

TEST(SkillRules, CaptureScoreCountsTheBiggestCaptureAndDoublesAVoidOut) {
  struct Case {
    std::vector<int> table, hand;
    int score;
  };
  const Case cases[] = {
      {{3, 4, 9}, {7}, 2},     // 3 + 4
      {{3, 4}, {7}, 4},        // every card: a void-out
      {{1, 2, 4, 3}, {7}, 3},  // 1 + 2 + 4 beats 3 + 4
      {{8, 9}, {7}, 0},       {{}, {7}, 0}, {{5, 5, 9}, {10, 9}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(CaptureScore(View(c.table, c.hand)), c.score);
}

TEST(SkillRules, CandidatesAreEveryCleanSmallestSelection) {
  const BattleView v = View({9, 8, 3}, {4, 1});
  // +2: the 9 is refused; every other card takes it.
  const std::vector<SkillTargets> plus = Asset("Plus2")->Candidates(v);
  EXPECT_EQ(plus, (std::vector<SkillTargets>{{{1}, {}}, {{2}, {}}, {{}, {0}}, {{}, {1}}}));
  // A swap needs a pair.
  EXPECT_EQ(Asset("Swap")->Candidates(v).size(), 6u);
  // A transfer takes hand cards only, and nothing while the enemy has no card.
  EXPECT_EQ(Asset("Transfer")->Candidates(v), (std::vector<SkillTargets>{{{}, {0}}, {{}, {1}}}));
  BattleView empty = v;
  empty.enemyHandCount = 0;
  EXPECT_TRUE(Asset("Transfer")->Candidates(empty).empty());
  // Every candidate is accepted without a refusal.
  for (const SkillDefinition& def : TestDefinitions()) {
    auto skill = Asset(def.id.substr(5));
    for (const SkillTargets& t : skill->Candidates(v)) {
      const SkillJudgement j = skill->Judge(v, t);
      EXPECT_TRUE(j.effect && !j.Refused()) << def.id;
    }
  }
}

TEST(SkillRules, SuggestionsPickTheSelectionThatHelpsMost) {
  struct Case {
    std::string skill;
    std::vector<int> table, hand;
    std::optional<SkillTargets> expected;
  };
  const Case cases[] = {
      // 3 + 3 cannot make the 7; raising one 3 makes 3 + 4.
      {"Plus1", {3, 3, 9}, {7}, SkillTargets{{0}, {}}},
      // Raising the hand's 6 to 7 takes 3 + 4, the biggest capture.
      {"Plus1", {3, 4, 10}, {6}, SkillTargets{{}, {0}}},
      // Taking away the 9 turns 3 + 4 into a void-out.
      {"Delete", {9, 3, 4}, {7}, SkillTargets{{0}, {}}},
      // Splitting the 8 into 4 + 4 lets the 8 in hand take both: a bigger void-out.
      {"Split", {8}, {8, 2}, SkillTargets{{0}, {}}},
      {"Split", {6, 2}, {5}, SkillTargets{{0}, {}}},
      // The best capture already stands: nothing helps.
      {"Plus1", {3, 4}, {7}, std::nullopt},
      // Both Wild outcomes of the 5 are checked: 6 makes 6 + 1 = 7, 7 takes the 7 alone.
      {"Wild", {5, 1}, {7}, SkillTargets{{0}, {}}},
      // Give: a hand card that can capture; Drain: the highest card the hand cannot take.
      {"Sap", {3, 4}, {9, 7}, SkillTargets{{}, {1}}},
      {"Drain", {3, 8, 4}, {7}, SkillTargets{{1}, {}}},
      // A transfer gives away a card that captures nothing.
      {"Transfer", {3, 4}, {7, 9}, SkillTargets{{}, {1}}},
      {"Transfer", {3, 4}, {7}, std::nullopt},
      // Trading the table's 7 for the hand's 2 leaves 2 + 5 for the other 7: a void-out.
      {"Swap", {7, 5}, {2, 7}, SkillTargets{{0}, {0}}},
      {"Shield", {3}, {7}, SkillTargets{{0}, {}}},
      {"Plus1", {}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<SkillTargets> got = Asset(c.skill)->SuggestTargets(View(c.table, c.hand));
    EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.skill;
    if (got && c.expected) {
      EXPECT_EQ(*got, *c.expected) << c.skill;
    }
  }
  BattleView shielded = View({3}, {7});
  shielded.shieldActive = true;
  EXPECT_FALSE(Asset("Shield")->SuggestTargets(shielded)) << "a second shield adds nothing";
}

// ---- assets

TEST(SkillAssets, UnsoundSpecsAreRefused) {
  using K = SkillKind;
  const SkillDefinition sound{"X/Y", K::Modifier, "Name", "Text.", 2, {1}, ""};
  ASSERT_EQ(ValidateSkillDefinition(sound), "");
  auto with = [&](auto change) {
    SkillDefinition s = sound;
    change(s);
    return s;
  };
  const SkillDefinition unsound[] = {
      with([](SkillDefinition& s) { s.id = ""; }),
      with([](SkillDefinition& s) { s.name = ""; }),
      with([](SkillDefinition& s) { s.description = ""; }),
      with([](SkillDefinition& s) { s.manaCost = -1; }),
      with([](SkillDefinition& s) { s.manaCost = kMaxSkillCost + 1; }),
      with([](SkillDefinition& s) { s.values = {0}; }),
      with([](SkillDefinition& s) {
        s.values = {1, 2};
      }),
      with([](SkillDefinition& s) { s.values = {10}; }),
      with([](SkillDefinition& s) { s.kind = K::RandomModifier, s.values = {}; }),
      with([](SkillDefinition& s) {
        s.kind = K::RandomModifier, s.values = {1, 0};
      }),
      with([](SkillDefinition& s) {
        s.kind = K::Chaos, s.values = {3, 3};
      }),
      with([](SkillDefinition& s) {
        s.kind = K::Chaos, s.values = {3, 11};
      }),
      with([](SkillDefinition& s) { s.kind = K::AffectHealth, s.giveOrDrain = "Heal"; }),
  };
  for (const SkillDefinition& s : unsound) {
    std::string error;
    EXPECT_NE(ValidateSkillDefinition(s), "");
    EXPECT_EQ(MakeSkill(s, nullptr, &error), nullptr);
    EXPECT_NE(error, "");
  }
}

TEST(SkillAssets, RegisteringMakesEachClassAndCopiesAreIndependent) {
  RegisterTestSkills();
  const std::pair<const char*, const char*> classes[] = {
      {"Plus2", "ModifierSkill"},    {"Wild", "RandomModifierSkill"},         {"Chaos", "ChaosSkill"},
      {"Split", "SplitSkill"},       {"Sap", "AffectHealthByCardValueSkill"}, {"Swap", "SwapSkill"},
      {"Transfer", "TransferSkill"}, {"Delete", "DeleteCardSkill"},           {"Shield", "Shield"},
  };
  for (auto [id, cls] : classes) EXPECT_EQ(FindSkillAsset(std::string("Test/") + id)->ClassName(), cls);

  std::shared_ptr<Skill> asset = FindSkillAsset("Test/Plus2");
  auto copy = std::dynamic_pointer_cast<ModifierSkill>(LoadSkill("Test/Plus2"));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), asset.get());
  EXPECT_EQ(copy->Name, "Plus Two");
  EXPECT_EQ(copy->ManaCost, 2);
  EXPECT_EQ(copy->ModifierValue, 2);
  EXPECT_TRUE(copy->Artwork);
  copy->ModifierValue = 5;
  EXPECT_EQ(std::dynamic_pointer_cast<ModifierSkill>(asset)->ModifierValue, 2);

  std::string error;
  EXPECT_EQ(LoadSkill("Test/Nope", &error), nullptr);
  EXPECT_EQ(error, "no skill asset at \"Skills/Test/Nope\"");

  eng::Log::Clear();
  SkillDefinition twice = TestDefinitions()[0];
  EXPECT_EQ(RegisterSkills(eng::Resources::Get(), {twice, twice}), 1);
  EXPECT_TRUE(eng::Log::Contains("listed twice"));
}

}  // namespace
}  // namespace ember::skill_test
