/*
 * Holds one rule for each known save key (kind, range, fallback, length limit) and uses these
 * rules to turn whatever a save holds into values the game can use, with a report for each change.
 * RepairSaveEntries treats a whole store: unreadable values first, then misspelt keys, then each
 * value by its rule, then the map position and skill names against the game's world. SoundValue
 * does the same for one value, without the checks that need other entries. The world is shared
 * state set by SetSaveWorld; while none is set, only the fixed rules apply.
 */
#include "core/save/save_keys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>

#include "core/game_names.h"

namespace ember {

namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kBigCount = 1'000'000'000;  // experience: far beyond any journey, far from overflow
// A deeper stack loses its oldest checkpoints, see RepairCheckpointStack.
constexpr size_t kMaxCheckpoints = 64;
constexpr size_t kMaxSkills = 1024;  // a skill may be won again; this is many journeys of repeats
// Compared with std::string::size, so it counts bytes.
constexpr size_t kMaxSkillName = 128;

// The 11 stats of the player record with their sound ranges.
struct StatRule {
  const char* name;
  int32_t min, max;
};
// The order is the order of the saved array, and SoundStats refers to rows 2 to 5 by number for
// health and mana. A stat added to kStatCount needs its row here, since a row left out would have
// a null name and the range 0 to 0.
const StatRule kStats[kStatCount] = {
    {"attack", 0, 9999},           {"defense", 0, 9999},       {"current health", 0, 99999},
    {"maximum health", 1, 99999},  {"current mana", 0, 999},   {"maximum mana", 0, 999},
    {"level", 0, 9999},            {"total experience", 0, kBigCount},
    {"experience still needed", 0, kBigCount},                 {"carried level", 0, 9999},
    {"experience this level", 0, kBigCount},
};

// For lists and checkpoint stacks min and max bound each node, not the length, which maxLength
// limits. The fallback's C++ type picks the alternative of SaveValue, so it has to fit the kind. A
// null fallback, as the two stats keys have, means the key is removed when its value cannot be
// mended.
std::vector<SaveKeyRule> BuildTable() {
  using K = SaveKind;
  // With clamp true a number out of range moves to the nearer bound; with false it becomes the
  // fallback. Node and run ids use false, because the id nearest to a wrong one is just another id
  // and no better guess.
  auto r = [](const char* key, K kind, double min, double max, SaveValue fallback, bool clamp = true,
              size_t maxLength = 0) { return SaveKeyRule{key, kind, min, max, clamp, std::move(fallback), maxLength}; };
  const double fmax = std::numeric_limits<float>::max();
  return {
      r(keys::kSaveDataRefresh, K::Float, -fmax, fmax, 1.0f),
      r(keys::kTutorialProgress, K::Stage, -2, 4, TutorialStageValue{-1}),
      r(keys::kGdpr, K::Bool, 0, 0, false),
      r(keys::kFirstComet, K::Bool, 0, 0, true),
      r(keys::kMasterVolume, K::Float, 0, 1, 0.5f),
      r(keys::kMusicVolume, K::Float, 0, 1, 1.0f),
      r(keys::kSfxVolume, K::Float, 0, 1, 1.0f),
      r(keys::kPlanetNumber, K::Int, 0, kMaxPlanet, int32_t{0}),
      r(keys::kMapSeed, K::Int, std::numeric_limits<int32_t>::min(), kIntMax, int32_t{0}),
      r(keys::kCurNode, K::Int, 0, kMaxNodeId, int32_t{0}, false),
      r(keys::kDefeatedNodes, K::IntList, 0, kMaxNodeId, std::make_shared<IntList>(), false, kMaxNodeId + 1),
      r(keys::kJustWon, K::Bool, 0, 0, false),
      r(keys::kMoonNum, K::Int, -1, kMaxNodeId, int32_t{0}, false),
      r(keys::kMoonCometExists, K::Bool, 0, 0, false),
      r(keys::kRunId, K::Int, -1, kIntMax, int32_t{-1}, false),
      r(keys::kInitialStatsSave, K::Stats, 0, 0, std::monostate{}),
      r(keys::kCurrentInfoSave, K::Stats, 0, 0, std::monostate{}),
      r(keys::kCheckpointSaves, K::CheckpointStack, 0, kMaxNodeId, std::make_shared<CheckpointStack>(), false,
        kMaxCheckpoints),
      r(keys::kSkillsSave, K::StringList, 0, 0, std::make_shared<StringList>(), false, kMaxSkills),
  };
}

// Null until SetSaveWorld is called and again after ForgetSaveWorld. OnMap and MapNode use it
// unchecked, so their callers test it first.
SaveWorld* g_world = nullptr;

// Node 0 is where the game stands before the map: the tutorial battle, and
// the first checkpoint of a new game. The map itself starts such a player on
// its start node.
constexpr int32_t kBeforeTheMap = 0;

bool OnMap(int32_t node) {
  if (node == kBeforeTheMap) return true;
  for (const SaveMapNode& n : g_world->nodes)
    if (n.id == node) return true;
  return false;
}

// Unlike OnMap this gives null for node 0 unless the map itself lists it, which MendBeatenNodes
// relies on.
const SaveMapNode* MapNode(int32_t node) { return g_world->Find(node); }

// A node where the map has none: its start, where a new planet begins.
int32_t NodeFallback() { return g_world ? g_world->startNode : 0; }

// Gives the shortest text that reads back as the same double, which fits easily in 40 characters.
// A float is widened first, so 0.5f prints as 0.5 but 0.1f as 0.10000000149011612.
std::string Num(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "infinity" : "-infinity";
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

// Wording for the "using ..." part of a report. It is given fallbacks and mended numbers, which is
// why any list is called empty and a null value stands for the start stats.
std::string Describe(const SaveValue& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) return Num(*f);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (auto* s = std::get_if<TutorialStageValue>(&v)) return "stage " + std::to_string(s->value);
  if (std::holds_alternative<IntListPtr>(v) || std::holds_alternative<StringListPtr>(v) ||
      std::holds_alternative<CheckpointStackPtr>(v))
    return "an empty list";
  return "the start stats";
}

// Builds a sample value of the kind and asks SaveValueTypeName for its name, so both halves of the
// WrongKind message use the same wording.
std::string WantedTypeName(SaveKind k) {
  switch (k) {
    case SaveKind::Float: return SaveValueTypeName(0.0f);
    case SaveKind::Bool: return SaveValueTypeName(false);
    case SaveKind::Int: return SaveValueTypeName(int32_t{0});
    case SaveKind::Stage: return SaveValueTypeName(TutorialStageValue{});
    case SaveKind::Stats: return SaveValueTypeName(std::make_shared<IntArray>());
    case SaveKind::IntList: return SaveValueTypeName(std::make_shared<IntList>());
    case SaveKind::StringList: return SaveValueTypeName(std::make_shared<StringList>());
    case SaveKind::CheckpointStack: return SaveValueTypeName(std::make_shared<CheckpointStack>());
  }
  return "?";
}

// Has to be true before a repair function runs, as those take the value out with std::get, which
// throws on another alternative.
bool KindMatches(SaveKind k, const SaveValue& v) {
  switch (k) {
    case SaveKind::Float: return std::holds_alternative<float>(v);
    case SaveKind::Bool: return std::holds_alternative<bool>(v);
    // A stage and an integer share their underlying type and read as each other.
    case SaveKind::Int:
    case SaveKind::Stage: return std::holds_alternative<int32_t>(v) || std::holds_alternative<TutorialStageValue>(v);
    case SaveKind::Stats: return std::holds_alternative<IntArrayPtr>(v);
    case SaveKind::IntList: return std::holds_alternative<IntListPtr>(v);
    case SaveKind::StringList: return std::holds_alternative<StringListPtr>(v);
    case SaveKind::CheckpointStack: return std::holds_alternative<CheckpointStackPtr>(v);
  }
  return false;
}

// A fresh copy of the fallback, so no two keys ever share one list.
SaveValue FreshFallback(const SaveKeyRule& rule) {
  // The table is built once and cannot know the start node of the current map, so this key's
  // fallback is looked up at the time of use. Without a world it is 0.
  if (rule.key == std::string(keys::kCurNode)) return NodeFallback();
  if (auto* p = std::get_if<IntListPtr>(&rule.fallback)) return std::make_shared<IntList>(**p);
  if (auto* p = std::get_if<StringListPtr>(&rule.fallback)) return std::make_shared<StringList>(**p);
  if (auto* p = std::get_if<CheckpointStackPtr>(&rule.fallback)) return std::make_shared<CheckpointStack>(**p);
  return rule.fallback;
}

std::string Quoted(const std::string& key) { return "Saved value \"" + key + "\""; }

// Checks the 11 stats; returns the sound copy or null when they cannot be mended.
IntArrayPtr SoundStats(const IntArray& in, const std::string& what, std::vector<std::string>& problems) {
  if (in.size() != size_t(kStatCount)) {
    problems.push_back(what + " has " + std::to_string(in.size()) + " stats, not " + std::to_string(kStatCount));
    return nullptr;
  }
  // Mending works on a copy, because the array passed in may be shared with whoever supplied the
  // value.
  auto out = std::make_shared<IntArray>(in);
  for (int i = 0; i < kStatCount; ++i) {
    const StatRule& s = kStats[i];
    int32_t& v = (*out)[size_t(i)];
    if (v < s.min || v > s.max) {
      // For example a level of 10000 becomes 9999, and a maximum health of 0 becomes 1.
      const int32_t near = std::clamp(v, s.min, s.max);
      problems.push_back(what + " " + s.name + " = " + std::to_string(v) + " is outside " + std::to_string(s.min) +
                         " to " + std::to_string(s.max) + "; using " + std::to_string(near));
      v = near;
    }
  }
  // The current health and mana never exceed their maximum.
  for (auto [cur, max] : {std::pair{2, 3}, std::pair{4, 5}}) {
    int32_t& c = (*out)[size_t(cur)];
    const int32_t m = (*out)[size_t(max)];
    if (c > m) {
      problems.push_back(what + " " + kStats[cur].name + " = " + std::to_string(c) + " is more than its " +
                         kStats[max].name + " " + std::to_string(m) + "; using " + std::to_string(m));
      c = m;
    }
  }
  return out;
}

// One repair per kind of value. Each returns the sound value (the value itself
// when it is sound) and says in `problems` what was wrong; null removes the key.
using Problems = std::vector<std::string>;

// Nothing of the old value is used. For the stats keys the fallback is null, so RepairOnce then
// removes the entry.
SaveValue WrongKind(const SaveKeyRule& rule, const SaveValue& v, Problems& problems) {
  problems.push_back("Error converting saved value to the correct saved data " + std::string(rule.key) +
                     " is saved as a type " + SaveValueTypeName(v) +
                     ". This can be caused by data be saved under the same name or a variable changing what "
                     "variable is saved there. Expected " +
                     WantedTypeName(rule.kind) + "; using " + Describe(FreshFallback(rule)) + ".");
  return FreshFallback(rule);
}

// Both values of a bool are sound, so the kind check made by Repair is the whole test.
SaveValue RepairBool(const SaveKeyRule&, const SaveValue& v, Problems&) { return v; }

SaveValue RepairFloat(const SaveKeyRule& rule, const SaveValue& v, Problems& problems) {
  const float f = std::get<float>(v);
  // NaN needs its own branch: it compares false with both bounds and std::clamp has no nearest
  // value for it. Infinity does have one and takes the path below, so a volume of infinity becomes
  // 1.
  if (std::isnan(f)) {
    problems.push_back(Quoted(rule.key) + " is not a number; using " + Describe(rule.fallback));
    return rule.fallback;
  }
  if (f >= rule.min && f <= rule.max) return v;
  const float near = float(std::clamp(double(f), rule.min, rule.max));
  problems.push_back(Quoted(rule.key) + " = " + Num(f) + " is outside " + Num(rule.min) + " to " + Num(rule.max) +
                     "; using " + Num(near));
  return near;
}

// Integers and stages: a stage keeps its kind when it is brought into range.
SaveValue RepairInt(const SaveKeyRule& rule, const SaveValue& v, Problems& problems) {
  const auto* stage = std::get_if<TutorialStageValue>(&v);
  const int32_t i = stage ? stage->value : std::get<int32_t>(v);
  if (i >= rule.min && i <= rule.max) return v;
  // Every int32_t is exact as a double, so going through double loses nothing. A tutorial stage of
  // 9 becomes stage 4, while a run id of -5 is not clamped and becomes its fallback -1.
  const int32_t near = int32_t(std::clamp(double(i), rule.min, rule.max));
  SaveValue out = rule.clamp ? (stage ? SaveValue(TutorialStageValue{near}) : SaveValue(near)) : FreshFallback(rule);
  problems.push_back(Quoted(rule.key) + " = " + std::to_string(i) + " is outside " + Num(rule.min) + " to " +
                     Num(rule.max) + "; using " + Describe(out));
  return out;
}

SaveValue RepairStats(const SaveKeyRule& rule, const SaveValue& v, Problems& problems) {
  // SoundStats hands back a copy even when nothing was wrong. Callers go by `problems` and keep
  // the original object when it stays empty.
  IntArrayPtr sound = SoundStats(*std::get<IntArrayPtr>(v), Quoted(rule.key), problems);
  if (sound) return sound;
  // When SoundStats gives null it has just added its message about the count, so the last problem
  // is the one to extend.
  problems.back() += "; using the start stats";
  return std::monostate{};
}

SaveValue RepairIntList(const SaveKeyRule& rule, const SaveValue& v, Problems& problems) {
  const IntList& in = *std::get<IntListPtr>(v);
  auto out = std::make_shared<IntList>();
  std::set<int32_t> seen;
  size_t outside = 0;
  for (int32_t n : in) {
    // Numbers outside the range are counted but stay out of `seen`. What is left is distinct and
    // within 0 to kMaxNodeId, so `out` cannot hold more than the kMaxNodeId + 1 entries the rule
    // allows and needs no cut of its own.
    if (n < rule.min || n > rule.max) ++outside;
    else if (seen.insert(n).second) out->push_back(n);
  }
  const std::string what = Quoted(rule.key);
  if (outside)
    problems.push_back(what + " holds " + std::to_string(outside) + " node(s) outside " + Num(rule.min) + " to " +
                       Num(rule.max) + "; dropped them");
  // Only a list that had to be mended loses its repeats; a repeat alone is harmless.
  if (in.size() > rule.maxLength)
    problems.push_back(what + " holds " + std::to_string(in.size()) + " nodes, more than " +
                       std::to_string(rule.maxLength) + "; kept each node once");
  return outside || in.size() > rule.maxLength ? SaveValue(out) : v;
}

// Victories may grant a skill the player holds; past the bound only the repeats go.
void KeepDifferentNames(const SaveKeyRule& rule, StringList& names, Problems& problems) {
  const size_t count = names.size();
  std::set<std::string> seen;
  StringList once;
  // The size test comes first, so reading stops adding names once the bound is reached and `seen`
  // stays as long as `once`. insert copies the name before push_back moves it away; the other way
  // round an empty string would be recorded.
  for (std::string& s : names)
    if (once.size() < rule.maxLength && seen.insert(s).second) once.push_back(std::move(s));
  problems.push_back(Quoted(rule.key) + " holds " + std::to_string(count) + " names, more than " +
                     std::to_string(rule.maxLength) + "; kept " +
                     (seen.size() < rule.maxLength ? std::string("each name once")
                                                   : "the first " + std::to_string(rule.maxLength) +
                                                         " different names"));
  names = std::move(once);
}

SaveValue RepairStringList(const SaveKeyRule& rule, const SaveValue& v, Problems& problems) {
  const StringList& in = *std::get<StringListPtr>(v);
  size_t tooLong = 0;
  auto out = std::make_shared<StringList>();
  for (const std::string& s : in) {
    if (s.size() > kMaxSkillName) ++tooLong;
    else out->push_back(s);
  }
  if (tooLong)
    problems.push_back(Quoted(rule.key) + " holds " + std::to_string(tooLong) + " name(s) longer than " +
                       std::to_string(kMaxSkillName) + " characters; dropped them");
  // Names that are too long are gone by now, so they do not count towards the bound. A list of
  // 1030 names with 10 too long ends at 1020 and keeps its repeats.
  if (out->size() > rule.maxLength) KeepDifferentNames(rule, *out, problems);
  // Both mends only take names away, so an equal size proves that nothing changed and the original
  // list can be returned.
  return out->size() == in.size() ? v : SaveValue(out);
}

// One checkpoint: its stats mended, its node one the map has. False: drop it.
bool RepairCheckpoint(const SaveKeyRule& rule, const Checkpoint& c, const std::string& at, Checkpoint& sound,
                      Problems& problems) {
  if (!c.stats) {
    problems.push_back(at + " has no stats; dropped it");
    return false;
  }
  IntArrayPtr stats = SoundStats(*c.stats, at, problems);
  if (!stats) {
    problems.back() += "; dropped it";
    return false;
  }
  sound = Checkpoint{stats, c.node};
  if (c.node < rule.min || c.node > rule.max) {
    problems.push_back(at + " node = " + std::to_string(c.node) + " is outside " + Num(rule.min) + " to " +
                       Num(rule.max) + "; using node " + std::to_string(NodeFallback()));
    sound.node = NodeFallback();
  } else if (g_world && !OnMap(c.node)) {
    problems.push_back(at + " node = " + std::to_string(c.node) + " is no node of the map; using node " +
                       std::to_string(NodeFallback()));
    sound.node = NodeFallback();
  }
  return true;
}

SaveValue RepairCheckpointStack(const SaveKeyRule& rule, const SaveValue& v, Problems& problems) {
  const CheckpointStack& in = *std::get<CheckpointStackPtr>(v);
  const std::string what = Quoted(rule.key);
  auto out = std::make_shared<CheckpointStack>();
  bool changed = false;
  // The newest checkpoints matter most: a long stack keeps its top.
  const size_t first = in.items.size() > rule.maxLength ? in.items.size() - rule.maxLength : 0;
  if (first) {
    problems.push_back(what + " holds " + std::to_string(in.items.size()) + " checkpoints, more than " +
                       std::to_string(rule.maxLength) + "; kept the newest " + std::to_string(rule.maxLength));
    changed = true;
  }
  for (size_t i = first; i < in.items.size(); ++i) {
    const Checkpoint& c = in.items[i];
    // A longer `problems` afterwards is the sign that this checkpoint was mended. If it did not
    // grow, the original stats array is kept instead of the copy SoundStats made.
    const size_t before = problems.size();
    Checkpoint sound;
    if (!RepairCheckpoint(rule, c, what + " checkpoint " + std::to_string(i), sound, problems)) {
      changed = true;
      continue;
    }
    if (problems.size() != before) changed = true;
    else sound.stats = c.stats;
    out->Push(std::move(sound));
  }
  return changed ? SaveValue(out) : v;
}

using RepairFn = SaveValue (*)(const SaveKeyRule&, const SaveValue&, Problems&);
struct KindRepair {
  SaveKind kind;
  RepairFn repair;
};
// A new SaveKind needs a row here as well as a case in KindMatches and WantedTypeName. Without a
// row Repair returns its values unchecked.
constexpr KindRepair kRepairs[] = {
    {SaveKind::Float, RepairFloat},         {SaveKind::Bool, RepairBool},
    {SaveKind::Int, RepairInt},             {SaveKind::Stage, RepairInt},
    {SaveKind::Stats, RepairStats},         {SaveKind::IntList, RepairIntList},
    {SaveKind::StringList, RepairStringList}, {SaveKind::CheckpointStack, RepairCheckpointStack},
};

// Returns the sound value; `problems` says what was wrong. Null: remove the key.
SaveValue Repair(const SaveKeyRule& rule, const SaveValue& v, Problems& problems) {
  if (!KindMatches(rule.kind, v)) return WrongKind(rule, v, problems);
  for (const KindRepair& r : kRepairs)
    if (r.kind == rule.kind) return r.repair(rule, v, problems);
  return v;
}

}  // namespace

const std::vector<SaveKeyRule>& SaveKeyTable() {
  // Built on the first call and never changed after that, so pointers from FindSaveKey stay valid
  // for the rest of the program.
  static const std::vector<SaveKeyRule> table = BuildTable();
  return table;
}

// Null means the game does not know the key. RepairOnce and SoundValue then leave the value as it
// is.
const SaveKeyRule* FindSaveKey(const std::string& key) {
  for (const SaveKeyRule& r : SaveKeyTable())
    if (key == r.key) return &r;
  return nullptr;
}

// Takes over the world and keeps it in one static object. A later call overwrites that object in
// place, so a pointer from CurrentSaveWorld then shows the new world, and node pointers from an
// earlier Find must not be used any more.
void SetSaveWorld(SaveWorld world) {
  static SaveWorld kept;
  kept = std::move(world);
  g_world = &kept;
}

const SaveWorld* CurrentSaveWorld() { return g_world; }

// Clears only the pointer; the stored world stays in memory until the next SetSaveWorld replaces
// it.
void ForgetSaveWorld() { g_world = nullptr; }

const SaveMapNode* SaveWorld::Find(int32_t id) const {
  for (const SaveMapNode& n : nodes)
    if (n.id == id) return &n;
  return nullptr;
}

namespace {

// The pointer is into the vector, so it must not be kept across an erase or a push_back.
SaveEntry* FindEntry(std::vector<SaveEntry>& entries, const std::string& key) {
  for (SaveEntry& e : entries)
    if (e.key == key) return &e;
  return nullptr;
}

// Values the file could not give: the key's default, as for a wrong kind.
void ReplaceUnreadable(std::vector<SaveEntry>& entries, const std::vector<SaveValueReport>& unreadable,
                       std::vector<SaveValueReport>& reports) {
  // An empty key has no entry to mend, so its report is just passed on. Otherwise the null
  // standing under the key is overwritten with the fallback or, where the fallback is null,
  // erased.
  for (const SaveValueReport& u : unreadable) {
    if (u.key.empty()) {
      reports.push_back(u);
      continue;
    }
    const SaveKeyRule* rule = FindSaveKey(u.key);
    SaveValue sound = rule ? FreshFallback(*rule) : SaveValue{};
    if (std::holds_alternative<std::monostate>(sound)) {
      // Unknown to the game, or the start stats only their creator knows.
      reports.push_back({u.key, u.message + (rule ? "; using the start stats" : "; dropped it")});
      std::erase_if(entries, [&](const SaveEntry& e) { return e.key == u.key; });
    } else {
      reports.push_back({u.key, u.message + "; using " + Describe(sound)});
      if (SaveEntry* e = FindEntry(entries, u.key)) e->value = std::move(sound);
    }
  }
}

// Equal strings give false, since no byte differs. "abcd" and "abxd" match; "abcd" and "abc" do
// not, because their lengths differ.
bool OneByteApart(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  int differ = 0;
  for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
  return differ == 1;
}

// A flipped bit in a key name: a known key is missing and one unknown key of
// its length, one character apart and holding its kind, is there. When two
// could be it, neither is taken.
void RecoverFlippedKeys(std::vector<SaveEntry>& entries, std::vector<SaveValueReport>& reports) {
  auto candidate = [&](const SaveEntry& e, const SaveKeyRule& r) {
    return !FindSaveKey(e.key) && !IsNull(e.value) && OneByteApart(e.key, r.key) && KindMatches(r.kind, e.value);
  };
  for (const SaveKeyRule& r : SaveKeyTable()) {
    const SaveEntry* present = FindEntry(entries, r.key);
    // A known key that holds a real value is left alone. One that holds null counts as missing,
    // and its null entry is erased below before the recovered key takes its name.
    if (present && !IsNull(present->value)) continue;
    std::string found;
    int count = 0;
    for (const SaveEntry& e : entries)
      if (candidate(e, r)) {
        found = e.key;
        ++count;
      }
    if (count != 1) continue;
    // The test also runs the other way: if the misspelt key is one byte from two known keys, it
    // could belong to either, so it stays unknown.
    int rulesForIt = 0;
    for (const SaveKeyRule& other : SaveKeyTable()) rulesForIt += OneByteApart(found, other.key);
    if (rulesForIt != 1) continue;
    std::erase_if(entries, [&](const SaveEntry& x) { return x.key == r.key; });
    // `found` is a copy of the name and the entry is looked up again, because the erase above may
    // have moved the entries.
    FindEntry(entries, found)->key = r.key;
    reports.push_back({r.key, "Saved key \"" + found + "\" is one character away from \"" + r.key +
                                  "\", which is missing; read it as \"" + r.key + "\""});
  }
}

// The node the player stands on is a node of the map, else its start node.
void MendCurNode(SaveEntry& e, std::vector<SaveValueReport>& reports) {
  if (!g_world || g_world->nodes.empty()) return;
  const int32_t* n = std::get_if<int32_t>(&e.value);
  // Node 0 passes through OnMap, so a player who has not reached the map yet is not moved to the
  // start node.
  if (!n || OnMap(*n)) return;
  reports.push_back({e.key, Quoted(e.key) + " = " + std::to_string(*n) + " is no node of the map; using node " +
                                std::to_string(g_world->startNode)});
  e.value = g_world->startNode;
}

// Beaten nodes are nodes of the map, never its boss (that victory moves to the
// next planet) and never beyond the ring the player stands on (the way there
// leads through that ring).
void MendBeatenNodes(SaveEntry& beaten, int32_t current, std::vector<SaveValueReport>& reports) {
  const IntListPtr* list = std::get_if<IntListPtr>(&beaten.value);
  if (!list || !*list) return;
  const SaveMapNode* here = MapNode(current);
  // At node 0, which has no ring of its own, the limit is ring 0. With the player on ring 3,
  // beaten nodes of rings up to 3 stay and one on ring 4 is dropped.
  const int ring = here ? here->ring : 0;
  auto out = std::make_shared<IntList>();
  std::vector<std::string> dropped;
  for (int32_t n : **list) {
    const SaveMapNode* node = MapNode(n);
    if (!node)  // 0 included: no battle is won there
      dropped.push_back(std::to_string(n) + " (not on the map)");
    else if (node->ring == g_world->bossRing)
      dropped.push_back(std::to_string(n) + " (the boss)");
    else if (node->ring > ring)
      dropped.push_back(std::to_string(n) + " (beyond ring " + std::to_string(ring) + ")");
    else
      out->push_back(n);
  }
  if (dropped.empty()) return;
  std::string names;
  for (const std::string& d : dropped) names += (names.empty() ? "" : ", ") + d;
  reports.push_back({beaten.key, Quoted(beaten.key) + " holds nodes the player cannot have beaten: " + names +
                                     "; dropped them"});
  beaten.value = out;
}

// The map position against the map itself.
void MendMapPosition(std::vector<SaveEntry>& entries, std::vector<SaveValueReport>& reports) {
  if (!g_world || g_world->nodes.empty()) return;
  // The current node is mended first, because its ring limits the beaten nodes. A missing entry,
  // or one that does not hold a plain integer, counts as the start node.
  int32_t current = g_world->startNode;
  if (SaveEntry* e = FindEntry(entries, keys::kCurNode)) {
    MendCurNode(*e, reports);
    if (const int32_t* n = std::get_if<int32_t>(&e->value)) current = *n;
  }
  if (SaveEntry* beaten = FindEntry(entries, keys::kDefeatedNodes)) MendBeatenNodes(*beaten, current, reports);
}

void MendSkillNames(SaveEntry& e, std::vector<SaveValueReport>& reports) {
  // With no skill names to compare against, every name would look unknown and the whole list would
  // be lost.
  if (!g_world || g_world->skills.empty()) return;
  const StringListPtr* list = std::get_if<StringListPtr>(&e.value);
  if (!list || !*list) return;
  const std::set<std::string> known(g_world->skills.begin(), g_world->skills.end());
  // A new list is filled instead of editing the old one, which may be shared. The order and
  // repeats of the known names stay.
  auto out = std::make_shared<StringList>();
  std::string unknown;
  for (const std::string& name : **list) {
    if (known.count(name))
      out->push_back(name);
    else
      unknown += (unknown.empty() ? "\"" : ", \"") + name + "\"";
  }
  if (unknown.empty()) return;
  reports.push_back({e.key, Quoted(e.key) + " names skills the game does not have: " + unknown + "; dropped them"});
  e.value = out;
}

}  // namespace

namespace {

// The order matters. Keys get their names back before the rules are looked up by key, and the map
// and skill checks come last because they compare values whose kind and range are already settled.
// Entries that are unknown or null go through unchanged.
std::vector<SaveValueReport> RepairOnce(std::vector<SaveEntry>& entries,
                                        const std::vector<SaveValueReport>& unreadable) {
  std::vector<SaveValueReport> reports;
  ReplaceUnreadable(entries, unreadable, reports);
  RecoverFlippedKeys(entries, reports);
  std::vector<SaveEntry> kept;
  kept.reserve(entries.size());
  for (SaveEntry& e : entries) {
    const SaveKeyRule* rule = FindSaveKey(e.key);
    if (!rule || IsNull(e.value)) {
      kept.push_back(std::move(e));
      continue;
    }
    std::vector<std::string> problems;
    SaveValue sound = Repair(*rule, e.value, problems);
    for (std::string& p : problems) reports.push_back({e.key, std::move(p)});
    // Moving the strings out leaves the vector's size as it was, so empty() still tells whether
    // anything was wrong. A null result falls through both branches, which is how an entry is
    // removed.
    if (problems.empty()) {
      kept.push_back(std::move(e));
    } else if (!std::holds_alternative<std::monostate>(sound)) {
      kept.push_back(SaveEntry{e.key, std::move(sound)});
    }
  }
  entries = std::move(kept);
  MendMapPosition(entries, reports);
  if (SaveEntry* skills = FindEntry(entries, keys::kSkillsSave)) MendSkillNames(*skills, reports);
  return reports;
}

}  // namespace

std::vector<SaveValueReport> RepairSaveEntries(std::vector<SaveEntry>& entries,
                                               const std::vector<SaveValueReport>& unreadable) {
  std::vector<SaveValueReport> reports = RepairOnce(entries, unreadable);
  // One mend can make another value wrong (a key read back under its name, a
  // node that no longer counts), so mend until the values pass as they are.
  for (int pass = 0; pass < 4; ++pass) {
    // `unreadable` goes in only once, or its reports would repeat. As an example, a stats key of
    // the wrong kind is removed in one pass, and only the next pass sees it missing and can take a
    // misspelt key in its place. The limit of four extra passes guarantees an end.
    std::vector<SaveValueReport> more = RepairOnce(entries, {});
    if (more.empty()) break;
    reports.insert(reports.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return reports;
}

// For one value outside a full repair. A null result means the key should not be kept, as with
// stats of the wrong length. Beaten nodes get only their range check here, since the map check
// needs the current node from another entry.
SaveValue SoundValue(const std::string& key, SaveValue value, std::vector<SaveValueReport>& reports) {
  const SaveKeyRule* rule = FindSaveKey(key);
  if (!rule || IsNull(value)) return value;
  std::vector<std::string> problems;
  SaveEntry e{key, Repair(*rule, value, problems)};
  for (std::string& p : problems) reports.push_back({key, std::move(p)});
  if (problems.empty()) e.value = std::move(value);  // the object itself, still shared with the caller
  if (key == keys::kCurNode) MendCurNode(e, reports);
  if (key == keys::kSkillsSave) MendSkillNames(e, reports);
  return e.value;
}

// An empty string means there is no reason to wipe, and a store that holds nothing but nulls gives
// that too. Only null or absence of the refresh value counts, not its number or kind. A refresh
// value that could not be read stands as null until RepairSaveEntries puts in its default, so the
// answer depends on which of the two runs first.
std::string WipeReason(const std::vector<SaveEntry>& entries) {
  bool holdsSomething = false;
  const SaveEntry* refresh = nullptr;
  for (const SaveEntry& e : entries) {
    holdsSomething |= !IsNull(e.value);
    if (e.key == keys::kSaveDataRefresh) refresh = &e;
  }
  if (!holdsSomething) return "";
  if (!refresh) return "it has no \"" + std::string(keys::kSaveDataRefresh) + "\"";
  if (std::holds_alternative<std::monostate>(refresh->value))
    return "its \"" + std::string(keys::kSaveDataRefresh) + "\" holds null";
  return "";
}

}  // namespace ember
