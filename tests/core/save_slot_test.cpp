// Typed save slots: every value kind through the store and the file, defaults,
// the stage/integer interchange and the conversion error.
#include <gtest/gtest.h>

#include <functional>

#include "core/save_manager.h"
#include "core/save_slot.h"
#include "engine/log.h"
#include "support/harness.h"

using namespace ember;

namespace {

class SaveSlotTest : public ::testing::Test {
 protected:
  // Kept apart from SetUp because a restart leaves the test without a SaveManager: tests that go
  // on with a running app call this again after h.Restart().
  void StartApp() {
    h.Build([] { eng::GameObject::Create("SaveManager")->AddComponent<SaveManager>(); });
  }
  void SetUp() override { StartApp(); }
  eng::test::Harness h;
};

TEST_F(SaveSlotTest, EveryValueKindSurvivesARestart) {
  SaveDataGeneric<bool>("GDPR").SetValue(true);
  SaveDataGeneric<int32_t>("planetNumber").SetValue(7);
  SaveDataGeneric<float>("MasterVolume").SetValue(0.35f);
  SaveDataGeneric<TutorialStage>("TutorialProgress").SetValue(TutorialStage::FINISHED);
  // Goes into currentInfoSave and into the first checkpoint. The test keeps its own pointer, so
  // after the restart the values are compared by content.
  auto stats = std::make_shared<IntArray>(IntArray{5, 3, 20, 24, 2, 3, 1, 0, 10, 0, 0});
  SaveDataGeneric<IntArrayPtr>("currentInfoSave").SetValue(stats);
  SaveDataGeneric<IntListPtr>("defeatedNodes").SetValue(std::make_shared<IntList>(IntList{1, 4}));
  SaveDataGeneric<StringListPtr>("skillsSave")
      .SetValue(std::make_shared<StringList>(StringList{"Modifiers/Plus1_Modifier", "", "Ünïcode"}));
  auto checkpoints = std::make_shared<CheckpointStack>();
  checkpoints->Push({stats, 0});  // the same array twice in one graph
  checkpoints->Push({std::make_shared<IntArray>(IntArray{6, 3, 1, 28, 0, 3, 2, 15, 12, 0, 5}), 13});
  SaveDataGeneric<CheckpointStackPtr>("checkpointSaves").SetValue(checkpoints);

  // From here on the values must come from the file, as the restart ends the first run and
  // StartApp sets up a new SaveManager.
  h.Restart();
  StartApp();
  EXPECT_TRUE(SaveDataGeneric<bool>("GDPR").Value());
  EXPECT_EQ(SaveDataGeneric<int32_t>("planetNumber").Value(), 7);
  EXPECT_EQ(SaveDataGeneric<float>("MasterVolume").Value(), 0.35f);
  EXPECT_EQ(SaveDataGeneric<TutorialStage>("TutorialProgress").Value(), TutorialStage::FINISHED);
  EXPECT_EQ(*SaveDataGeneric<IntArrayPtr>("currentInfoSave").Value(), *stats);
  EXPECT_EQ(*SaveDataGeneric<IntListPtr>("defeatedNodes").Value(), (IntList{1, 4}));
  EXPECT_EQ(*SaveDataGeneric<StringListPtr>("skillsSave").Value(),
            (StringList{"Modifiers/Plus1_Modifier", "", "Ünïcode"}));
  auto back = SaveDataGeneric<CheckpointStackPtr>("checkpointSaves").Value();
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->Count(), 2u);
  // Node 13 was pushed last, so it must be on top again. A reader that turned the stack round
  // would show node 0 here.
  EXPECT_EQ(back->Peek().node, 13);
  EXPECT_EQ(back->Peek().stats->at(7), 15);
  back->Pop();
  EXPECT_EQ(*back->Peek().stats, *stats);
  EXPECT_EQ(back->Peek().node, 0);
}

TEST_F(SaveSlotTest, ADefaultIsStoredOnlyWhenTheKeyHasNoValue) {
  // Constructing the slot is what stores the 0; neither SetValue nor Value is called on it.
  SaveDataGeneric<int32_t> created("MapSeed", 0);
  EXPECT_EQ(SaveDataGeneric<int32_t>("MapSeed").Value(), 0) << "a slot without default can read it now";

  SaveDataGeneric<int32_t>("MapSeed").SetValue(99);
  // The key holds 99 by now, so the default of 0 must not replace it.
  EXPECT_EQ(SaveDataGeneric<int32_t>("MapSeed", 0).Value(), 99);

  // A stored null counts as having no value, so the default is used for it just as for an absent
  // key.
  SaveManager::SetData("justWon", std::monostate{});
  EXPECT_FALSE(SaveDataGeneric<bool>("justWon", false).Value());

  // Two slots of one key see each other's writes at once.
  SaveDataGeneric<bool> a("justWon"), b("justWon");
  a.SetValue(true);
  EXPECT_TRUE(b.Value());
}

TEST_F(SaveSlotTest, ADefaultMadeBeforeTheStoreIsReadNeverHidesTheSavedValue) {
  SaveDataGeneric<int32_t>("planetNumber").SetValue(4);
  h.Restart();  // the file holds 4; nothing has read it yet
  ASSERT_FALSE(SaveManager::hasFileBeenRead());
  // Constructing this slot offers a default while the store is still unread. The file has to be
  // read before the default is considered, or 0 would take the place of the saved 4.
  EXPECT_EQ(SaveDataGeneric<int32_t>("planetNumber", 0).Value(), 4);
  StartApp();
  EXPECT_EQ(SaveDataGeneric<int32_t>("planetNumber").Value(), 4);
}

TEST_F(SaveSlotTest, AReferenceDefaultIsTheStoredObjectItself) {
  auto list = std::make_shared<IntList>();
  SaveDataGeneric<IntListPtr> slot("defeatedNodes", list);
  EXPECT_EQ(slot.Value(), list);
  // The list is changed without SetValue, yet the store shows the 3, because it holds the same
  // object and not a copy. Callers that change a default later therefore change the saved data.
  list->push_back(3);
  EXPECT_EQ(*std::get<IntListPtr>(SaveManager::GetData("defeatedNodes")), IntList{3});
  EXPECT_EQ(SaveDataGeneric<StringListPtr>("nothingHere").Value(), nullptr) << "a missing reference reads as null";
}

TEST_F(SaveSlotTest, AStageAndAnIntegerReadAsEachOther) {
  // Reading works in both directions: a number written as int reads as a stage, and FINISHED reads
  // as -2. After the second write the store holds the stage kind, not a bare integer.
  SaveDataGeneric<int32_t>("TutorialProgress").SetValue(int32_t(TutorialStage::MAP1));
  EXPECT_EQ(SaveDataGeneric<TutorialStage>("TutorialProgress").Value(), TutorialStage::MAP1);
  SaveDataGeneric<TutorialStage>("TutorialProgress").SetValue(TutorialStage::FINISHED);
  EXPECT_EQ(SaveDataGeneric<int32_t>("TutorialProgress").Value(), -2);
  EXPECT_TRUE(std::holds_alternative<TutorialStageValue>(SaveManager::GetData("TutorialProgress")));
}

TEST_F(SaveSlotTest, AValueOfTheWrongTypeFailsEveryReadWithTheConversionMessage) {
  // "k" is no key of the save key table, so the store takes it as it is given.
  SaveManager::SetData("k", 1.5f);
  const std::string expected =
      "Error converting saved value to the correct saved data k is saved as a type System.Single. This "
      "can be caused by data be saved under the same name or a variable changing what variable is saved there.\n"
      "   at SaveDataGeneric`1[System.Int32].get_Value()";
  // Reads twice so that the first failure is shown to leave the stored value alone: the second
  // attempt must give the same message.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      (void)SaveDataGeneric<int32_t>("k").ValueOrThrow();
      ADD_FAILURE() << "a float must not read as an integer";
    } catch (const SaveConversionError& e) {
      EXPECT_EQ(e.what(), expected);
    }
  }
  // The game's own reads never fail and only look up: no message, the store as it was.
  const size_t lines = eng::Log::Lines().size();
  // Value() answers a mismatch with the empty value of the slot's type, 0 or null, where
  // ValueOrThrow() raises the error.
  EXPECT_EQ(SaveDataGeneric<int32_t>("k").Value(), 0);
  EXPECT_EQ(SaveDataGeneric<IntListPtr>("k").Value(), nullptr) << "a reference kind reads as absent";
  EXPECT_EQ(eng::Log::Lines().size(), lines);
  EXPECT_EQ(std::get<float>(SaveManager::GetData("k")), 1.5f);
}

TEST_F(SaveSlotTest, AValueOfAnotherKindUnderAKeyOfTheTableIsReplacedAsItIsStored) {
  // The table says planetNumber is an int. The float is therefore rejected while it is stored, not
  // when it is read: one message is logged and 0 goes into the store.
  SaveDataGeneric<float>("planetNumber").SetValue(1.5f);
  EXPECT_EQ(eng::Log::Count("Error converting saved value to the correct saved data planetNumber is saved as a type "
                            "System.Single. This can be caused by data be saved under the same name or a variable "
                            "changing what variable is saved there. Expected System.Int32; using 0."),
            1);
  EXPECT_EQ(std::get<int32_t>(SaveManager::GetData("planetNumber")), 0);
  const size_t lines = eng::Log::Lines().size();
  EXPECT_EQ(SaveDataGeneric<int32_t>("planetNumber").Value(), 0);
  EXPECT_EQ(SaveDataGeneric<float>("planetNumber").Value(), 0.0f) << "a slot of another type reads its empty value";
  // The mismatch was reported once, at the write. Later reads add no line, even through a slot of
  // the wrong type.
  EXPECT_EQ(eng::Log::Lines().size(), lines);
}

TEST_F(SaveSlotTest, TheMessageNamesTheStoredType) {
  // The slot type is a template argument and cannot be kept in a table, so each case wraps its own
  // read in a function.
  struct Case {
    SaveValue stored;
    std::function<void()> read;
    const char* storedName;
  };
  const Case cases[] = {
      {int32_t{1}, [] { (void)SaveDataGeneric<bool>("k").ValueOrThrow(); }, "System.Int32"},
      {true, [] { (void)SaveDataGeneric<float>("k").ValueOrThrow(); }, "System.Boolean"},
      {TutorialStageValue{0}, [] { (void)SaveDataGeneric<float>("k").ValueOrThrow(); }, "TutorialStage"},
      {std::make_shared<IntList>(), [] { (void)SaveDataGeneric<IntArrayPtr>("k").ValueOrThrow(); },
       "System.Collections.Generic.List`1[System.Int32]"},
      {std::make_shared<IntArray>(), [] { (void)SaveDataGeneric<IntListPtr>("k").ValueOrThrow(); }, "System.Int32[]"},
      {std::make_shared<IntList>(), [] { (void)SaveDataGeneric<StringListPtr>("k").ValueOrThrow(); },
       "System.Collections.Generic.List`1[System.Int32]"},
      {std::make_shared<StringList>(), [] { (void)SaveDataGeneric<CheckpointStackPtr>("k").ValueOrThrow(); },
       "System.Collections.Generic.List`1[System.String]"},
      {int32_t{3}, [] { (void)SaveDataGeneric<IntListPtr>("k").ValueOrThrow(); }, "System.Int32"},
      // Reading a value kind that was never stored: there is nothing to convert.
      {std::monostate{}, [] { (void)SaveDataGeneric<int32_t>("k").ValueOrThrow(); }, "null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedName);
    // Each case overwrites the value of the previous one under the same key, so the read that
    // follows meets only its own stored kind.
    SaveManager::SetData("k", c.stored);
    try {
      c.read();
      ADD_FAILURE() << "read succeeded";
    } catch (const SaveConversionError& e) {
      // The full stop and space after the name mark its end. Without them "System.Int32" would
      // also be found in a message that says "System.Int32[]".
      EXPECT_NE(std::string(e.what()).find(std::string(" is saved as a type ") + c.storedName + ". "),
                std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
