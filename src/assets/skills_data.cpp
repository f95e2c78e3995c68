/*
 * Turns the skill and starting-skill files into checked lists and registers the skills as assets.
 * Each list is loaded on first use and then kept. The starting list is checked against the skill
 * table, so asking for it loads the table too; the table's own check must therefore never ask for
 * the starting list. The parsers report bad data by throwing a DataError that names the place.
 */
#include "assets/skills_data.h"

#include <algorithm>
#include <map>

#include "battle/skills/skill.h"
#include "battle/skills/skill_card_template.h"
#include "battle/skills/skill_deck.h"
#include "battle/skills/skill_ids.h"
#include "core/art_paths.h"
#include "core/game_data.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace ember {

namespace {

using nlohmann::json;

// Names are matched exactly, case included, and the error text for an unknown kind lists this
// table, so a new kind needs a row here.
const std::pair<const char*, SkillKind> kKindNames[] = {
    {"Modifier", SkillKind::Modifier}, {"RandomModifier", SkillKind::RandomModifier}, {"Chaos", SkillKind::Chaos},
    {"Split", SkillKind::Split},       {"AffectHealth", SkillKind::AffectHealth},     {"Swap", SkillKind::Swap},
    {"Transfer", SkillKind::Transfer}, {"Delete", SkillKind::Delete},                 {"Shield", SkillKind::Shield}};

// Every id a victory grants, the tutorial fights' first.
std::vector<std::string> RewardSkillIds() {
  std::vector<std::string> ids;
  for (const auto* groups : {&SkillDeck::TutorialSkills, &SkillDeck::UnlockableSkills})
    for (const auto& group : *groups) ids.insert(ids.end(), group.begin(), group.end());
  return ids;
}

SkillKind KindOf(const json& entry, const std::string& where) {
  const std::string name = data::Text(entry, where, "kind");
  for (const auto& [known, kind] : kKindNames)
    if (name == known) return kind;
  std::string all;
  for (const auto& [known, kind] : kKindNames) all += std::string(all.empty() ? "" : ", ") + known;
  throw DataError(where, "kind " + data::Quoted(name) + " is none of " + all);
}

SkillDefinition ParseSkill(const json& entry, const std::string& where) {
  SkillDefinition def;
  def.id = data::Text(entry, where, "id");
  def.kind = KindOf(entry, where);
  def.name = data::Text(entry, where, "name");
  def.description = data::Text(entry, where, "description");
  def.manaCost = data::Int(entry, where, "manaCost");
  // Only some kinds use these; the definition's checks refuse such a kind without them.
  if (entry.contains("values")) {
    const json& values = data::List(entry, where, "values");
    for (size_t i = 0; i < values.size(); ++i)
      def.values.push_back(data::Int(values[i], data::At(where + ".values", i)));
  }
  if (entry.contains("giveOrDrain")) def.giveOrDrain = data::Text(entry, where, "giveOrDrain");
  // Runs last because it judges the fields together, values and giveOrDrain against the kind.
  if (std::string problem = ValidateSkillDefinition(def); !problem.empty()) throw DataError(where, problem);
  return def;
}

// The starting skills file as a list of ids, before any id is checked.
std::vector<std::string> StartingSkillList(const json& doc) {
  // Checks the shape only, so it can also serve NeededSkills(), which runs before the skill table
  // is ready.
  if (!doc.is_object() || !doc.contains("startingSkills") || !doc["startingSkills"].is_array())
    throw DataError("startingSkills", "must be a list of skill ids");
  const json& list = doc["startingSkills"];
  if (list.empty() || list.size() > 8) throw DataError("startingSkills", "must hold 1 to 8 skill ids");
  std::vector<std::string> ids;
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string()) throw DataError(data::At("startingSkills", i), "must be a skill id");
    ids.push_back(list[i].get<std::string>());
  }
  return ids;
}

// The skills the game hands out by id: the built-in starting skills (a
// starting file naming others is checked against the table instead), every
// victory's rewards and the shield.
std::vector<std::pair<std::string, std::string>> NeededSkills() {
  std::vector<std::pair<std::string, std::string>> needed;
  // Reads the built-in file directly: StartingSkillIds() would call SkillDefinitions() again while
  // its static is still being initialised, which is undefined behaviour. With exceptions off, bad
  // JSON parses to a discarded value, which is no object, so StartingSkillList() throws a
  // DataError for it, as it does for the "{}" of an absent file.
  const json builtIn = json::parse(GameData::BuiltIn(kStartingSkillsFile).value_or("{}"), nullptr, false);
  for (const std::string& id : StartingSkillList(builtIn)) needed.emplace_back(id, "a starting skill");
  for (const std::string& id : RewardSkillIds()) needed.emplace_back(id, "a victory's reward");
  needed.emplace_back(skill_ids::kShield, "the shield");
  return needed;
}

}  // namespace

const std::vector<SkillDefinition>& SkillDefinitions() {
  // A function-local static, so the returned reference stays valid and later edits to the file go
  // unseen for the life of the process.
  static const std::vector<SkillDefinition> definitions =
      GameData::Load<std::vector<SkillDefinition>>(kSkillsFile, ParseSkillTable);
  return definitions;
}

std::vector<SkillDefinition> ParseSkillTable(const nlohmann::json& doc) {
  if (!doc.is_object()) throw DataError("", "the file must hold one object");
  const json& list = data::List(doc, "", "skills");
  std::vector<SkillDefinition> defs;
  std::map<std::string, size_t> where;
  for (size_t i = 0; i < list.size(); ++i) {
    SkillDefinition def = ParseSkill(list[i], data::At("skills", i));
    // emplace keeps the first entry on a clash, so the error can name both: with ids a, b, a,
    // entry 2 is refused and at->second is 0.
    if (auto [at, fresh] = where.emplace(def.id, i); !fresh)
      throw DataError(data::At("skills", i), "id \"" + def.id + "\" is already used by " + data::At("skills", at->second));
    defs.push_back(std::move(def));
  }
  // Checked after the loop, as needed ids may stand anywhere in the list. A table that lacks one
  // is refused here rather than failing when the skill is handed out.
  for (const auto& [id, role] : NeededSkills())
    if (!where.count(id)) throw DataError("skills", "no skill \"" + id + "\", which the game needs as " + role);
  return defs;
}

std::vector<std::string> ParseStartingSkills(const nlohmann::json& doc) {
  const std::vector<std::string> ids = StartingSkillList(doc);
  const auto& defs = SkillDefinitions();
  const std::vector<std::string> rewards = RewardSkillIds();
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string entry = data::At("startingSkills", i);
    const std::string& id = ids[i];
    if (std::none_of(defs.begin(), defs.end(), [&](const SkillDefinition& d) { return d.id == id; }))
      throw DataError(entry, "\"" + id + "\" is no skill of the game");
    // Looks only at the entries before i, so the first of two equal ids passes and the second is
    // reported; for i = 0 the range is empty.
    if (std::find(ids.begin(), ids.begin() + long(i), id) != ids.begin() + long(i))
      throw DataError(entry, "\"" + id + "\" is listed twice");
    if (std::find(rewards.begin(), rewards.end(), id) != rewards.end())
      throw DataError(entry, "\"" + id + "\" is also a victory's reward");
  }
  return ids;
}

const std::vector<std::string>& StartingSkillIds() {
  static const std::vector<std::string> ids =
      GameData::Load<std::vector<std::string>>(kStartingSkillsFile, ParseStartingSkills);
  return ids;
}

int RegisterSkillContent(eng::Resources& res) {
  const int registered = RegisterSkills(res, SkillDefinitions());
  res.AddTemplate("SkillCard", SkillCardTemplate());

  std::vector<std::string> wanted = StartingSkillIds();
  for (const std::string& id : RewardSkillIds()) wanted.push_back(id);
  // The skills must be registered before this lookup. A missing one is logged and the loop goes
  // on; the returned count doesn't reflect it.
  for (const std::string& id : wanted)
    if (!res.LoadAsset<Skill>(art::kSkillsFolder + id)) eng::Log::Error("no skill asset for \"" + id + "\"");
  return registered;
}

}  // namespace ember
