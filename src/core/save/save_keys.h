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

// What the game's data knows of saved values beyond their kinds: the map's
// nodes and the skills that exist. Set once by the content; while it is not,
// only the fixed ranges of the table apply.
struct SaveMapNode {
  int32_t id = 0;  // enemyIndex
  int ring = 0;
  std::vector<int32_t> adjacent;
  // Where a checkpoint taken on arriving here returns a defeat instead (one
  // of them, never the comet); empty: here.
  std::vector<int32_t> checkpointReturnsTo;
};
struct SaveWorld {
  int32_t startNode = 1;
  int bossRing = 3;
  std::vector<SaveMapNode> nodes;
  std::vector<std::string> skills;  // every skill id a save may hold
  const SaveMapNode* Find(int32_t id) const;
};
void SetSaveWorld(SaveWorld world);
const SaveWorld* CurrentSaveWorld();  // null until set
void ForgetSaveWorld();               // back to none (for tests that set their own)

// Checks every known key; a wrong value is replaced by its sound form (or the
// key removed) and reported. `unreadable` are the reports of values the file
// held in no form a key keeps (SaveFile::Result): each becomes its key's
// default. A key one character away from a known key that is missing, holding
// that key's kind, is taken as that key (a flipped bit). With a SaveWorld the
// map position and the skill names are checked against it too. Unknown keys
// and nulls are left as they are. Changed values are new objects: nothing
// shared with the caller is altered.
std::vector<SaveValueReport> RepairSaveEntries(std::vector<SaveEntry>& entries,
                                               const std::vector<SaveValueReport>& unreadable = {});

// One value about to be stored under `key`, judged like a value of the file:
// by its key's rule, and for the current node and the skills by the map and
// the skill list. A value that needs no mending comes back as it is (the same
// object); a key the table does not hold, and a null, pass unjudged. A null
// result means "remove the key". The neighbours of the value (the beaten nodes
// against the current node) are judged only when a file is read.
SaveValue SoundValue(const std::string& key, SaveValue value, std::vector<SaveValueReport>& reports);

// Why a store holding these entries would be wiped at the next start (no
// "SaveDataRefresh" to show it passed the first-run wipe), or empty when it
// would not be, or holds nothing to lose.
std::string WipeReason(const std::vector<SaveEntry>& entries);

}  // namespace ember
