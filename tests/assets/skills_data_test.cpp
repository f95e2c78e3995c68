// The skill table file: the shipped one passes, a broken one is refused with
// the entry and the rule it breaks.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "battle/skills/skill_deck.h"
#include "procgen/paths.h"
#include "assets/skills_data.h"
#include "core/game_data.h"
#include "support/data_files.h"

namespace {

using namespace ember;
using nlohmann::json;

// Returns a reference into the document, so a case can edit the entry in place without knowing its
// index.
json& SkillNamed(json& doc, const std::string& id) {
  for (json& s : doc["skills"])
    if (s["id"] == id) return s;
  // An id that has left the shipped file stops the test with its name, instead of leaving a case
  // that breaks nothing.
  throw std::logic_error("no skill " + id + " in the shipped file");
}

// Returns straight after the erase, because the remaining indices have shifted by then. An id that
// is not found leaves the document as it was.
void Remove(json& doc, const std::string& id) {
  json& list = doc["skills"];
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]["id"] == id) return list.erase(i);
}

TEST(SkillTable, TheShippedFilePassesAndHoldsEveryKindTheGameHandsOut) {
  const std::vector<SkillDefinition> defs = ParseSkillTable(ShippedData(kSkillsFile));
  std::set<SkillKind> kinds;
  for (const SkillDefinition& d : defs) kinds.insert(d.kind);
  // The set folds repeats together, so nine means that each kind named in the unknown-kind message
  // below occurs at least once, however many skills share it.
  EXPECT_EQ(kinds.size(), 9u) << "a kind of skill no table entry uses";
  // What the game loads is the shipped file, not the copy it falls back to.
  ASSERT_EQ(SkillDefinitions().size(), defs.size());
  // Compares the ids position by position. The size check before it is an ASSERT because lists of
  // different lengths could be indexed past the end here.
  for (size_t i = 0; i < defs.size(); ++i) EXPECT_EQ(SkillDefinitions()[i].id, defs[i].id);
}

TEST(SkillTable, BrokenFilesNameTheEntryAndTheRule) {
  // Rules checked on a finished definition name the skill by its id, whereas rules on the raw
  // fields have just the entry's index to go by.
  const std::string plus1 = "skill \"Modifiers/Plus1_Modifier\": ";
  // Each row holds a title, one change to the document, the entry to be blamed and the rule to be
  // quoted. The indices lean on the order of the shipped file: entry 0 is Plus1, entry 1 is Plus2,
  // entry 6 has a list of values and entry 10 is HealthSapSkill, so reordering the file means
  // adjusting the rows. Limits are hit from just outside where that matters: a cost of 16 against
  // 0..15. A cost of 1 << 40 fits the JSON number but not a 32-bit int, so it is refused as out of
  // range before the limit is looked at.
  const BrokenData cases[] = {
      {"a list", [](json& d) { d = json::array(); }, "", "the file must hold one object"},
      {"no skills", [](json& d) { d.erase("skills"); }, "", "\"skills\" is missing"},
      {"skills not a list", [](json& d) { d["skills"] = json::object(); }, "", "\"skills\" must be a list"},
      {"an entry not an object", [](json& d) { d["skills"][0] = "Plus1"; }, "skills[0]", "must be an object"},
      {"no id", [](json& d) { d["skills"][0].erase("id"); }, "skills[0]", "\"id\" is missing"},
      {"an id of the wrong kind", [](json& d) { d["skills"][0]["id"] = 7; }, "skills[0]", "\"id\" must be a text"},
      {"an unknown kind", [](json& d) { d["skills"][0]["kind"] = "Heal"; }, "skills[0]",
       "kind \"Heal\" is none of Modifier, RandomModifier, Chaos, Split, AffectHealth, Swap, Transfer, Delete, Shield"},
      {"no description", [](json& d) { d["skills"][0].erase("description"); }, "skills[0]",
       "\"description\" is missing"},
      {"a cost as text", [](json& d) { d["skills"][0]["manaCost"] = "1"; }, "skills[0]",
       "\"manaCost\" must be a whole number"},
      {"a cost that does not fit", [](json& d) { d["skills"][0]["manaCost"] = int64_t(1) << 40; }, "skills[0]",
       "\"manaCost\" is out of range"},
      {"values not a list", [](json& d) { d["skills"][0]["values"] = 1; }, "skills[0]", "\"values\" must be a list"},
      {"a value as text", [](json& d) { d["skills"][6]["values"][1] = "2"; }, "skills[6].values[1]",
       "must be a whole number"},
      {"giveOrDrain of the wrong kind", [](json& d) { d["skills"][10]["giveOrDrain"] = true; }, "skills[10]",
       "\"giveOrDrain\" must be a text"},
      // What the definition's own checks refuse is refused with their words.
      {"an empty name", [](json& d) { d["skills"][0]["name"] = ""; }, "skills[0]", plus1 + "no name"},
      {"a cost above the limit", [](json& d) { d["skills"][0]["manaCost"] = 16; }, "skills[0]",
       plus1 + "mana cost 16 outside 0..15"},
      {"a modifier without its amount", [](json& d) { d["skills"][0].erase("values"); }, "skills[0]",
       plus1 + "a modifier needs exactly one amount between -9 and 9, not 0"},
      {"a health skill that neither gives nor drains",
       [](json& d) { SkillNamed(d, "ClassCards/HealthSapSkill").erase("giveOrDrain"); }, "skills[10]",
       "skill \"ClassCards/HealthSapSkill\": a health skill gives (\"Give\") or drains (\"Drain\"), not \"\""},
      {"an id twice", [](json& d) { d["skills"][3]["id"] = d["skills"][1]["id"]; }, "skills[3]",
       "id \"Modifiers/Plus2_Modifier\" is already used by skills[1]"},
      // A file without a skill the game hands out is refused whole.
      {"no starting skill", [](json& d) { Remove(d, "Modifiers/Plus1_Modifier"); }, "skills",
       "no skill \"Modifiers/Plus1_Modifier\", which the game needs as a starting skill"},
      {"no reward", [](json& d) { Remove(d, "ClassCards/DeleteSkill"); }, "skills",
       "no skill \"ClassCards/DeleteSkill\", which the game needs as a victory's reward"},
      {"no shield", [](json& d) { Remove(d, procgen::kShieldSkillId); }, "skills",
       "no skill \"ClassCards/ShieldSkill\", which the game needs as a starting skill"},
  };
  // The shipped file passes unchanged in the test above, so a refusal here comes from the row's
  // own change.
  ExpectEachRefused(ParseSkillTable, ShippedData(kSkillsFile), cases);
}

}  // namespace
