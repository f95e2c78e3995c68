#pragma once
// Every key the game keeps in the save store, with the kind of value it holds
// and the values the game can reach and draw. A value read from a file is
// outside input: this is the one place that decides whether it is sound, and
// both the game and `emberlode-tools save check` ask it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/save/save_value.h"

namespace ember {

enum class SaveKind { Float, Bool, Int, Stage, Stats, IntList, StringList, CheckpointStack };

struct SaveKeyRule {
  const char* key;
  SaveKind kind;
  // Ints, stages, floats and the elements of an int list: the sound range.
  double min = 0, max = 0;
  // Outside the range: true takes the nearest end, false the default (an
  // identifier has no "nearest" one).
  bool clamp = true;
  // What a wrong value becomes. Null means "remove the key", for keys whose
  // default only their creator knows (the start stats).
  SaveValue fallback;
  size_t maxLength = 0;  // lists and stacks
};

inline constexpr int kStatCount = 11;  // the stats of the player record

inline constexpr int32_t kMaxNodeId = 63;
inline constexpr int32_t kMaxPlanet = 9;

const std::vector<SaveKeyRule>& SaveKeyTable();
const SaveKeyRule* FindSaveKey(const std::string& key);

// One wrong value and what the game does about it.
struct SaveValueReport {
  std::string key;
  std::string message;
};

// Checks every known key; a wrong value is replaced by its sound form (or the
// key removed) and reported. Unknown keys and nulls are left as they are.
// Changed values are new objects: nothing shared with the caller is altered.
std::vector<SaveValueReport> RepairSaveEntries(std::vector<SaveEntry>& entries);

}  // namespace ember
