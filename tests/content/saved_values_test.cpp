// Hand-made saves with a wrong value under one key: the game reports it once,
// keeps the file as it was aside, keeps every other key, and plays a battle.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "battle/characters/mana_orbs_manager.h"
#include "content/content.h"
#include "scenes/game_setup.h"
#include "core/save/save_report.h"
#include "core/save/save_file.h"
#include "core/save/save_keys.h"
#include "core/save_manager.h"
#include "devtools/autoplay/autoplayer.h"
#include "engine/engine.h"
#include "support/game_options.h"
#include "support/harness.h"

namespace {

using namespace ember;

// The position of each number matters. The cases below show attack at index 0, current health at
// 2, its maximum at 3 and maximum mana at 5, and a report is expected for any array that does not
// have 11 entries.
IntArrayPtr Stats(std::vector<int32_t> v) { return std::make_shared<IntArray>(v.begin(), v.end()); }

// A player on the second planet, past the tutorial, with sound values everywhere.
std::vector<SaveEntry> Baseline() {
  // Shared by the bottom checkpoint and "initialStatsSave" within one call. Each call of
  // Baseline() builds new objects, so the test can compare the loaded values with a second
  // baseline that the first game never touched.
  auto start = Stats({1, 1, 8, 8, 3, 12, 0, 0, 10, 0, 0});
  auto checkpoints = std::make_shared<CheckpointStack>();
  checkpoints->Push({start, 0});
  checkpoints->Push({Stats({3, 4, 20, 24, 3, 12, 2, 40, 23, 0, 0}), 3});
  // Each value here has to pass the repair unchanged, because the test compares every key it did
  // not replace with this list. A key of the save table that is missing here would never receive
  // its case's value, since the test only replaces entries that exist.
  return {
      {"SaveDataRefresh", 1.0f},
      {"TutorialProgress", TutorialStageValue{-2}},
      {"GDPR", true},
      {"firstComet", false},
      {"MasterVolume", 0.5f},
      {"MusicVolume", 0.8f},
      {"SFXVolume", 0.7f},
      {"planetNumber", int32_t{1}},
      {"MapSeed", int32_t{12345}},
      {"CurNode", int32_t{3}},
      {"defeatedNodes", std::make_shared<IntList>(IntList{1, 2})},
      {"justWon", false},
      {"moonNum", int32_t{5}},
      {"moonCometExists", true},
      {"runID", int32_t{1700000000}},
      {"initialStatsSave", start},
      {"currentInfoSave", Stats({3, 4, 20, 24, 3, 12, 2, 50, 23, 0, 5})},
      {"checkpointSaves", checkpoints},
      {"skillsSave", std::make_shared<StringList>(StringList{"ClassCards/ShieldSkill", "Modifiers/Plus1_Modifier"})},
  };
}

// One wrong value and what the game says about it. The report is searched for as part of a log
// line, so it has to be exact enough to match one line only.
struct Case {
  std::string key;
  SaveValue value;
  std::string report;  // a fragment of the one report
};

// One value of every kind the store holds.
std::vector<SaveValue> OneOfEachKind() {
  auto stack = std::make_shared<CheckpointStack>();
  stack->Push({Stats({1, 1, 8, 8, 3, 12, 0, 0, 10, 0, 0}), 0});
  // The types are spelled out because they choose the kind: int32_t{1} and TutorialStageValue{0}
  // both carry a number but count as different kinds. A new kind needs a value here, or no
  // wrong-kind case is made from it.
  return {int32_t{1},
          true,
          0.5f,
          TutorialStageValue{0},
          Stats({1, 1, 8, 8, 3, 12, 0, 0, 10, 0, 0}),
          std::make_shared<IntList>(IntList{1}),
          std::make_shared<StringList>(StringList{"x"}),
          stack};
}

// Asks the repair itself instead of comparing types: the value is put under the first table key of
// kind k, and only a conversion error means another kind. Range reports are ignored, so a value of
// the right kind but out of range still counts as the same kind.
bool SameKind(SaveKind k, const SaveValue& v) {
  // A value of the key's own kind passes the check for some key of that kind.
  for (const SaveKeyRule& r : SaveKeyTable())
    if (r.kind == k) {
      std::vector<SaveEntry> e{{r.key, v}};
      auto reports = RepairSaveEntries(e);
      for (auto& rep : reports)
        if (rep.message.find("Error converting") != std::string::npos) return false;
      return true;
    }
  // Not reached from Cases(), which takes its kinds from the same table.
  return false;
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  // Pairs each table key with each value of a foreign kind, so a new key gets its wrong-kind cases
  // without an edit here. The hand-written cases after it cover values of the right kind with
  // wrong contents.
  for (const SaveKeyRule& r : SaveKeyTable())
    for (const SaveValue& v : OneOfEachKind())
      if (!SameKind(r.kind, v))
        cases.push_back({r.key, v,
                         "Error converting saved value to the correct saved data " + std::string(r.key) +
                             " is saved as a type " + SaveValueTypeName(v) + ". "});
  // The lowest int32_t has no positive counterpart, so a range check that negated or subtracted
  // carelessly would overflow on it.
  const int32_t kMin = std::numeric_limits<int32_t>::min();
  auto stack = [](std::vector<Checkpoint> items) {
    auto s = std::make_shared<CheckpointStack>();
    for (auto& c : items) s->Push(c);
    return s;
  };
  // The same numbers as the baseline's "currentInfoSave", so in the checkpoint cases only the
  // count, the node or the replaced stats can cause a report.
  const auto sound = Stats({3, 4, 20, 24, 3, 12, 2, 50, 23, 0, 5});
  std::vector<Checkpoint> hundred(100, Checkpoint{sound, 3});
  // Two lists of equal length with different outcomes: 2000 copies of one name shrink to a single
  // name, while 2000 different names are still too many after that and are cut to the first 1024.
  std::vector<std::string> names(2000, "ClassCards/ShieldSkill");
  std::vector<std::string> distinct;
  for (int i = 0; i < 2000; ++i) distinct.push_back("Skill" + std::to_string(i));
  // Repairs differ by key. Planet 999 goes to the nearest bound, 9, but node 64 goes to 1 and
  // moonNum -5 goes to 0 although its lowest allowed value is -1. Node 40 lies within 0 to 63 and
  // fails a second check, against the map itself. A list with several faults, such as nodes 2, 0,
  // 13 and 9, gives one report that names each dropped node with its reason.
  cases.insert(cases.end(), {
      {"planetNumber", int32_t{999}, "\"planetNumber\" = 999 is outside 0 to 9; using 9"},
      {"planetNumber", int32_t{-1}, "\"planetNumber\" = -1 is outside 0 to 9; using 0"},
      {"planetNumber", kMin, "\"planetNumber\" = -2147483648 is outside 0 to 9; using 0"},
      {"TutorialProgress", TutorialStageValue{99}, "\"TutorialProgress\" = 99 is outside -2 to 4; using stage 4"},
      {"MasterVolume", 3.0f, "\"MasterVolume\" = 3 is outside 0 to 1; using 1"},
      {"MusicVolume", -1.0f, "\"MusicVolume\" = -1 is outside 0 to 1; using 0"},
      {"SFXVolume", std::nanf(""), "\"SFXVolume\" is not a number; using 1"},
      {"CurNode", int32_t{64}, "\"CurNode\" = 64 is outside 0 to 63; using 1"},
      {"CurNode", int32_t{40}, "\"CurNode\" = 40 is no node of the map; using node 1"},
      {"defeatedNodes", std::make_shared<IntList>(IntList{2, 0, 13, 9}),
       "holds nodes the player cannot have beaten: 0 (not on the map), 13 (the boss), 9 (beyond ring 0); dropped them"},
      {"skillsSave", std::make_shared<StringList>(StringList{"ClassCards/ShieldSkill", "ClassCards/NoSuchSkill"}),
       "\"skillsSave\" names skills the game does not have: \"ClassCards/NoSuchSkill\"; dropped them"},
      {"planetNumbar", int32_t{3}, "Saved key \"planetNumbar\" is one character away from \"planetNumber\""},
      {"moonNum", int32_t{-5}, "\"moonNum\" = -5 is outside -1 to 63; using 0"},
      {"runID", int32_t{-7}, "\"runID\" = -7 is outside -1 to 2147483647; using -1"},
      {"currentInfoSave", Stats({3, 4, 20, 24, 3, 1000000, 2, 50, 23, 0, 5}),
       "\"currentInfoSave\" maximum mana = 1000000 is outside 0 to 999; using 999"},
      {"currentInfoSave", Stats({3, 4, 20, 24, 3, 10000000, 2, 50, 23, 0, 5}),
       "\"currentInfoSave\" maximum mana = 10000000 is outside 0 to 999; using 999"},
      {"currentInfoSave", Stats({3, 4, 90, 24, 3, 12, 2, 50, 23, 0, 5}),
       "\"currentInfoSave\" current health = 90 is more than its maximum health 24; using 24"},
      {"currentInfoSave", Stats({3, 4, 20}), "\"currentInfoSave\" has 3 stats, not 11; using the start stats"},
      {"initialStatsSave", Stats({kMin, 1, 8, 8, 3, 12, 0, 0, 10, 0, 0}),
       "\"initialStatsSave\" attack = -2147483648 is outside 0 to 9999; using 0"},
      {"defeatedNodes", std::make_shared<IntList>(IntList{1, 999}), "holds 1 node(s) outside 0 to 63; dropped them"},
      {"defeatedNodes", std::make_shared<IntList>(size_t{1000}, int32_t{3}),
       "\"defeatedNodes\" holds 1000 nodes, more than 64; kept each node once"},
      {"skillsSave", std::make_shared<StringList>(names.begin(), names.end()),
       "\"skillsSave\" holds 2000 names, more than 1024; kept each name once"},
      {"skillsSave", std::make_shared<StringList>(distinct.begin(), distinct.end()),
       "\"skillsSave\" holds 2000 names, more than 1024; kept the first 1024 different names"},
      {"skillsSave", std::make_shared<StringList>(StringList{std::string(5000, 'x')}),
       "\"skillsSave\" holds 1 name(s) longer than 128 characters; dropped them"},
      {"checkpointSaves", stack(hundred), "\"checkpointSaves\" holds 100 checkpoints, more than 64; kept the newest 64"},
      {"checkpointSaves", stack({Checkpoint{sound, 500}}), "checkpoint 0 node = 500 is outside 0 to 63; using node 1"},
      {"checkpointSaves", stack({Checkpoint{sound, 20}}), "checkpoint 0 node = 20 is no node of the map; using node 1"},
      {"checkpointSaves", stack({Checkpoint{Stats({1, 2}), 0}}), "checkpoint 0 has 2 stats, not 11; dropped it"},
  });
  return cases;
}

// Compares by contents: arrays, lists and stacks sit behind shared pointers, whose own equality
// would only compare addresses.
std::string Dump(const SaveEntry& e) { return SaveDumpJson({e}); }

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, so a missing copy fails the comparison with the original.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int LinesWith(const std::string& fragment) {
  int n = 0;
  for (const eng::LogLine& l : eng::Log::Lines()) n += l.text.find(fragment) != std::string::npos;
  return n;
}

TEST(SavedValues, AWrongValueIsReportedOnceSetAsideAndTheBattleIsPlayed) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.key + ": " + c.report);
    eng::test::Harness h(ember::test::GameOptions());
    // The counts below expect exactly one line, so whatever the harness logged while starting must
    // not be included.
    eng::Log::Clear();
    const std::string save = h.dataDir() + "/SaveData.dat";
    // A key of the table gets the case's value; another key (a flipped name) takes the place of the key it came from.
    auto flippedFrom = [&](const std::string& key) {
      if (key.size() != c.key.size() || key == c.key) return false;
      int differ = 0;
      for (size_t i = 0; i < key.size(); ++i) differ += key[i] != c.key[i];
      // Only a key unknown to the table may displace a neighbour. "planetNumbar" replaces
      // "planetNumber", while a case for a real key leaves similar names alone.
      return differ == 1 && !FindSaveKey(c.key);
    };
    std::vector<SaveEntry> entries = Baseline();
    for (SaveEntry& e : entries)
      if (e.key == c.key || flippedFrom(e.key)) e = {c.key, c.value};
    ASSERT_TRUE(SaveFile::Write(save, entries).ok);
    // Read before the game loads the file, as the bytes the copy set aside has to match.
    const std::string original = FileBytes(save);

    // The tool and the game agree about the file.
    EXPECT_NE(SaveCheck(save).find(c.report), std::string::npos) << SaveCheck(save);

    SaveManager::ReadFromFile();
    // The log was cleared before SaveCheck ran, so this count also covers the tool: its check must
    // not add a line of its own.
    EXPECT_EQ(LinesWith(c.report), 1);
    EXPECT_EQ(FileBytes(save + ".bad"), original) << "the file as it was, copied aside";
    EXPECT_FALSE(std::filesystem::exists(save + ".bad.2"));
    for (const SaveEntry& e : Baseline()) {
      if (e.key == c.key || flippedFrom(e.key)) continue;
      EXPECT_EQ(Dump({e.key, SaveManager::GetData(e.key)}), Dump(e)) << "every other key is kept";
    }

    std::vector<BattleSummary> results;
    // The reporter outlives this loop pass but refers to its local results, so it has to be unset
    // before the pass ends. That is why the wait below uses EXPECT: an ASSERT would return with
    // the reporter still set.
    Autoplayer::SetReporter([&](const BattleSummary& s) { results.push_back(s); });
    h.Load("CombatScene");
    eng::Engine::Get().Build([] { eng::GameObject::Create("Bot")->AddComponent<Autoplayer>(); });
    EXPECT_TRUE(h.RunUntil([&] { return !results.empty(); }, 1200)) << "the battle is played to its end";
    Autoplayer::SetReporter(nullptr);
    EXPECT_EQ(LinesWith(c.report), 1) << "reported once, however often the value is read";
    EXPECT_FALSE(std::filesystem::exists(save + ".bad.2"));
    // The manager may be gone once the battle is over, hence the test for null. With maximum mana
    // as high as the 999 the repair allows, the orbs drawn stay within their limit and a text
    // starting with "+" stands for the rest.
    if (auto* orbs = h.engine().FindObjectOfType<ManaOrbsManager>()) {
      EXPECT_LE(orbs->Orbs().size(), size_t(orbs->maxDrawnOrbs));
      if (orbs->MaxMana > orbs->maxDrawnOrbs) {
        EXPECT_EQ(orbs->RestText().substr(0, 1), "+");
      }
    }
  }
}

}  // namespace
