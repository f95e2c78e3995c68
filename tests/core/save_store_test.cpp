// The save store: when it reads and writes "SaveData.dat", the first-run
// refresh, later store components, and files it cannot read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/analytics.h"
#include "core/save/save_file.h"
#include "core/save_manager.h"
#include "core/save_slot.h"
#include "engine/nrbf/nrbf.h"
#include "support/harness.h"
#include "support/recording_event.h"

using namespace ember;
namespace fs = std::filesystem;

namespace {

// A file that does not open gives an empty string here, the same as a zero-length one, so a test
// that has to tell the two apart asks fs::exists or fs::file_size as well. Binary mode keeps
// line-end translation out of the byte-for-byte comparisons.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole file behind the store's back. trunc drops the old content, so a shorter text
// leaves no tail of a longer one.
void Put(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Reads the keys from disk, past the store's memory, in the order the file holds them. The check
// is an EXPECT because a gtest ASSERT returns without a value and cannot stand in a function that
// returns one. After a failed read the keys are whatever entries the result carries.
std::vector<std::string> FileKeys(const std::string& path) {
  SaveFile::Result r = SaveFile::Read(path);
  EXPECT_TRUE(r.ok) << r.error;
  std::vector<std::string> keys;
  for (auto& e : r.entries) keys.push_back(e.key);
  return keys;
}

using Keys = std::vector<std::string>;

using ember::test::RecordingEvent;

// gtest builds a new fixture, and so a new harness, for each test. Within a test, Restart stands
// for closing and reopening the game: the store's memory goes and the file stays. AddStore called
// again without a Restart puts a second component beside the first, which outlives the change of
// scene.
class SaveStoreTest : public ::testing::Test {
 protected:
  std::string File() const { return SaveManager::nameOfSavingFile(); }
  // A scene that starts with the store component, as every scene of the game does.
  SaveManager* AddStore(const std::string& scene = "TitleScene") {
    SaveManager* m = nullptr;
    // The lambda fills m by reference, so the scene has to be built before Build returns for the
    // pointer below to be set.
    h.Build([&] { m = eng::GameObject::Create("SaveManager")->AddComponent<SaveManager>(); }, scene);
    return m;
  }
  size_t LiveStores() { return eng::FindObjectsOfType<SaveManager>(true).size(); }
  eng::test::Harness h;
};

// Follows one file through its first life: created empty, refreshed, written on pause, on resume
// and on shutdown, then read back by a second start.
TEST_F(SaveStoreTest, FirstStartCreatesAnEmptyFileRefreshesAndWritesOnlyOnPause) {
  ASSERT_FALSE(fs::exists(File()));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(SaveManager::GetData("planetNumber")));
  EXPECT_FALSE(SaveManager::hasFileBeenRead()) << "a read only looks up";
  EXPECT_FALSE(fs::exists(File()));
  SaveManager::ReadFromFile();
  EXPECT_TRUE(SaveManager::hasFileBeenRead());
  ASSERT_TRUE(fs::exists(File()));
  EXPECT_EQ(fs::file_size(File()), 0u);
  // Reading the file does not permit writing. That comes with the store component added next.
  EXPECT_FALSE(SaveManager::canWrite());

  AddStore();
  EXPECT_TRUE(h.LogHas("Wiping file."));
  // The empty file has no refresh key, so the component wipes and then stores the key as 1.0f. It
  // is the sole entry, and so far it is in memory only.
  EXPECT_EQ(SaveManager::Keys(), Keys{"SaveDataRefresh"});
  EXPECT_EQ(std::get<float>(SaveManager::GetData("SaveDataRefresh")), 1.0f);
  EXPECT_TRUE(SaveManager::canWrite());

  SaveManager::SetData("planetNumber", 2);
  h.Step(3);
  EXPECT_EQ(fs::file_size(File()), 0u) << "changes live in memory until a write";
  h.PauseApp();
  // Keys come back in the order they were first stored, with the refresh key ahead of the game's
  // own.
  EXPECT_EQ(FileKeys(File()), (Keys{"SaveDataRefresh", "planetNumber"}));

  SaveManager::SetData("MapSeed", 77);
  h.ResumeApp();  // every change of the pause state writes
  EXPECT_EQ(FileKeys(File()), (Keys{"SaveDataRefresh", "planetNumber", "MapSeed"}));
  // One write for the pause and one for the resume. Setting values and stepping frames added none.
  EXPECT_EQ(h.LogCount("Writing to file."), 2);

  SaveManager::SetData("CurNode", 5);
  h.Restart();  // shutdown destroys the store component, which writes
  AddStore();
  EXPECT_EQ(SaveManager::Keys(), (Keys{"SaveDataRefresh", "planetNumber", "MapSeed", "CurNode"}));
  // The first AddStore logged these same words, so this check also relies on Restart beginning
  // with a fresh log.
  EXPECT_FALSE(h.LogHas("Wiping file.")) << "a refreshed file is not wiped again";
}

TEST_F(SaveStoreTest, MissingAndZeroLengthFilesReadAsAnEmptyStore) {
  for (bool zeroLength : {false, true}) {
    SCOPED_TRACE(zeroLength ? "zero-length file" : "no file");
    // Drops what the previous pass read, so hasFileBeenRead below is earned by this pass's own
    // ReadFromFile.
    h.Restart();
    fs::remove(File());
    if (zeroLength) Put(File(), "");
    SaveManager::ReadFromFile();
    EXPECT_TRUE(SaveManager::Keys().empty());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(SaveManager::GetData("x")));
    EXPECT_TRUE(SaveManager::hasFileBeenRead());
    // In the "no file" pass this also shows that the read created the file: fs::file_size throws
    // when there is none.
    EXPECT_EQ(fs::file_size(File()), 0u);
  }
}

// The refresh key has to be present and hold a value. A null under it counts like a missing key,
// and in both cases planetNumber = 3 can be read until a component is created and is gone
// afterwards.
TEST_F(SaveStoreTest, AFileWithoutTheRefreshKeyLosesItsEntriesAtTheNextStoreCreation) {
  struct Case {
    const char* what;
    std::vector<SaveEntry> file;
    std::string why;
  } cases[] = {
      {"no key", {{"planetNumber", 3}, {"GDPR", true}}, "it has no \"SaveDataRefresh\""},
      {"a null under the key", {{"SaveDataRefresh", std::monostate{}}, {"planetNumber", 3}},
       "its \"SaveDataRefresh\" holds null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Restart has to come before the file is laid out. From the second pass on it destroys a live
    // component, which writes, and that write would replace the case's file if it came later.
    h.Restart();
    // Removes the copy of the pass before, so the one compared below can only come from this wipe.
    fs::remove(File() + ".bad");
    ASSERT_TRUE(SaveFile::Write(File(), c.file).ok);
    // Taken before any store code runs, as the wipe deletes the original and the copy has to match
    // it byte for byte.
    const std::string before = Bytes(File());
    SaveManager::ReadFromFile();
    EXPECT_EQ(std::get<int32_t>(SaveManager::GetData("planetNumber")), 3) << "read as it is before any component";
    AddStore();
    EXPECT_EQ(SaveManager::Keys(), Keys{"SaveDataRefresh"});
    // Storing the refresh key after the wipe is the access that creates the file. The key itself
    // waits in memory for the next write, hence a size of 0 although Keys() lists one entry.
    EXPECT_EQ(fs::file_size(File()), 0u) << "wiped, and created empty again by the next access";
    // The wipe is the rule, but what the store held is kept and the wipe said.
    EXPECT_EQ(Bytes(File() + ".bad"), before);
    EXPECT_TRUE(h.LogHas("is wiped: " + c.why)) << c.why;
  }
  // A first start has nothing to keep.
  h.Restart();
  // Both files go after the Restart, whose shutdown write would otherwise bring the save file back
  // and make this something other than a first start.
  fs::remove(File() + ".bad");
  fs::remove(File());
  AddStore();
  EXPECT_FALSE(fs::exists(File() + ".bad"));
}

// One bad value costs only itself. The file still decodes and has its refresh key, so nothing is
// wiped and the other entries stay. The copy goes to ".bad", while ".unreadable" is for a file
// that cannot be decoded at all.
TEST_F(SaveStoreTest, AValueTheFileCannotGiveIsItsDefaultAndTheFileIsCopiedAside) {
  using namespace eng::nrbf;
  // The encoder is given sound values, so the bad one is made by decoding its bytes to an object
  // graph and editing that. The loop finds the entry by shape: a class object with two values, the
  // second a Boolean. Of 1.0f, 4 and true, only the value of "GDPR" is a Boolean.
  Graph g = Read(SaveFile::Encode({{"SaveDataRefresh", 1.0f}, {"planetNumber", 4}, {"GDPR", true}})).graph;
  // "GDPR" as a Double, a kind the store does not keep.
  for (Object& o : g.objects)
    if (auto* c = std::get_if<ClassObject>(&o.body); c && c->values.size() == 2 && std::holds_alternative<Primitive>(c->values[1]) &&
                                                     std::get<Primitive>(c->values[1]).type == PrimitiveType::Boolean)
      c->values[1] = Primitive::Double(1);
  const std::vector<uint8_t> bytes = Write(g);
  Put(File(), std::string(bytes.begin(), bytes.end()));
  AddStore();
  EXPECT_EQ(std::get<int32_t>(SaveManager::GetData("planetNumber")), 4) << "the rest is read";
  // std::get<bool> also checks the kind: the value is a real false, not a null, which would throw
  // here.
  EXPECT_EQ(std::get<bool>(SaveManager::GetData("GDPR")), false);
  EXPECT_EQ(Bytes(File() + ".bad"), std::string(bytes.begin(), bytes.end()));
  EXPECT_FALSE(fs::exists(File() + ".unreadable"));
  EXPECT_TRUE(h.LogHas("Saved value \"GDPR\" cannot be read"));
}

TEST_F(SaveStoreTest, NullValuesReadLikeMissingKeysAndSurviveTheFile) {
  AddStore();
  SaveManager::SetData("GDPR", std::monostate{});
  // The typed null pointer is turned into the plain null: GetData below finds monostate, not a
  // StringListPtr holding nullptr.
  SaveManager::SetData("skillsSave", StringListPtr{});  // a null list is null too
  EXPECT_EQ(SaveManager::Keys(), (Keys{"SaveDataRefresh", "GDPR", "skillsSave"}));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(SaveManager::GetData("GDPR")));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(SaveManager::GetData("skillsSave")));

  h.Restart();
  AddStore();
  // Null entries are written with their keys. Were they skipped, only the refresh key would be
  // left after the restart.
  EXPECT_EQ(SaveManager::Keys(), (Keys{"SaveDataRefresh", "GDPR", "skillsSave"}));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(SaveManager::GetData("GDPR")));
  // GetData hands out the null as it is, while a slot given a default turns it into a usable bool.
  EXPECT_FALSE(SaveDataGeneric<bool>("GDPR", false).Value()) << "a default replaces a null";
}

// Order is by first storing. a, b, c are stored, a is set again and stays first, b is removed and
// stored anew and so goes last: a, c, b.
TEST_F(SaveStoreTest, SettingAnExistingKeyKeepsItsPlaceAndRemovingAnAbsentKeyDoesNothing) {
  AddStore();
  SaveManager::SetData("a", 1);
  SaveManager::SetData("b", 2);
  SaveManager::SetData("c", 3);
  SaveManager::SetData("a", 10);
  SaveManager::RemoveData("zzz");
  SaveManager::RemoveData("b");
  SaveManager::SetData("b", 20);
  EXPECT_EQ(SaveManager::Keys(), (Keys{"SaveDataRefresh", "a", "c", "b"}));
  EXPECT_EQ(std::get<int32_t>(SaveManager::GetData("a")), 10);
  h.PauseApp();
  EXPECT_EQ(FileKeys(File()), (Keys{"SaveDataRefresh", "a", "c", "b"}));
}

// Guards against a write that lays the new bytes over the old ones without cutting the file: the
// tail of the 500-name list would stay behind the short store.
TEST_F(SaveStoreTest, ASmallerStoreWrittenOverALargerFileReadsBackExactly) {
  AddStore();
  auto big = std::make_shared<StringList>();
  for (int i = 0; i < 500; ++i) big->push_back("Modifiers/Plus" + std::to_string(i) + "_Modifier");
  SaveManager::SetData("skillsSave", big);
  SaveManager::SetData("planetNumber", 4);
  h.PauseApp();
  // The size is taken while the list is still in the file. Without it the later comparison could
  // not show that the file shrank.
  const auto largeSize = fs::file_size(File());

  SaveManager::RemoveData("skillsSave");
  h.ResumeApp();
  EXPECT_LT(fs::file_size(File()), largeSize);
  h.Restart();
  AddStore();
  EXPECT_EQ(SaveManager::Keys(), (Keys{"SaveDataRefresh", "planetNumber"}));
  EXPECT_EQ(std::get<int32_t>(SaveManager::GetData("planetNumber")), 4);
}

TEST_F(SaveStoreTest, ASecondStoreComponentRefreshesReenablesWritingRestartsTheSessionAndLeaves) {
  // The event is a local and the harness is a fixture member that outlives it, so the session has
  // to end, through Quit, inside this body.
  RecordingEvent sessionEnd{"SessionEnd (total)"};
  SaveManager* first = AddStore();
  first->sessionEndEvent = &sessionEnd;
  // These five seconds belong to the first session and must not appear in the length reported at
  // the end.
  h.RunFor(5);
  // Sets up three things for the second component to undo or react to: writing is off, the refresh
  // key is gone, and planetNumber = 6 is there to be lost if the refresh check wipes.
  SaveManager::DisableWriting();
  SaveManager::RemoveData("SaveDataRefresh");  // as after a wipe
  SaveManager::SetData("planetNumber", 6);

  AddStore("MapScene");  // a scene that carries its own store component
  EXPECT_TRUE(SaveManager::canWrite());
  EXPECT_EQ(SaveManager::Keys(), Keys{"SaveDataRefresh"}) << "the refresh check ran again and wiped";
  EXPECT_EQ(LiveStores(), 2u);
  // Counted after the second component exists, so the one extra write can only come from its
  // leaving during the next step.
  const int writesBefore = h.LogCount("Writing to file.");
  h.Step();
  EXPECT_EQ(LiveStores(), 1u);
  EXPECT_EQ(h.LogCount("Writing to file."), writesBefore + 1) << "the copy writes as it goes";
  EXPECT_EQ(FileKeys(File()), Keys{"SaveDataRefresh"});

  h.RunFor(2);
  h.Quit();
  ASSERT_EQ(sessionEnd.calls.size(), 1u);
  const Boxed* length = sessionEnd.calls[0].Find("Session length (total)");
  ASSERT_NE(length, nullptr);
  ASSERT_TRUE(std::holds_alternative<float>(*length));
  // The single Step and RunFor(2) follow the second component, which makes 2 seconds and one
  // frame. Counting from the first component would give about 7 seconds.
  EXPECT_NEAR(std::get<float>(*length), 2.0f + h.frame(), 0.05f) << "measured from the second component";
}

// The refresh key stays in the store this time, so the second component finds nothing to wipe and
// the value set while writing was off still reaches the file.
TEST_F(SaveStoreTest, AfterDisableWritingPausingLeavesTheFileUntilAStoreComponentIsCreated) {
  AddStore();
  SaveManager::SetData("planetNumber", 1);
  h.PauseApp();
  const std::string written = Bytes(File());

  SaveManager::SetData("planetNumber", 2);
  SaveManager::DisableWriting();
  // A resume normally writes. With writing off it logs that instead, and the file keeps
  // planetNumber = 1 while memory holds 2.
  h.ResumeApp();
  EXPECT_EQ(h.LogCount("Writing disabled"), 1);
  EXPECT_EQ(Bytes(File()), written);
  EXPECT_EQ(std::get<int32_t>(SaveManager::GetData("planetNumber")), 2) << "memory is untouched";

  AddStore("MapScene");
  h.Step();  // the second component leaves and writes
  SaveFile::Result r = SaveFile::Read(File());
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.entries.size(), 2u);
  // Entry 0 is the refresh key, stored first, which puts planetNumber at index 1.
  EXPECT_EQ(std::get<int32_t>(r.entries[1].value), 2);
}

// After a wipe the store is back to "not read yet". A look-up leaves it so, but SetData has to
// read first, and that read creates the empty file.
TEST_F(SaveStoreTest, AWipeEmptiesTheStoreDeletesTheFileAndKeepsWritingOn) {
  AddStore();
  SaveManager::SetData("GDPR", true);
  h.PauseApp();
  SaveManager::WipeFile();
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_FALSE(SaveManager::hasFileBeenRead());
  EXPECT_TRUE(SaveManager::canWrite());
  EXPECT_TRUE(SaveManager::Keys().empty());
  EXPECT_FALSE(fs::exists(File())) << "a look-up reads nothing";
  SaveManager::SetData("planetNumber", 0);
  EXPECT_TRUE(fs::exists(File())) << "the next write read it again, and created it";
  h.ResumeApp();
  // The refresh key does not come back with the wipe. It is stored when a component is created,
  // and none was created since.
  EXPECT_EQ(FileKeys(File()), Keys{"planetNumber"});
}

TEST_F(SaveStoreTest, AListChangedInPlaceReachesTheFileWithoutSetData) {
  AddStore();
  // With a default, the slot puts that list under the absent key. Value() hands out the stored
  // list itself, not a copy, so each push_back changes what the next write encodes.
  SaveDataGeneric<IntListPtr> defeated("defeatedNodes", std::make_shared<IntList>());
  defeated.Value()->push_back(4);
  defeated.Value()->push_back(9);
  h.PauseApp();
  h.Restart();
  AddStore();
  // This slot has no default, so a list missing from the file shows up as a null pointer. The
  // ASSERT stops the test before the next line dereferences it.
  ASSERT_NE(SaveDataGeneric<IntListPtr>("defeatedNodes").Value(), nullptr);
  EXPECT_EQ(*SaveDataGeneric<IntListPtr>("defeatedNodes").Value(), (IntList{4, 9}));
}

// Progress points, pauses and resumes share one rule: write if the store or the file on disk
// differs from the last write. The count goes 1, 1, 2, 2, 3, 4, 5, 6 as each step does or does not
// make such a difference.
TEST_F(SaveStoreTest, AProgressPointWritesOnlyWhatChangedSinceTheLastWrite) {
  AddStore();
  SaveDataGeneric<IntListPtr> defeated("defeatedNodes", std::make_shared<IntList>());
  auto writes = [] { return eng::Log::Count("Writing to file."); };
  // Cleared after AddStore so that the counts below start from zero.
  eng::Log::Clear();
  SaveManager::WriteProgress();
  EXPECT_EQ(writes(), 1);
  SaveManager::WriteProgress();
  EXPECT_EQ(writes(), 1) << "nothing changed";
  defeated.Value()->push_back(3);  // changed in place, without SetData
  SaveManager::WriteProgress();
  EXPECT_EQ(writes(), 2);
  h.PauseApp();
  EXPECT_EQ(writes(), 2) << "a pause right after a progress point finds the file as it is";
  defeated.Value()->push_back(5);
  h.ResumeApp();
  EXPECT_EQ(writes(), 3) << "a resume writes what changed";
  // The store has not changed since the last write. Only a look at the disk can tell that a write
  // is due.
  fs::remove(File());
  h.PauseApp();
  EXPECT_EQ(writes(), 4) << "a file removed under the game is written again";
  ASSERT_EQ(FileKeys(File()).size(), SaveManager::Keys().size());
  Put(File(), "replaced");
  SaveManager::WriteProgress();
  EXPECT_EQ(writes(), 5) << "and so is one replaced";
  EXPECT_NE(Bytes(File()), "replaced");
  SaveManager::WipeFile();
  SaveManager::SetData("defeatedNodes", std::make_shared<IntList>(IntList{3}));
  SaveManager::WriteProgress();
  EXPECT_EQ(writes(), 6) << "the wiped file is written again";
}

// With no component the error is the caller's to handle. Creating a component handles it: the file
// is set aside under a new name and the store starts empty.
TEST_F(SaveStoreTest, AnUnreadableFileIsKeptAsideAndTheGameGoesOnWithAnEmptyStore) {
  const std::string firstGarbage = "this is not a save file";
  Put(File(), firstGarbage);
  // Without a component the failure reaches the caller, every time; a look-up only finds nothing.
  EXPECT_THROW(SaveManager::ReadFromFile(), SaveFileUnreadable);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(SaveManager::GetData("GDPR")));
  EXPECT_FALSE(SaveManager::hasFileBeenRead());
  // Storing a value needs the file read first, so it fails the same way and the unreadable file is
  // not replaced.
  EXPECT_THROW(SaveManager::SetData("GDPR", true), SaveFileUnreadable);

  AddStore();
  EXPECT_EQ(SaveManager::Keys(), Keys{"SaveDataRefresh"});
  EXPECT_EQ(Bytes(File() + ".unreadable"), firstGarbage);
  int namingLines = 0;
  // Each matching line adds one. The player's copy has to be named in the log exactly once.
  for (auto& l : eng::Log::Lines()) namingLines += l.text.find(File() + ".unreadable") != std::string::npos;
  EXPECT_EQ(namingLines, 1);

  h.Restart();
  const char header[] = "\x00\x01\x00\x00\x00\xff\xff\xff\xff";
  // The length is passed because the text begins with a zero byte and would otherwise end there.
  // sizeof counts the closing zero too, so 10 - 1 gives the nine bytes.
  Put(File(), std::string(header, sizeof header - 1));  // the start of a header and then nothing
  AddStore();
  EXPECT_EQ(Bytes(File() + ".unreadable"), firstGarbage) << "an earlier copy is never overwritten";
  EXPECT_TRUE(fs::exists(File() + ".unreadable.2"));
  EXPECT_EQ(SaveManager::Keys(), Keys{"SaveDataRefresh"});
}

TEST_F(SaveStoreTest, AFailedWriteKeepsThePreviousFileAndSaysSo) {
  AddStore();
  SaveManager::SetData("planetNumber", 1);
  h.PauseApp();
  const std::string good = Bytes(File());
  SaveManager::SetData("planetNumber", 2);
  // Makes the write break off after 8 bytes. The setting is static and would outlast this test, so
  // it is cleared right after the one write, with no ASSERT between that could return early.
  SaveFile::FailWritesAfterBytesForTest(8);
  h.ResumeApp();
  SaveFile::FailWritesAfterBytesForTest(std::nullopt);
  // Eight bytes were let through, yet the old file is whole: a partial write must not reach the
  // save file's own name.
  EXPECT_EQ(Bytes(File()), good);
  EXPECT_TRUE(h.LogHas("could not be written"));
  // Memory still holds planetNumber = 2, so the failed write must not count as done. Otherwise
  // this pause would find nothing to write.
  h.PauseApp();
  EXPECT_NE(Bytes(File()), good) << "the next write goes through";
}

}  // namespace
