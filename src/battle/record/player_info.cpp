#include "battle/record/player_info.h"
#include "battle/record/start_values.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <random>

#include "battle/setup/enemy_info.h"
#include "battle/victory/win_stats_increase.h"
#include "core/game_names.h"
#include "core/saved_values.h"
#include "engine/app_context.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"

namespace ember {

namespace {

// The record's state of the run: the live record, its start values and,
// without a level variable in the scene, the level.
struct RecordShared {
  std::vector<int32_t> initData;
  eng::Ref<PlayerInfo> instance;
  int32_t levelFallback = 0;
  uint32_t checkpointDraws = 0;
};
RecordShared& Shared() { return eng::AppContext::Current().Get<RecordShared>(); }

IntArrayPtr ArrayOf(const std::vector<int32_t>& v) { return std::make_shared<IntArray>(v.begin(), v.end()); }

// The stored array, or null when the key is absent or holds something else
// (which is logged: the caller replaces it).
IntArrayPtr ReadArray(const SaveDataGeneric<IntArrayPtr>& slot) {
  try {
    return slot.Value();
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[PlayerInfo] ") + e.what());
    return nullptr;
  }
}

CheckpointStackPtr ReadStack(SaveDataGeneric<CheckpointStackPtr>& slot) {
  CheckpointStackPtr stack;
  try {
    stack = slot.Value();
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[PlayerInfo] ") + e.what() + "The checkpoint stack starts again empty.");
  }
  if (!stack) {
    stack = std::make_shared<CheckpointStack>();
    slot.SetValue(stack);
  }
  return stack;
}

}  // namespace

const std::vector<int32_t>& PlayerInfo::initData() { return Shared().initData; }

const std::vector<int32_t>& PlayerInfo::KeepInitData(const IntArrayPtr& stored, SaveDataGeneric<IntArrayPtr>& slot) {
  if (stored)
    Shared().initData.assign(stored->begin(), stored->end());
  else
    slot.SetValue(ArrayOf(Shared().initData));
  return Shared().initData;
}

PlayerInfo* PlayerInfo::Instance() { return Shared().instance.get(); }

int PlayerInfo::CalcExpReq(int level) {
  // Levels below 0 do not exist; the power of a negative base has no value.
  const double l = double(std::max(level, 0));
  const double next = std::trunc(10.0 * std::pow(l + 1.0, 1.5));
  const double here = std::trunc(10.0 * std::pow(l, 1.5));
  const double need = next - here;
  return need >= double(INT_MAX) ? INT_MAX : int(need);
}

int PlayerInfo::MaxHealthForLevel(int level) {
  if (level < 1) return 8;
  const double l = double(level);
  const double h = std::nearbyint(l * l / (2.0 * l) * NUMBER_OF_HITS * HEALTH_MULTIPLIER) + 8.0;
  return h >= double(INT_MAX) ? INT_MAX : int(h);
}

int PlayerInfo::Level() const { return playerLevel ? playerLevel->Value() : Shared().levelFallback; }

StatArray PlayerInfo::ToStatArray() const {
  return {attackStat,  defenseStat, currentHealth,       totalHealth,       currentMana,  totalMana,
          Level(),     currentExp,  totalExpToNextLevel, levelFromLastZone, expThisLevel};
}

std::vector<int32_t> PlayerInfo::StartArray() const {
  const StatArray a = ToStatArray();
  std::vector<int32_t> v(a.begin(), a.end());
  v[4] = totalMana / 4;
  return v;
}

void PlayerInfo::SetValues(const std::vector<int32_t>& s) {
  if (s.size() != size_t(kStatCount)) {
    eng::Log::Error("[PlayerInfo] A stat array holds " + std::to_string(s.size()) + " values instead of " +
                    std::to_string(kStatCount) + "; the record stays as it is");
    return;
  }
  attackStat = s[0];
  defenseStat = s[1];
  currentHealth = s[2];
  totalHealth = s[3];
  currentMana = s[4];
  totalMana = s[5];
  currentExp = s[7];
  totalExpToNextLevel = s[8];
  levelFromLastZone = s[9];
  expThisLevel = s[10];
  // Last, so listeners of the level see the rest of the record in place.
  if (playerLevel)
    playerLevel->SetValue(s[6]);
  else
    Shared().levelFallback = s[6];
}

void PlayerInfo::SaveValues(SaveDataGeneric<IntArrayPtr>& slot) {
  const StatArray a = ToStatArray();
  const std::vector<int32_t> stats(a.begin(), a.end());
  AnalyticsManager::PlayerUpdateStats(stats);
  slot.SetValue(ArrayOf(stats));
}

void PlayerInfo::LevelUp() {
  const int level = Level() + 1;
  if (playerLevel)
    playerLevel->SetValue(level);
  else
    Shared().levelFallback = level;
  AnalyticsManager::PlayerLevelUp(level);

  if (level != 1)
    for (int point = 0; point < 2; ++point) {
      eng::Random::InitState(eng::SeededTicks());
      if (double(defenseStat) <= 1.3 * double(attackStat))
        ++defenseStat;
      else
        ++attackStat;
    }

  const int h = MaxHealthForLevel(level);
  currentHealth = std::min(h, currentHealth + h - totalHealth);
  totalHealth = h;
}

CheckpointStackPtr PlayerInfo::CheckpointSaves() const {
  CheckpointStackPtr stack = SaveDataGeneric<CheckpointStackPtr>(keys::kCheckpointSaves).Value();
  return stack ? stack : std::make_shared<CheckpointStack>();
}

CheckpointStackPtr PlayerInfo::StoredCheckpoints() {
  SaveDataGeneric<CheckpointStackPtr> slot(keys::kCheckpointSaves, std::make_shared<CheckpointStack>());
  return ReadStack(slot);
}

void PlayerInfo::SetCheckpointSaves(CheckpointStackPtr stack) {
  SaveDataGeneric<CheckpointStackPtr>(keys::kCheckpointSaves)
      .SetValue(stack ? std::move(stack) : std::make_shared<CheckpointStack>());
}

namespace {

// A node from which the map sends a checkpoint back (its "checkpointReturnsTo"
// in data/map.json) records one of those nodes, drawn, and not the comet while
// another is left; any other node records itself.
int CheckpointNode(int node) {
  const SaveWorld* world = CurrentSaveWorld();
  const SaveMapNode* here = world ? world->Find(node) : nullptr;
  if (!here || here->checkpointReturnsTo.empty()) return node;
  const std::vector<int32_t>& back = here->checkpointReturnsTo;
  // The clock, plus a count of draws: two checkpoints within one
  // millisecond still draw apart.
  std::mt19937 clock(uint32_t(eng::SeededTicks()) ^ (++Shared().checkpointDraws * 0x9E3779B9u));
  size_t i = size_t(std::uniform_int_distribution<int>(0, int(back.size()) - 1)(clock));
  if (auto map = FindInterface<ICheckpointMap>(); map && map->IsCometNode(back[i])) i = (i + 1) % back.size();
  return back[i];
}

}  // namespace

void PlayerInfo::SaveCheckpoint() {
  const StatArray a = ToStatArray();
  const std::vector<int32_t> stats(a.begin(), a.end());
  const int n = CheckpointNode(SavedCurNode(0));
  eng::Log::Info("Checkpoint ints = " + StatsText(stats) + ", string = " + std::to_string(n));
  CheckpointStackPtr stack = StoredCheckpoints();
  stack->Push(Checkpoint{ArrayOf(stats), n});
  eng::Log::Info("Saving checkpoint at " + std::to_string(n) + ", current CP stack size is " +
                 std::to_string(stack->Count()));
}

void PlayerInfo::LoadCheckpoint() {
  CheckpointStackPtr stack = StoredCheckpoints();
  if (stack->Count() == 0) {
    // Only a boss victory empties the stack, and the next planet's arrival
    // refills it. Should a defeat come first, return to the record as that
    // victory left it (full health) on the current node, rather than fail.
    eng::Log::Warning("[PlayerInfo] No checkpoint to return to; restarting from the current node at full health");
    StatArray a = ToStatArray();
    a[2] = totalHealth;
    a[4] = totalMana / 4;
    stack->Push(Checkpoint{std::make_shared<IntArray>(a.begin(), a.end()), SavedCurNode(0)});
  }
  // The bottom entry, the start of the game or of the planet, stays.
  if (stack->Count() != 1) stack->Pop();
  const Checkpoint& top = stack->Peek();

  const SaveValue beaten = SaveManager::GetData(keys::kDefeatedNodes);
  if (auto* list = std::get_if<IntListPtr>(&beaten); list && *list) (*list)->clear();
  SaveDataGeneric<int32_t>(keys::kCurNode).SetValue(top.node);
  if (top.stats)
    SetValues(std::vector<int32_t>(top.stats->begin(), top.stats->end()));
  else
    eng::Log::Error("[PlayerInfo] The checkpoint at node " + std::to_string(top.node) + " holds no stats");
  NewRunId();
}

void PlayerInfo::NewRunId() {
  const int32_t id = eng::SeededSeconds();
  if (runID) runID->SetValue(id);
  SaveDataGeneric<int32_t>(keys::kRunId).SetValue(id);
}

EnemyInfo* PlayerInfo::Carrier() const {
  if (EnemyInfo* e = enemyInfo.get()) return e;
  return EnemyInfo::Instance();
}

void PlayerInfo::SaveWinStats() {
  if (EnemyInfo* carrier = Carrier(); carrier && carrier->isBoss) {
    currentHealth = totalHealth;
    currentMana = totalMana / 4;
    CheckpointSaves()->Clear();
  }
  SaveValues(currentInfoSave);
}

StatArray PlayerInfo::RecordStats() const {
  // The battle's first frame may come before ours when the battle is the
  // app's first scene; its report must carry the saved record all the same.
  const_cast<PlayerInfo*>(this)->EnsureLoaded();
  return ToStatArray();
}

void PlayerInfo::SetCurrentHealthAndMana(int health, int mana) {
  EnsureLoaded();
  currentHealth = health;
  currentMana = mana;
}

void PlayerInfo::UpdatePlayerInfoVictory() {
  EnsureLoaded();
  // The record takes the whole outcome now and is saved with it; the count
  // that follows only shows it.
  eng::tween::Sequence seq = WinStatsIncrease::GainExp();
  SaveWinStats();
  seq.Play();
}

void PlayerInfo::UpdatePlayerInfoLoss() {
  EnsureLoaded();
  LoadCheckpoint();
  SaveValues(currentInfoSave);
}

void PlayerInfo::ConfirmInitData(const std::vector<int32_t>& startValues) {
  IntArrayPtr start = ArrayOf(startValues);
  SaveDataGeneric<IntArrayPtr> slot(keys::kInitialStatsSave, start);
  // A stored array from an earlier run is replaced: the key holds this run's start values.
  if (ReadArray(slot) != start) slot.SetValue(ArrayOf(startValues));
}

void PlayerInfo::SaveAndLoadStats(const std::vector<int32_t>& saveData) {
  SaveDataGeneric<IntArrayPtr> initial(keys::kInitialStatsSave, ArrayOf(saveData));
  IntArrayPtr stored = ReadArray(initial);
  if (!stored || stored->size() != size_t(kStatCount)) {
    if (stored) eng::Log::Error("[PlayerInfo] \"initialStatsSave\" holds a stat array of the wrong length; it is replaced");
    stored = ArrayOf(saveData);
    initial.SetValue(stored);
  }
  Shared().initData.assign(stored->begin(), stored->end());

  CheckpointStackPtr stack = StoredCheckpoints();
  if (stack->Count() == 0) stack->Push(Checkpoint{ArrayOf(Shared().initData), 0});

  // Its own copy: a later change of one key's array must not show in the other.
  SaveDataGeneric<IntArrayPtr> current(keys::kCurrentInfoSave, ArrayOf(saveData));
  (void)current;
}

void PlayerInfo::EnsureLoaded() {
  if (loaded_ || duplicate_) return;
  loaded_ = true;
  enemyInfo = EnemyInfo::Instance();
  // A new player's record; a saved one replaces it below.
  const PlayerStartValues& start0 = PlayerStart();
  attackStat = start0.attack;
  defenseStat = start0.defense;
  totalHealth = start0.maxHealth;
  currentHealth = start0.health;
  totalMana = start0.maxMana;
  currentExp = start0.experience;
  expThisLevel = start0.experienceThisLevel;
  levelFromLastZone = start0.levelFromLastZone;
  if (playerLevel)
    playerLevel->SetValue(start0.level);
  else
    Shared().levelFallback = start0.level;
  // What this level needs to reach the next: the first battle's award.
  totalExpToNextLevel = std::max(1, CalcExpReq(Level()) - expThisLevel);
  const std::vector<int32_t> start = StartArray();
  ConfirmInitData(start);
  SaveAndLoadStats(start);

  IntArrayPtr current = ReadArray(currentInfoSave);
  if (!current || current->size() != size_t(kStatCount)) {
    eng::Log::Error("[PlayerInfo] \"currentInfoSave\" holds no usable stat array; the record starts from the start values");
    currentInfoSave.SetValue(ArrayOf(start));
    SetValues(start);
    return;
  }
  SetValues(std::vector<int32_t>(current->begin(), current->end()));
}

void PlayerInfo::Awake() {
  SaveDataGeneric<int32_t> runIDSave(keys::kRunId, -1);
  (void)runIDSave;
  if (PlayerInfo* live = Shared().instance.get(); live && live != this) {
    duplicate_ = true;
    eng::Destroy(&gameObject());
    return;
  }
  Shared().instance = this;
  eng::DontDestroyOnLoad(&gameObject());
}

void PlayerInfo::Start() { EnsureLoaded(); }

std::string StatsText(const std::vector<int32_t>& stats) {
  std::string s = "[";
  for (size_t i = 0; i < stats.size(); ++i) {
    if (i) s += ", ";
    s += std::to_string(stats[i]);
  }
  return s + "]";
}

}  // namespace ember
