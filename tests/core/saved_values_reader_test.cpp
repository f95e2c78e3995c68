// The shared readers of saved values only look up: a value is judged by its
// key's rule when it is stored, with its message once, and a read neither
// logs nor changes the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include "core/game_names.h"
#include "core/save_manager.h"
#include "core/save_slot.h"
#include "core/saved_values.h"
#include "engine/log.h"
#include "support/harness.h"

using namespace ember;

namespace {

// One row of the table: what is stored under a key, what the reader then returns, and what the
// store holds afterwards. expected and storedAfter part ways when the key is absent, because the
// reader answers with a fallback that is not stored.
struct ReaderCase {
  const char* name;
  const char* key;
  // Takes no arguments, so readers with and without a fallback fit the same table through the two
  // wrappers below.
  std::function<int32_t()> read;
  SaveValue stored;       // monostate: the key is absent
  int32_t expected;
  SaveValue storedAfter;  // monostate: still absent
  const char* message;    // empty: nothing logged
};

int32_t Planet() { return SavedPlanet(); }
// The fallback 7 differs from the key's default 0 on purpose. An absent key gives 7, a refused
// value gives 0, and the two cannot be confused.
int32_t NodeOrSeven() { return SavedCurNode(7); }

// Counts the whole log, so callers compare against a count taken earlier instead of expecting
// zero.
size_t Errors() {
  size_t n = 0;
  for (const eng::LogLine& l : eng::Log::Lines()) n += l.level == eng::LogLevel::Error;
  return n;
}

// The two keys treat a number out of range differently. A planet goes to the nearest end, 42 to 9
// and -4 to 0, while a node goes to the default, 77 to 0 and not 63. A value of the wrong kind
// becomes 0 for both.
TEST(SavedValueReaders, FindTheValueAsTheKeysRuleLetItIn) {
  const char* kPlanetKind =
      "Error converting saved value to the correct saved data planetNumber is saved as a type System.Single";
  const ReaderCase cases[] = {
      {"planet absent", keys::kPlanetNumber, Planet, std::monostate{}, 0, std::monostate{}, ""},
      {"planet good", keys::kPlanetNumber, Planet, int32_t{5}, 5, int32_t{5}, ""},
      {"planet the Sun", keys::kPlanetNumber, Planet, int32_t{9}, 9, int32_t{9}, ""},
      {"planet of another kind", keys::kPlanetNumber, Planet, 1.5f, 0, int32_t{0}, kPlanetKind},
      {"planet below", keys::kPlanetNumber, Planet, int32_t{-4}, 0, int32_t{0},
       "Saved value \"planetNumber\" = -4 is outside 0 to 9; using 0"},
      {"planet above", keys::kPlanetNumber, Planet, int32_t{42}, 9, int32_t{9},
       "Saved value \"planetNumber\" = 42 is outside 0 to 9; using 9"},
      {"planet far below", keys::kPlanetNumber, Planet, std::numeric_limits<int32_t>::min(), 0, int32_t{0},
       "Saved value \"planetNumber\" = -2147483648 is outside 0 to 9; using 0"},
      {"node absent", keys::kCurNode, NodeOrSeven, std::monostate{}, 7, std::monostate{}, ""},
      {"node good", keys::kCurNode, NodeOrSeven, int32_t{13}, 13, int32_t{13}, ""},
      {"node of another kind", keys::kCurNode, NodeOrSeven, true, 0, int32_t{0},
       "saved data CurNode is saved as a type System.Boolean"},
      // A node number has no nearest node: the key's default, not the end of the range.
      {"node above", keys::kCurNode, NodeOrSeven, int32_t{77}, 0, int32_t{0},
       "Saved value \"CurNode\" = 77 is outside 0 to 63; using 0"},
      {"node below", keys::kCurNode, NodeOrSeven, int32_t{-1}, 0, int32_t{0},
       "Saved value \"CurNode\" = -1 is outside 0 to 63; using 0"},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each row, so that no value stored by one row is found by the next, which
    // the "absent" rows depend on.
    eng::test::Harness h;
    const size_t before = Errors();
    // An absent key is made by not storing at all. Storing the null would create the key, and the
    // row would test something else.
    if (!IsNull(c.stored)) SaveManager::SetData(c.key, c.stored);
    const std::string message = c.message;
    EXPECT_EQ(Errors(), before + (message.empty() ? 0 : 1)) << "said once, as it was stored";
    if (!message.empty()) {
      EXPECT_TRUE(h.LogHas(message));
    }
    // For the absent rows both sides are monostate, which is what GetData gives for a key it does
    // not find.
    EXPECT_TRUE(SaveManager::GetData(c.key) == c.storedAfter) << "the store holds the sound value";
    // Taken after the store step, so the comparison at the end covers the reads alone.
    const std::vector<std::string> keysBefore = SaveManager::Keys();
    // Read twice, so that a first read that repaired or stored something would show in the second.
    for (int read = 0; read < 2; ++read) EXPECT_EQ(c.read(), c.expected);
    EXPECT_EQ(Errors(), before + (message.empty() ? 0 : 1)) << "a read says nothing";
    EXPECT_TRUE(SaveManager::GetData(c.key) == c.storedAfter) << "a read changes nothing";
    EXPECT_EQ(SaveManager::Keys(), keysBefore) << "a read creates no key";
  }
}

// Unlike a float or a bool under such a key, a stage is not refused as another kind: its number 3
// lies within 0 to 9 and is what the reader returns.
TEST(SavedValueReaders, AStageStoredUnderAnIntegerKeyReadsAsItsNumber) {
  eng::test::Harness h;
  SaveManager::SetData(keys::kPlanetNumber, TutorialStageValue{3});
  EXPECT_EQ(SavedPlanet(), 3);
}

// Reads of every type through a slot, the right one and the wrong ones.
void ReadThroughEverySlot(const std::string& key) {
  (void)SaveDataGeneric<bool>(key).Value();
  (void)SaveDataGeneric<int32_t>(key).Value();
  (void)SaveDataGeneric<float>(key).Value();
  (void)SaveDataGeneric<TutorialStage>(key).Value();
  (void)SaveDataGeneric<IntArrayPtr>(key).Value();
  (void)SaveDataGeneric<IntListPtr>(key).Value();
  (void)SaveDataGeneric<StringListPtr>(key).Value();
  (void)SaveDataGeneric<CheckpointStackPtr>(key).Value();
}

// The empty braces make the end iterator, so the string takes everything up to the end of the
// file. A file that does not open gives an empty string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes a snapshot of store, file and log, reads each key as each type, and compares. No frame is
// stepped and no pause is sent in between, so a difference can only come from a read.
TEST(SaveReads, NoReadChangesTheStoreWritesTheFileOrLogs) {
  // The second pass matters as much as the first: with the keys absent, a slot could be tempted to
  // store its type's default. The component's own refresh key is there in both passes.
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "every key stored" : "nothing stored");
    eng::test::Harness h;
    h.Build([] { eng::GameObject::Create("SaveManager")->AddComponent<SaveManager>(); });
    if (full) {
      // The same array goes under kCurrentInfoSave and into the checkpoint stack, so the two
      // entries share one object.
      auto stats = std::make_shared<IntArray>(IntArray{3, 4, 20, 24, 3, 12, 2, 50, 23, 0, 5});
      auto stack = std::make_shared<CheckpointStack>();
      stack->Push({stats, 0});
      const std::vector<SaveEntry> store = {
          {keys::kTutorialProgress, TutorialStageValue{-2}},
          {keys::kGdpr, true},
          {keys::kMasterVolume, 0.5f},
          {keys::kPlanetNumber, int32_t{4}},
          {keys::kCurNode, int32_t{6}},
          {keys::kDefeatedNodes, std::make_shared<IntList>(IntList{1, 2})},
          {keys::kCurrentInfoSave, stats},
          {keys::kCheckpointSaves, stack},
          {keys::kSkillsSave, std::make_shared<StringList>(StringList{"Modifiers/Plus1_Modifier"})},
          {"notAKeyOfTheGame", 1.5f},
      };
      // SetData applies each key's rule, so the values have to be sound for their keys. A refused
      // one would be replaced before the reads begin.
      for (const SaveEntry& e : store) SaveManager::SetData(e.key, e.value);
    }
    // Writes first and takes the snapshots after, since writing logs a line and changes the file.
    SaveManager::WriteToFile();
    const std::string file = Bytes(SaveManager::nameOfSavingFile());
    const std::vector<std::string> keysBefore = SaveManager::Keys();
    // The counter catches what the list of keys cannot: a read that stores a value under a key
    // that is already there.
    const uint64_t changes = SaveManager::Changes();
    const size_t lines = eng::Log::Lines().size();

    // Stored keys and table keys are joined, so a key can appear twice, which does no harm as
    // reads may be repeated. In the pass with nothing stored, the table supplies the absent keys.
    std::vector<std::string> readKeys = keysBefore;
    for (const SaveKeyRule& r : SaveKeyTable()) readKeys.push_back(r.key);
    for (const std::string& key : readKeys) {
      (void)SaveManager::GetData(key);
      // Most of these types are wrong for a given key. A mismatch must neither be logged nor
      // repaired in the store.
      ReadThroughEverySlot(key);
    }
    (void)SavedPlanet();
    (void)SavedCurNode(3);
    (void)SaveManager::Keys();

    EXPECT_EQ(SaveManager::Changes(), changes) << "no read asked to change the store";
    EXPECT_EQ(eng::Log::Lines().size(), lines) << "no read logged";
    EXPECT_EQ(SaveManager::Keys(), keysBefore);
    EXPECT_EQ(Bytes(SaveManager::nameOfSavingFile()), file);
  }
}

}  // namespace
