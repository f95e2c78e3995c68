/*
 * Turns the tutorial's JSON into TutorialData and throws a DataError naming the entry at the first
 * rule broken, so no half-checked data is returned. ParseTutorialData walks the battle sections,
 * the decks and the two map lists; sections of kind "hints" and the map lists share ParseHints,
 * which checks each hint alone and then the order of turns. Names and ids are compared last,
 * across the lists. LoadTutorialData is the way in for the game: it parses once and then hands out
 * the cached result.
 */
#include "tutorial/tutorial_data.h"

#include <cmath>
#include <set>

#include "core/game_data.h"
#include "engine/app_context.h"

namespace ember::tutorial {

namespace {

using nlohmann::json;
using HT = HintManager::HintType;

using data::At;
using data::Field;

// A required text must hold something; an optional one may be absent.
std::string Text(const json& obj, const std::string& entry, const char* key, bool required = true) {
  if (required) return data::NonEmptyText(obj, entry, key);
  return obj.contains(key) ? data::Text(obj, entry, key) : std::string();
}

// `absent` when the key is not there, else a whole number from lo to hi.
int Int(const json& obj, const std::string& entry, const char* key, int absent, int lo, int hi) {
  // `absent` is returned as it is, without being held to the range; both ends of the range are
  // allowed.
  if (!obj.contains(key)) return absent;
  const int n = data::Int(obj, entry, key);
  if (n < lo || n > hi)
    throw DataError(entry, std::string("\"") + key + "\" " + std::to_string(n) + " must be between " +
                               std::to_string(lo) + " and " + std::to_string(hi));
  return n;
}

// A misspelled key would otherwise pass for an absent one and quietly take its default:
// "analytic": false would leave reports on. The object check comes first because the loop reads
// keys.
void OnlyKeys(const json& obj, const std::string& entry, std::initializer_list<const char*> keys) {
  if (!obj.is_object()) throw DataError(entry, "must be an object");
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (const char* k : keys) known = known || it.key() == k;
    if (!known) throw DataError(entry, "unknown key \"" + it.key() + "\"");
  }
}

HintLabel::TextOrientation Orientation(const json& obj, const std::string& entry) {
  HintLabel::TextOrientation o = HintLabel::TextOrientation::UP;
  const std::string name = Text(obj, entry, "orientation");
  if (!ParseTextOrientation(name, o))
    throw DataError(entry, "orientation \"" + name + "\" must be UP, RIGHT, DOWN, LEFT or CENTER");
  return o;
}

// Texts are short: they sit beside what they speak of on a phone screen.
constexpr size_t kMaxText = 160;

std::string HintText(const json& obj, const std::string& entry) {
  std::string text = Text(obj, entry, "text");
  if (text.size() > kMaxText)
    throw DataError(entry,
                    "text is " + std::to_string(text.size()) + " characters; at most " + std::to_string(kMaxText));
  return text;
}

// The type decides which keys may appear: card hints name a zone and a card in it, Normal and
// Button hints name a target. Keys that would have no effect are refused rather than ignored.
// `combatByDefault` comes from the caller, true for battle sections and false for the map.
HintData ParseHint(const json& h, const std::string& entry, bool combatByDefault) {
  OnlyKeys(h, entry, {"id", "type", "target", "zone", "card", "skill", "text", "orientation", "delay", "combat", "turn",
                      "during", "analytics", "keepClear"});
  HintData out;
  out.entry = entry;
  const std::string type = Text(h, entry, "type");
  if (!ParseHintType(type, out.type))
    throw DataError(entry, "type \"" + type + "\" must be Normal, NumberCard, SkillCard, SkillManaCost or Button");
  const bool cardHint = out.type == HT::NumberCard || out.type == HT::SkillCard || out.type == HT::SkillManaCost;
  out.target = Text(h, entry, "target", !cardHint);
  const bool skillHint = out.type == HT::SkillCard || out.type == HT::SkillManaCost;
  if (cardHint) {
    out.zone = Text(h, entry, "zone");
    if (skillHint) out.skill = Text(h, entry, "skill", false);
    else if (h.contains("skill")) throw DataError(entry, "\"skill\" belongs to skill card hints only");
    // A skill card may be named by its skill instead of its place; a number card has only its
    // place.
    if (!h.contains("card") && out.skill.empty())
      throw DataError(entry, skillHint ? "\"card\" (the card's place in its zone) or \"skill\" is missing"
                                       : "\"card\" (the card's place in its zone) is missing");
    // When only "skill" is given this is 0, the same as for the first place, so 0 alone does not
    // show that a place was named.
    out.cardIndex = Int(h, entry, "card", 0, 0, 40);
  } else if (h.contains("zone") || h.contains("card") || h.contains("skill")) {
    throw DataError(entry, "a " + type + " hint points at \"target\", not at a zone's card");
  }
  out.text = HintText(h, entry);
  out.orientation = Orientation(h, entry);
  if (h.contains("delay")) {
    const json& d = h.at("delay");
    // The type is tested first because reading a string as a double would throw the JSON library's
    // own error, without the entry's name. 0 and 60 are both allowed.
    if (!d.is_number() || !std::isfinite(d.get<double>()) || d.get<double>() < 0 || d.get<double>() > 60)
      throw DataError(entry, "\"delay\" must be a number of seconds from 0 to 60");
    out.delay = d.get<float>();
  }
  out.combat = data::Bool(h, entry, "combat", combatByDefault);
  if (out.combat) {
    if (!h.contains("turn")) throw DataError(entry, "a combat hint needs its \"turn\"");
    // The fallback of 1 is never used, as a missing "turn" has just been refused.
    out.turn = Int(h, entry, "turn", 1, 1, 1000);
    const std::string during = Text(h, entry, "during");
    if (during == "PLAYER") out.during = TurnState::PLAYER;
    else if (during == "ENEMY") out.during = TurnState::ENEMY;
    else throw DataError(entry, "\"during\" \"" + during + "\" must be PLAYER or ENEMY");
  } else if (h.contains("turn") || h.contains("during")) {
    throw DataError(entry, "\"turn\" and \"during\" belong to combat hints only");
  }
  out.analytics = data::Bool(h, entry, "analytics", true);
  // Left empty when absent; ParseHints then fills it in.
  out.id = Text(h, entry, "id", false);
  if (out.id.size() > 64) throw DataError(entry, "\"id\" is longer than 64 characters");
  if (h.contains("keepClear")) {
    const json& k = h.at("keepClear");
    if (!k.is_array() || k.size() > 8) throw DataError(entry, "\"keepClear\" must be a list of at most 8 object names");
    for (size_t i = 0; i < k.size(); ++i) {
      if (!k[i].is_string() || k[i].get<std::string>().empty())
        throw DataError(At(entry + ".keepClear", i), "must be an object's name");
      out.keepClear.push_back(k[i].get<std::string>());
    }
  }
  return out;
}

// `name` names the list in the ids it gives hints without one.
std::vector<HintData> ParseHints(const json& list, const std::string& entry, bool combat, const std::string& name) {
  if (!list.is_array()) throw DataError(entry, "must be a list of hints");
  if (list.empty()) throw DataError(entry, "must hold at least one hint");
  std::vector<HintData> out;
  for (size_t i = 0; i < list.size(); ++i) {
    out.push_back(ParseHint(list[i], At(entry, i), combat));
    // The third hint without an id in a section named "intro" becomes "intro.2". Such an id
    // changes when a hint is put in ahead of it, so a hint whose reports must stay comparable
    // needs its own "id".
    if (out.back().id.empty()) out.back().id = name + "." + std::to_string(i);
  }
  // Turns only move forward: a hint for an earlier turn than the one before
  // it would be skipped every time.
  for (size_t i = 1; i < out.size(); ++i)
    if (out[i].combat && out[i - 1].combat && out[i].turn < out[i - 1].turn)
      throw DataError(out[i].entry, "turn " + std::to_string(out[i].turn) + " comes after a hint for turn " +
                                        std::to_string(out[i - 1].turn) + "; it would always be skipped");
  return out;
}

// The allowed keys depend on "kind", so OnlyKeys can run only after it has been read; that is why
// the object check is made separately at the top.
SectionData ParseSection(const json& s, const std::string& entry) {
  SectionData out;
  out.entry = entry;
  if (!s.is_object()) throw DataError(entry, "must be an object");
  out.name = Text(s, entry, "name");
  const std::string kind = Text(s, entry, "kind");
  if (kind == "tap") {
    OnlyKeys(s, entry, {"name", "kind", "target", "text", "orientation"});
    out.kind = SectionKind::Tap;
    out.target = Text(s, entry, "target");
    out.text = HintText(s, entry);
    out.orientation = Orientation(s, entry);
  } else if (kind == "hints") {
    OnlyKeys(s, entry, {"name", "kind", "hints"});
    out.kind = SectionKind::Hints;
    // Hints here are combat hints unless they say "combat": false, so each of the others needs
    // "turn" and "during".
    out.hints = ParseHints(Field(s, entry, "hints"), entry + ".hints", true, out.name);
  } else if (kind == "event") {
    OnlyKeys(s, entry, {"name", "kind", "event"});
    out.kind = SectionKind::Event;
    out.event = Text(s, entry, "event");
    if (out.event != kEventBattleEnd && out.event != kEventVictoryLeft)
      throw DataError(entry, "event \"" + out.event + "\" must be " + kEventBattleEnd + " or " + kEventVictoryLeft);
  } else {
    throw DataError(entry, "kind \"" + kind + "\" must be tap, hints or event");
  }
  return out;
}

DeckObject ParseDeck(const json& d, const std::string& entry) {
  OnlyKeys(d, entry, {"name", "cards"});
  DeckObject out;
  out.name = Text(d, entry, "name");
  const json& cards = Field(d, entry, "cards");
  if (!cards.is_array() || cards.empty()) throw DataError(entry, "\"cards\" must be a list of card values");
  for (size_t i = 0; i < cards.size(); ++i) {
    // Read as long long so that a huge number is refused instead of wrapping: 4294967301 cut to 32
    // bits would pass as 5. The integer test before it keeps out 2.5 and "3".
    if (!cards[i].is_number_integer() || cards[i].get<long long>() < 1 || cards[i].get<long long>() > 10)
      throw DataError(At(entry + ".cards", i), "a card value must be a whole number from 1 to 10");
    out.cards.push_back(cards[i].get<int32_t>());
  }
  return out;
}

}  // namespace

// "tapToContinue" and "decks" may be left out. The list of sections may be empty, but both map
// lists must hold at least one hint, since they go through ParseHints.
TutorialData ParseTutorialData(const json& doc) {
  OnlyKeys(doc, "", {"tapToContinue", "battle", "map"});
  TutorialData out;
  if (doc.contains("tapToContinue")) {
    out.tapToContinue = Text(doc, "tapToContinue", "tapToContinue");
    if (out.tapToContinue.size() > 60) throw DataError("tapToContinue", "is longer than 60 characters");
  }
  const json& battle = Field(doc, "", "battle");
  OnlyKeys(battle, "battle", {"sections", "decks"});
  const json& sections = Field(battle, "battle", "sections");
  if (!sections.is_array()) throw DataError("battle.sections", "must be a list of sections");
  std::set<std::string> names;
  for (size_t i = 0; i < sections.size(); ++i) {
    const std::string entry = At("battle.sections", i);
    SectionData s = ParseSection(sections[i], entry);
    // insert reports false in `second` for a name already there. Names must differ also because
    // they build the default ids: two sections called "intro" could both yield "intro.0".
    if (!names.insert(s.name).second) throw DataError(entry, "a second section named \"" + s.name + "\"");
    out.battle.push_back(std::move(s));
  }
  if (battle.contains("decks")) {
    const json& decks = battle.at("decks");
    if (!decks.is_array()) throw DataError("battle.decks", "must be a list of decks");
    for (size_t i = 0; i < decks.size(); ++i) out.decks.push_back(ParseDeck(decks[i], At("battle.decks", i)));
  }
  const json& map = Field(doc, "", "map");
  OnlyKeys(map, "map", {"planet", "node", "unbeaten", "beaten"});
  // Checked here because Int would otherwise fall back to 1 and tie the hints to a place nobody
  // chose.
  if (!map.contains("planet")) throw DataError("map", "\"planet\" (the planet the hints are made for) is missing");
  if (!map.contains("node")) throw DataError("map", "\"node\" (the enemyIndex the hints are made for) is missing");
  out.mapPlanet = Int(map, "map", "planet", 1, 0, 9);
  out.mapNode = Int(map, "map", "node", 1, 0, 1000);
  out.mapHintsUnbeaten = ParseHints(Field(map, "map", "unbeaten"), "map.unbeaten", false, "map.unbeaten");
  out.mapHintsBeaten = ParseHints(Field(map, "map", "beaten"), "map.beaten", false, "map.beaten");
  // An analyst tells hints apart by their ids: across every list, one each.
  std::set<std::string> ids;
  // One set serves all the lists, and it runs after the default ids are filled in, so a written id
  // "intro.0" also clashes with a generated one. Tap and event sections have no hints and add
  // nothing.
  auto unique = [&](const std::vector<HintData>& hints) {
    for (const HintData& h : hints)
      if (!ids.insert(h.id).second) throw DataError(h.entry, "a second hint with the id \"" + h.id + "\"");
  };
  for (const SectionData& s : out.battle) unique(s.hints);
  unique(out.mapHintsUnbeaten);
  unique(out.mapHintsBeaten);
  return out;
}

namespace {
// Kept in the current app context rather than in a static, so the parsed data belongs to that
// context.
struct Cache {
  bool loaded = false;
  TutorialData data;
};
Cache& C() { return eng::AppContext::Current().Get<Cache>(); }
}  // namespace

// `loaded` is set only after Load has returned: if it throws, the flag stays false and the next
// call tries again. The reference points into the cache, so callers share one object and must not
// keep it beyond the context.
const TutorialData& LoadTutorialData() {
  Cache& c = C();
  if (!c.loaded) {
    c.data = GameData::Load<TutorialData>("tutorial.json", ParseTutorialData);
    c.loaded = true;
  }
  return c.data;
}

}  // namespace ember::tutorial
