#pragma once
// The player's record for the whole run of the app: attack, defense, health,
// mana, level and experience, and the checkpoints a defeat returns to. One
// instance survives scene loads; later copies remove themselves.
//
// The record reaches the store only through SaveValues (after a victory, a
// shrine or a defeat) and checkpoints; the store reaches the file on pause
// and shutdown.
#include <array>
#include <string>
#include <vector>

#include "battle/seams.h"
#include "core/analytics.h"
#include "core/game_names.h"
#include "core/save_slot.h"
#include "core/vars.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace ember {

class EnemyInfo;

// What a checkpoint sent back from its node (the map data's
// "checkpointReturnsTo") asks of the map controller.
class ICheckpointMap {
 public:
  virtual ~ICheckpointMap() = default;
  // Whether the first node of the map's node list with this enemyIndex is the
  // comet node; false when no node has it.
  virtual bool IsCometNode(int enemyIndex) const = 0;
};

class PlayerInfo : public eng::Component, public IBattleRecord {
 public:
  static constexpr int kStatCount = 11;
  static constexpr int NUMBER_OF_HITS = 4;
  static constexpr int HEALTH_MULTIPLIER = 4;

  // ---- the record. A new player's values are designer data
  // (record/start_values.h), taken when the record first loads.
  int attackStat = 1;
  int defenseStat = 1;
  int totalHealth = 16;
  int currentHealth = 16;
  int totalMana = 12;
  int currentMana = 3;
  int totalExpToNextLevel = 0;
  int currentExp = 0;
  int expThisLevel = 0;
  int levelFromLastZone = 0;
  // Set by the scene. The level lives only in this variable.
  intVar* playerLevel = nullptr;
  intVar* runID = nullptr;

  // A copy of the start stat array, kept for the delete-progress action;
  // written by SaveAndLoadStats and KeepInitData.
  static const std::vector<int32_t>& initData();
  // The delete-progress action's start values: `stored` (the valid array
  // under "initialStatsSave") when there is one, else this run's, which are
  // then stored in `slot`.
  static const std::vector<int32_t>& KeepInitData(const IntArrayPtr& stored, SaveDataGeneric<IntArrayPtr>& slot);

  // The instance that survives scene loads (null before one is created).
  static PlayerInfo* Instance();

  // Experience needed to go from `level` to `level` + 1.
  static int CalcExpReq(int level);
  // Maximum health at `level` (8 x level + 8; the start value below level 1).
  static int MaxHealthForLevel(int level);

  // The level held by `playerLevel` (0 without one).
  int Level() const;
  StatArray ToStatArray() const;
  // Copies a stat array into the fields; index 6 goes to `playerLevel`. An
  // array of the wrong length is logged and ignored.
  void SetValues(const std::vector<int32_t>& stats);
  // A fresh stat array to the analytics user data, then into `slot`.
  void SaveValues(SaveDataGeneric<IntArrayPtr>& slot);
  // One level up: two stat points (none on reaching level 1) and the health.
  void LevelUp();
  // Pushes a checkpoint of the current record at the node under "CurNode".
  void SaveCheckpoint();
  // Back to the latest checkpoint; a new run starts.
  void LoadCheckpoint();
  // Saves the record; after a boss also refills health and clears the stack.
  void SaveWinStats();
  // The start-up steps, also run by the delete-progress action.
  void ConfirmInitData(const std::vector<int32_t>& startValues);
  void SaveAndLoadStats(const std::vector<int32_t>& saveData);

  // The stored stack (changed in place, it changes the store), or an empty
  // one that is not stored while there is none; only reads.
  CheckpointStackPtr CheckpointSaves() const;
  void SetCheckpointSaves(CheckpointStackPtr stack);
  EnemyInfo* Carrier() const;

  // Restores the record from the store once per run. The first frame does
  // it; set-ups that read the record on the app's very first frame call it
  // first, since the order of first frames is not fixed.
  void EnsureLoaded();

  // IBattleRecord
  StatArray RecordStats() const override;
  void SetCurrentHealthAndMana(int health, int mana) override;
  void UpdatePlayerInfoVictory() override;
  void UpdatePlayerInfoLoss() override;

  void Awake() override;
  void Start() override;
  std::string TypeName() const override { return "PlayerInfo"; }

  SaveDataGeneric<IntArrayPtr> currentInfoSave{keys::kCurrentInfoSave};
  SaveDataGeneric<IntArrayPtr> initialStatsSave{keys::kInitialStatsSave};

 private:
  // The stored stack, stored empty first when there is none.
  CheckpointStackPtr StoredCheckpoints();
  std::vector<int32_t> StartArray() const;
  void NewRunId();

  eng::Ref<EnemyInfo> enemyInfo;
  bool loaded_ = false;
  bool duplicate_ = false;
};

// The stat array as text for log lines: "[1, 1, 8, ...]".
std::string StatsText(const std::vector<int32_t>& stats);

}  // namespace ember
