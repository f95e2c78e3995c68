#pragma once
// A battle with the player's skill hand (BuildSkillHand over the loop
// fixture's battle) and a set of test skills registered as packaged assets
// under "Skills/Test/...". Cards are dealt by value; skill cards are made
// from the real template and put in the skill hand.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/skills/move_skills.h"
#include "battle/skills/skill.h"
#include "battle/skills/skill_card.h"
#include "battle/skills/skill_deck.h"
#include "battle/skills/skill_hand_builder.h"
#include "battle/skills/skill_definition.h"
#include "battle/skills/skill_switch_button.h"
#include "battle/skills/skill_zone.h"
#include "battle/skills/value_skills.h"
#include "core/art_paths.h"
#include "loop_fixture.h"
#include "support/battle_seams.h"

namespace ember::skill_test {

using loop_test::Battle;
using loop_test::RecordingNote;
using loop_test::SoundCount;
using loop_test::Values;

inline const std::vector<SkillDefinition>& TestDefinitions() {
  using K = SkillKind;
  static const std::vector<SkillDefinition> definitions = {
      {"Test/Plus1", K::Modifier, "Plus One", "Adds 1.", 1, {1}, ""},
      {"Test/Plus2", K::Modifier, "Plus Two", "Adds 2.", 2, {2}, ""},
      {"Test/Minus1", K::Modifier, "Minus One", "Takes 1.", 1, {-1}, ""},
      {"Test/Costly", K::Modifier, "Costly", "Adds 1 for a lot.", 3, {1}, ""},
      {"Test/Wild", K::RandomModifier, "Wild", "Adds 1 or 2.", 1, {1, 2}, ""},
      {"Test/WildDown", K::RandomModifier, "Wild Down", "Takes 1 or 2.", 1, {-1, -2}, ""},
      {"Test/Chaos", K::Chaos, "Chaos", "Any other value.", 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, ""},
      {"Test/Split", K::Split, "Split", "Splits.", 2, {}, ""},
      {"Test/Sap", K::AffectHealth, "Sap", "Heals its capturer.", 2, {}, "Give"},
      {"Test/Drain", K::AffectHealth, "Drain", "Hurts its capturer.", 3, {}, "Drain"},
      {"Test/Swap", K::Swap, "Swap", "Swaps.", 2, {}, ""},
      {"Test/Transfer", K::Transfer, "Transfer", "Trades with the enemy.", 3, {}, ""},
      {"Test/Delete", K::Delete, "Delete", "Removes.", 3, {}, ""},
      {"Test/Shield", K::Shield, "Shield", "Halves the next hits.", 3, {}, ""},
  };
  return definitions;
}

inline void RegisterTestSkills() {
  auto& res = eng::Resources::Get();
  for (const SkillDefinition& s : TestDefinitions()) {
    const std::string path = art::kSkillsFolder + s.id;
    if (!res.HasSprite(path)) res.AddSprite(path, loop_test::FakeSprite("art " + s.id));
  }
  RegisterSkills(res, TestDefinitions());
}

struct SkillBattleOptions {
  std::vector<int> deck;
  bool turns = false;  // the turn manager runs the battle
  SkillHandOptions hand;
  std::function<void()> before;  // runs in the build before the battle (save data, ...)
};

struct SkillBattle {
  SkillHand skills;
  std::unique_ptr<Battle> battle;

  explicit SkillBattle(SkillBattleOptions o = {}) {
    RegisterTestSkills();
    Battle::Setup s;
    s.deck = o.deck;
    s.startTurns = o.turns;
    s.beforeBattle = o.before;
    s.afterBattle = [this, o](BattleWiring& b) { skills = BuildSkillHand(b, o.hand); };
    battle = std::make_unique<Battle>(s);
    // Turns off: play as the player's turn, with the zones laid out.
    if (!o.turns) {
      TurnStateSeam::SetCurrentTurn(TurnState::PLAYER);
      h().Step();
    }
  }

  eng::test::Harness& h() { return battle->h; }
  BattleWiring& b() { return battle->b; }
  float Frame() { return h().frame(); }

  NumberCard* Give(NumberCardZone& zone, int value) { return battle->Give(zone, value); }
  std::vector<NumberCard*> Give(NumberCardZone& zone, const std::vector<int>& values) {
    return battle->Give(zone, values);
  }
  // Deals and waits for the zones' layout to settle.
  void Deal(const std::vector<int>& table, const std::vector<int>& hand, const std::vector<int>& enemy = {}) {
    Give(*b().table, table);
    Give(*b().hand, hand);
    Give(*b().enemyHand, enemy);
    h().RunFor(0.7f);
  }

  // A skill card of the test skill `id` in the skill hand, set up as on its
  // first frame.
  SkillCard* MakeCard(const std::string& id) {
    std::string error;
    std::shared_ptr<Skill> skill = LoadSkill("Test/" + id, &error);
    EXPECT_TRUE(skill) << error;
    eng::GameObject* go = eng::Engine::Get().Instantiate(SkillDeck::SkillCardPrefab(), nullptr);
    auto* card = go->GetComponent<SkillCard>();
    // As the deck deals it.
    card->skillTextBox = skills.textBox;
    card->skillText = skills.text;
    card->SetSkill(skill);
    skills.zone->AddCard(card);
    h().Step();
    return card;
  }

  // The player's taps on number cards.
  void Select(NumberCard* card) { card->OnClick(); }
};

}  // namespace ember::skill_test
