/*
 * Reads the new player's start record from JSON and rejects unknown keys and values out of range
 * with a DataError naming the key. PlayerStart loads it on first use and returns the same object
 * afterwards. The parse order matters, because some limits depend on values read earlier.
 */
#include "battle/record/start_values.h"

#include <set>
#include <string>

#include "battle/record/player_info.h"
#include "core/game_data.h"

namespace ember {

namespace {

// Both bounds are inclusive.
int Ranged(const nlohmann::json& doc, const char* key, int min, int max) {
  const int v = data::Int(doc, key, key);
  if (v < min || v > max)
    throw DataError(key, "must be " + std::to_string(min) + " to " + std::to_string(max) + ", not " + std::to_string(v));
  return v;
}

}  // namespace

PlayerStartValues ParsePlayerStart(const nlohmann::json& doc) {
  if (!doc.is_object()) throw DataError("", "must be an object of the start values");
  const std::set<std::string> known = {"comment", "level", "attack", "defense", "maxHealth", "health",
                                       "maxMana", "experience", "experienceThisLevel", "levelFromLastZone"};
  // Checked before any value is read, so a misspelled key is reported itself rather than as a
  // missing one. "comment" is accepted but never read.
  for (const auto& [key, value] : doc.items())
    if (!known.count(key)) throw DataError(key, "is no start value (a typo?)");
  PlayerStartValues v;
  // The ranges a saved record may hold, so the first save is sound.
  v.level = Ranged(doc, "level", 1, 9999);
  v.attack = Ranged(doc, "attack", 0, 9999);
  v.defense = Ranged(doc, "defense", 0, 9999);
  v.maxHealth = Ranged(doc, "maxHealth", 1, 99999);
  // The upper limit is the maxHealth just parsed: with 16, health may be 1 to 16.
  v.health = Ranged(doc, "health", 1, v.maxHealth);
  v.maxMana = Ranged(doc, "maxMana", 0, 999);
  v.experience = Ranged(doc, "experience", 0, 1000000);
  v.experienceThisLevel = Ranged(doc, "experienceThisLevel", 0, v.experience);
  // Level 1 needs 28 - 10 = 18, so 17 passes and 18 is rejected; at least one point is always left
  // to earn.
  if (v.experienceThisLevel >= PlayerInfo::CalcExpReq(v.level))
    throw DataError("experienceThisLevel", "must be below the " + std::to_string(PlayerInfo::CalcExpReq(v.level)) +
                                               " that level " + std::to_string(v.level) + " needs, not " +
                                               std::to_string(v.experienceThisLevel));
  v.levelFromLastZone = Ranged(doc, "levelFromLastZone", 0, 9999);
  return v;
}

const PlayerStartValues& PlayerStart() {
  // Should the load throw, the static stays uninitialised and the next call tries again.
  static const PlayerStartValues values = GameData::Load<PlayerStartValues>(kPlayerStartFile, ParsePlayerStart);
  return values;
}

}  // namespace ember
