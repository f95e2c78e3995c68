// The save file: its layout against files a reference serializer wrote
// (tests/data/nrbf, made by gen/MakeSaveFiles.cs), round trips of every kind
// of value, safe replacement on write and clear errors for bad files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/save/save_report.h"
#include "core/save/save_file.h"
#include "core/save/save_keys.h"
#include "engine/nrbf/nrbf.h"
#include "support/harness.h"

using namespace ember;
namespace fs = std::filesystem;

namespace {

// Without EMBER_SOURCE_DIR the path is relative, so the tests must then be started from the source
// root.
std::string DataFile(const std::string& name) {
  const char* root = std::getenv("EMBER_SOURCE_DIR");
  return std::string(root ? root : ".") + "/tests/data/nrbf/" + name;
}

// A file that cannot be opened gives an empty vector and no error, so a missing reference file
// shows up as a mismatch in the caller. The empty braces stand for the end-of-stream iterator.
std::vector<uint8_t> Load(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Writes straight into the file, past SaveFile, so a test can plant bytes that SaveFile itself
// would not produce.
void Store(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Gives eleven numbers that tell the seed: Stats(2) is 200 to 210, and no two seeds share a
// number. Each call makes a new array, so sharing one in a graph takes one pointer used twice.
IntArrayPtr Stats(int seed) {
  auto a = std::make_shared<IntArray>();
  for (int i = 0; i < 11; ++i) a->push_back(seed * 100 + i);
  return a;
}

template <class T>
std::shared_ptr<T> Make(T v) {
  return std::make_shared<T>(std::move(v));
}

// The last checkpoint in the list ends up on top of the stack, and items keeps the order given
// here.
CheckpointStackPtr StackOf(std::vector<Checkpoint> bottomFirst) {
  auto s = std::make_shared<CheckpointStack>();
  for (auto& c : bottomFirst) s->Push(std::move(c));
  return s;
}

// Compares contents, not pointers; sharing is tested on its own.
bool SameValue(const SaveValue& a, const SaveValue& b) {
  // A different kind is a difference even if both hold "nothing": a null IntListPtr does not equal
  // std::monostate.
  if (a.index() != b.index()) return false;
  auto deref = [](const auto& pa, const auto& pb) { return (!pa && !pb) || (pa && pb && *pa == *pb); };
  // NaN is unequal to itself, so two NaNs are matched by hand. Without this the "nan" entry could
  // not pass a round trip.
  if (auto* f = std::get_if<float>(&a)) {
    float g = std::get<float>(b);
    return std::isnan(*f) ? std::isnan(g) : *f == g;
  }
  if (auto* p = std::get_if<IntArrayPtr>(&a)) return deref(*p, std::get<IntArrayPtr>(b));
  if (auto* p = std::get_if<IntListPtr>(&a)) return deref(*p, std::get<IntListPtr>(b));
  if (auto* p = std::get_if<StringListPtr>(&a)) return deref(*p, std::get<StringListPtr>(b));
  // Goes through the checkpoints one by one so that their stats are compared by content too: a
  // stack read from a file has arrays of its own and would never match by pointer.
  if (auto* p = std::get_if<CheckpointStackPtr>(&a)) {
    const auto& q = std::get<CheckpointStackPtr>(b);
    if (!*p || !q) return !*p && !q;
    if ((*p)->items.size() != q->items.size()) return false;
    for (size_t i = 0; i < q->items.size(); ++i) {
      const Checkpoint &x = (*p)->items[i], &y = q->items[i];
      if (x.node != y.node || !deref(x.stats, y.stats)) return false;
    }
    return true;
  }
  return a == b;
}

// Order counts as well as content. The size check guards the indexing below, but an ASSERT in a
// helper leaves only the helper, so the calling test goes on.
void ExpectEntries(const std::vector<SaveEntry>& got, const std::vector<SaveEntry>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].key, want[i].key) << "entry " << i;
    EXPECT_TRUE(SameValue(got[i].value, want[i].value)) << "entry " << want[i].key;
  }
}

// What gen/MakeSaveFiles.cs put into exact_all_kinds.dat.
std::vector<SaveEntry> ExactAllKinds() {
  // Used both for currentInfoSave and for the top checkpoint. The reference file holds one object
  // there, so two equal arrays would encode to different bytes.
  IntArrayPtr current = Stats(2);
  return {
      {"SaveDataRefresh", 1.0f},
      {"TutorialProgress", TutorialStageValue{1}},
      {"GDPR", true},
      {"firstComet", false},
      {"planetNumber", 3},
      {"runID", INT32_MIN},
      {"moonNum", std::monostate{}},
      {"MasterVolume", 0.1f},
      {"initialStatsSave", Stats(1)},
      {"currentInfoSave", current},
      {"defeatedNodes", Make(IntList{3, 5, -8})},
      {"skillsSave", Make(StringList{"Modifiers/Plus1_Modifier", "Sk\u00eell \u2713", ""})},
      {"checkpointSaves", StackOf({{Stats(0), 0}, {current, 4}})},
      {"emptyInts", Make(IntList{})},
      {"emptyStrings", Make(StringList{})},
      {"emptyStack", StackOf({})},
      {"emptyArray", Make(IntArray{})},
      {"FinishedStage", TutorialStageValue{-2}},
  };
}

// What it put into grown_values.dat: collections with spare capacity, null
// padding, one stats array in three places, an enum value outside the enum.
std::vector<SaveEntry> GrownValues() {
  // Two checkpoints and currentInfoSave hold this one pointer. The text of 300 letters and the key
  // of 200 are past 127 bytes, where the format's length prefix grows to a second byte.
  IntArrayPtr shared = Stats(9);
  return {
      {"checkpointSaves", StackOf({{Stats(1), 0}, {shared, 12}, {shared, 13}})},
      {"defeatedNodes", Make(IntList{0, 7, 14, 21, 28})},
      {"skillsSave", Make(StringList{"Modifiers/Plus1_Modifier", std::string(300, 'x'), "Modifiers/Plus1_Modifier"})},
      {"currentInfoSave", shared},
      {"TutorialProgress", TutorialStageValue{7}},
      {"SFXVolume", -INFINITY},
      {std::string(200, 'k'), -1},
      {"clearedSkills", Make(StringList{})},
      {"clearedStack", StackOf({})},
  };
}

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this buffer, so it has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/ember-save-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    path_ = dir_ + "/SaveData.dat";
  }
  void TearDown() override {
    // The failure point is static. Clearing it here keeps a test that stopped halfway from making
    // the writes of later tests fail.
    SaveFile::FailWritesAfterBytesForTest(std::nullopt);
    fs::remove_all(dir_);
  }
  // The order of a directory listing is unspecified, so comparing the result with a fixed list
  // works only for a folder with at most one file.
  std::vector<std::string> FolderContents() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    return names;
  }
  std::string dir_, path_;
};

TEST_F(SaveFileTest, ReadsFilesTheReferenceSerializerWrote) {
  struct Case {
    const char* file;
    std::vector<SaveEntry> want;
  };
  for (const Case& c : {Case{"exact_all_kinds.dat", ExactAllKinds()}, Case{"exact_empty_store.dat", {}},
                        Case{"grown_values.dat", GrownValues()}}) {
    SCOPED_TRACE(c.file);
    SaveFile::Result r = SaveFile::Read(DataFile(c.file));
    ASSERT_TRUE(r.ok) << r.error;
    ExpectEntries(r.entries, c.want);
  }
}

TEST_F(SaveFileTest, WritesTheSameBytesAsTheReferenceSerializer) {
  // Collections without spare capacity and with version 0 are exactly what we
  // write, so equal content must give the reference bytes to the last one.
  EXPECT_EQ(SaveFile::Encode(ExactAllKinds()), Load(DataFile("exact_all_kinds.dat")));
  // grown_values.dat has no such check: its collections carry spare capacity, which Encode does
  // not write, so the same content gives other bytes.
  EXPECT_EQ(SaveFile::Encode({}), Load(DataFile("exact_empty_store.dat")));
}

TEST_F(SaveFileTest, SharedValuesStaySharedThroughTheFile) {
  SaveFile::Result r = SaveFile::Read(DataFile("grown_values.dat"));
  ASSERT_TRUE(r.ok) << r.error;
  // The indexes follow the order in GrownValues: entry 0 is checkpointSaves and entry 3 is
  // currentInfoSave. The comparisons below are between pointers, since equal content would not
  // prove sharing.
  const auto& stack = std::get<CheckpointStackPtr>(r.entries[0].value);
  const auto& current = std::get<IntArrayPtr>(r.entries[3].value);
  EXPECT_EQ(stack->items[1].stats, current);
  EXPECT_EQ(stack->items[2].stats, current);
  EXPECT_NE(stack->items[0].stats, current);

  // And what we write keeps one object for one pointer.
  IntListPtr list = Make(IntList{1, 2});
  // "c" equals the other two in content but is an object of its own. It must come back separate,
  // so the writer has to go by pointer and not by value.
  ASSERT_TRUE(SaveFile::Write(path_, {{"a", list}, {"b", list}, {"c", Make(IntList{1, 2})}}).ok);
  SaveFile::Result back = SaveFile::Read(path_);
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(std::get<IntListPtr>(back.entries[0].value), std::get<IntListPtr>(back.entries[1].value));
  EXPECT_NE(std::get<IntListPtr>(back.entries[0].value), std::get<IntListPtr>(back.entries[2].value));
}

TEST_F(SaveFileTest, EveryKindRoundTrips) {
  IntArrayPtr shared = Stats(4);
  // The text of 20000 letters needs a third byte in its length prefix, as two bytes reach 16383.
  // The array under "array" is also the bottom checkpoint's, which the last check finds again by
  // pointer at indexes 5 and 8.
  std::vector<SaveEntry> entries = {
      {"int", -123456},
      {"bool", true},
      {"float", 0.5f},
      {"nan", std::nanf("")},
      {"stage", TutorialStageValue{-1}},
      {"array", shared},
      {"list", Make(IntList{INT32_MAX, 0, INT32_MIN})},
      {"strings", Make(StringList{"", "\u00e9\u00e8", std::string(20000, 'q')})},
      {"stack", StackOf({{shared, 1}, {nullptr, -5}, {Stats(7), 30}})},
      {"null", std::monostate{}},
      {"", 0},
  };
  ASSERT_TRUE(SaveFile::Write(path_, entries).ok);
  SaveFile::Result r = SaveFile::Read(path_);
  ASSERT_TRUE(r.ok) << r.error;
  ExpectEntries(r.entries, entries);
  EXPECT_EQ(std::get<CheckpointStackPtr>(r.entries[8].value)->items[0].stats, std::get<IntArrayPtr>(r.entries[5].value));
}

TEST_F(SaveFileTest, NullReferencesAreWrittenAsNull) {
  // The kind of a null pointer is not kept: all four come back as std::monostate. That is why the
  // result is not compared through ExpectEntries, which would see different kinds.
  ASSERT_TRUE(SaveFile::Write(path_, {{"a", IntArrayPtr{}}, {"b", IntListPtr{}}, {"c", StringListPtr{}},
                                      {"d", CheckpointStackPtr{}}})
                  .ok);
  SaveFile::Result r = SaveFile::Read(path_);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.entries.size(), 4u);
  for (const SaveEntry& e : r.entries) EXPECT_TRUE(std::holds_alternative<std::monostate>(e.value)) << e.key;
}

TEST_F(SaveFileTest, EmptyAndMissingFiles) {
  // A file of zero bytes reads as an empty store and succeeds, while an absent file fails with the
  // missing flag set, so callers can tell the two apart.
  Store(path_, {});
  SaveFile::Result empty = SaveFile::Read(path_);
  EXPECT_TRUE(empty.ok) << empty.error;
  EXPECT_TRUE(empty.entries.empty());

  SaveFile::Result missing = SaveFile::Read(dir_ + "/nothing.dat");
  EXPECT_FALSE(missing.ok);
  EXPECT_TRUE(missing.missing);
  EXPECT_NE(missing.error.find("nothing.dat"), std::string::npos);
}

TEST_F(SaveFileTest, ASmallerStoreReplacesALargerFileWhole) {
  std::vector<SaveEntry> big;
  for (int i = 0; i < 50; ++i) big.push_back({"key" + std::to_string(i), Make(StringList{std::string(100, 'b')})});
  ASSERT_TRUE(SaveFile::Write(path_, big).ok);
  ASSERT_TRUE(SaveFile::Write(path_, {{"SaveDataRefresh", 1.0f}}).ok);
  // An exact size shows that nothing of the larger file is left behind the new end. Reading alone
  // could not show it, because a tail is ignored.
  EXPECT_EQ(fs::file_size(path_), SaveFile::Encode({{"SaveDataRefresh", 1.0f}}).size());
  SaveFile::Result r = SaveFile::Read(path_);
  ASSERT_TRUE(r.ok) << r.error;
  ExpectEntries(r.entries, {{"SaveDataRefresh", 1.0f}});

  // Files written in place by older builds keep a stale tail after the end: ignored.
  std::vector<uint8_t> stale = SaveFile::Encode({{"planetNumber", 2}});
  std::vector<uint8_t> old = SaveFile::Encode(big);
  // Builds what overwriting in place leaves: the new bytes, then the old file from that same
  // offset on. This needs the old encoding to be the longer one, which its 50 entries ensure.
  stale.insert(stale.end(), old.begin() + static_cast<long>(stale.size()), old.end());
  Store(path_, stale);
  r = SaveFile::Read(path_);
  ASSERT_TRUE(r.ok) << r.error;
  ExpectEntries(r.entries, {{"planetNumber", 2}});
}

TEST_F(SaveFileTest, AFailedWriteLeavesThePreviousFileWhole) {
  std::vector<SaveEntry> before = ExactAllKinds();
  ASSERT_TRUE(SaveFile::Write(path_, before).ok);
  std::vector<uint8_t> beforeBytes = Load(path_);

  std::vector<SaveEntry> after = {{"planetNumber", 9}, {"skillsSave", Make(StringList(40, std::string(64, 's')))}};
  // Half the encoded size puts the failure in the middle of the data, after some bytes were
  // written and before the file is complete. The error has to quote this number.
  size_t half = SaveFile::Encode(after).size() / 2;
  SaveFile::FailWritesAfterBytesForTest(half);
  SaveFile::WriteResult w = SaveFile::Write(path_, after);
  EXPECT_FALSE(w.ok);
  EXPECT_NE(w.error.find("after " + std::to_string(half) + " bytes"), std::string::npos) << w.error;

  EXPECT_EQ(Load(path_), beforeBytes);
  SaveFile::Result r = SaveFile::Read(path_);
  ASSERT_TRUE(r.ok) << r.error;
  ExpectEntries(r.entries, before);
  // The folder must hold the save alone, so a write that fails also has to remove whatever helper
  // file it had begun.
  EXPECT_EQ(FolderContents(), std::vector<std::string>{"SaveData.dat"}) << "no temporary left behind";

  // The failure point stays in force until it is cleared. The same write then succeeds, so the
  // earlier failure left nothing behind that blocks it.
  SaveFile::FailWritesAfterBytesForTest(std::nullopt);
  ASSERT_TRUE(SaveFile::Write(path_, after).ok);
  r = SaveFile::Read(path_);
  ASSERT_TRUE(r.ok) << r.error;
  ExpectEntries(r.entries, after);
}

TEST_F(SaveFileTest, WriteAndDeleteReportProblems) {
  // Write does not create missing folders; it fails and names the path.
  SaveFile::WriteResult w = SaveFile::Write(dir_ + "/no/such/folder/SaveData.dat", {{"a", 1}});
  EXPECT_FALSE(w.ok);
  EXPECT_NE(w.error.find("no/such/folder"), std::string::npos) << w.error;

  // The store has one value for a key, so a repeated key is refused, and no file appears at the
  // path.
  SaveFile::WriteResult dup = SaveFile::Write(path_, {{"a", 1}, {"a", 2}});
  EXPECT_FALSE(dup.ok);
  EXPECT_NE(dup.error.find("\"a\" appears twice"), std::string::npos) << dup.error;
  EXPECT_FALSE(fs::exists(path_));

  EXPECT_TRUE(SaveFile::Delete(path_).ok) << "a missing file is already deleted";
  ASSERT_TRUE(SaveFile::Write(path_, {{"a", 1}}).ok);
  EXPECT_TRUE(SaveFile::Delete(path_).ok);
  EXPECT_FALSE(fs::exists(path_));
}

// ---- files that are well-formed streams but not saves, or not streams at all

using namespace eng::nrbf;

// Rewrites the reference graph and returns the bytes, so each case changes one thing.
std::vector<uint8_t> Mutated(const std::function<void(Graph&)>& change) {
  std::vector<uint8_t> bytes = Load(DataFile("exact_all_kinds.dat"));
  // Read and Write are those of eng::nrbf here. They handle the bare object graph and know nothing
  // of saves, so the change may produce a sound stream that SaveFile has to refuse.
  Graph g = Read(bytes).graph;
  change(g);
  return Write(g);
}

// Returns the first match in the graph's object order. Throwing when there is none keeps a case
// from passing without having changed anything.
ClassObject& ClassNamed(Graph& g, const std::string& name) {
  for (Object& o : g.objects)
    if (auto* c = std::get_if<ClassObject>(&o.body); c && c->layout->name == name) return *c;
  throw std::runtime_error("no " + name);
}

// The key is a reference to a string object, so it is looked up in the graph before it is
// compared. An entry whose key was set to null makes std::get throw, so find the entry before
// damaging keys.
ClassObject& EntryWithKey(Graph& g, const std::string& key) {
  for (Object& o : g.objects) {
    auto* c = std::get_if<ClassObject>(&o.body);
    if (c && c->layout->name == "SaveManagement.SaveData" && g.at(std::get<Ref>(c->values[0])).AsString()->value == key)
      return *c;
  }
  throw std::runtime_error("no key " + key);
}

void Rename(ClassObject& c, const std::string& name) {
  // Objects of one class may point at the same layout, so the name is changed in a copy. Renaming
  // it in place could change the class of the others too.
  auto layout = std::make_shared<ClassLayout>(*c.layout);
  layout->name = name;
  c.layout = layout;
}

TEST_F(SaveFileTest, FilesThatAreNotSavesFailWithTheRecordAndOffset) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string fragment;
  };
  // Each fragment pins the record and place as well as the reason. For a text root that is offset
  // 17, right behind the stream header of one type byte and four 32-bit numbers.
  std::vector<Case> cases = {
      {"root of another class", Mutated([](Graph& g) { Rename(ClassNamed(g, "SaveManagement.Data"), "Other.Data"); }),
       "class record Other.Data (id 1) at offset 87: the root is not a SaveManagement.Data"},
      {"root not a class", Mutated([](Graph& g) { g.root = g.AddString("hello"); }),
       "BinaryObjectString (id 1) at offset 17: the root is not"},
      {"entries not an array", Mutated([](Graph& g) {
         // The right side of an assignment is evaluated first, so AddString has already changed
         // the graph when the reference on the left is taken.
         std::get<ClassObject>(g.at(g.root).body).values[0] = g.AddString("no");
       }),
       "savedObjectsArray is not an array"},
      {"truncated stream", std::vector<uint8_t>(100, 0), "at offset"},
      {"not a stream at all", {'{', '}', '\n'}, "SerializationHeader at offset 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFile::Result r = SaveFile::Decode(c.bytes);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
  }
}

// ClassNamed compares whole names, so this must match the stream's spelling of the type to the
// letter, assembly details included.
const std::string kIntListClass =
    "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// The backing array of the entry's list (or stack) value.
ArrayObject& BackingArray(Graph& g, const std::string& key) {
  // Follows three steps: from the entry to its list, from the list to its array object, and from
  // there to the body. A list and a stack both keep the array as their first member, so one helper
  // serves both.
  const Ref list = std::get<Ref>(EntryWithKey(g, key).values[1]);
  return std::get<ArrayObject>(g.at(std::get<Ref>(std::get<ClassObject>(g.at(list).body).values[0])).body);
}

// A well-formed file with one value no key keeps costs that value only: the
// key gets its default (with the message the game logs), the rest is read.
TEST_F(SaveFileTest, OneBadValueCostsOnlyItself) {
  struct Case {
    const char* name;
    std::function<void(Graph&)> change;
    std::string key;       // the damaged key ("" for an entry left out)
    std::string fragment;  // of the report
    SaveValue after;       // what the key holds once mended; null: removed
  };
  // In an entry, values[0] is the key and values[1] the value. In a list or stack, values[0] is
  // the array and values[1] the size, so setting 4 for defeatedNodes runs past its array of 3.
  const std::vector<Case> cases = {
      {"a Double where a bool is kept", [](Graph& g) { EntryWithKey(g, "GDPR").values[1] = Primitive::Double(1); },
       "GDPR", "a Double value is not a kind the store keeps; using false", false},
      {"an Int64 where an int is kept", [](Graph& g) { EntryWithKey(g, "planetNumber").values[1] = Primitive::Int64(3); },
       "planetNumber", "a Int64 value is not a kind the store keeps; using 0", int32_t{0}},
      {"a text where an int is kept", [](Graph& g) { EntryWithKey(g, "runID").values[1] = g.AddString("7"); },
       "runID", "a string value is not a kind the store keeps; using -1", int32_t{-1}},
      {"an unknown class", [](Graph& g) { Rename(ClassNamed(g, "TutorialStage"), "Stage"); },
       "TutorialProgress", "class Stage is not a kind the store keeps; using stage -1", TutorialStageValue{-1}},
      {"a list size past its array",
       [](Graph& g) { ClassNamed(g, kIntListClass).values[1] = Primitive::Int32(4); },
       "defeatedNodes", "_size 4 outside its array of 3; using an empty list", Make(IntList{})},
      {"a negative stack size", [](Graph& g) {
         // Matches by prefix and changes every stack in the graph, so emptyStack is damaged
         // together with checkpointSaves. The case looks only at the latter.
         for (Object& o : g.objects)
           if (auto* c = std::get_if<ClassObject>(&o.body); c && c->layout->name.starts_with("System.Collections.Generic.Stack"))
             c->values[1] = Primitive::Int32(-1);
       },
       "checkpointSaves", "_size -1 outside", Make(CheckpointStack{})},
      {"a null in a string list", [](Graph& g) { BackingArray(g, "skillsSave").items[1] = std::monostate{}; },
       "skillsSave", "a list item is null; using an empty list", Make(StringList{})},
      {"a string list holding an int array",
       [](Graph& g) { BackingArray(g, "skillsSave").items[0] = std::get<Ref>(EntryWithKey(g, "initialStatsSave").values[1]); },
       "skillsSave", "a string list holds something else", Make(StringList{})},
      {"a null checkpoint", [](Graph& g) { BackingArray(g, "checkpointSaves").items[0] = std::monostate{}; },
       "checkpointSaves", "a checkpoint is null", Make(CheckpointStack{})},
      {"a text over 16 MiB", [](Graph& g) {
         // One byte over the limit: 16 << 20 is 16777216, and the report must show 16777217.
         BackingArray(g, "skillsSave").items[0] = g.AddString(std::string((size_t{16} << 20) + 1, 'x'));
       },
       "skillsSave", "a list item is 16777217 bytes long", Make(StringList{})},
      {"more than 1,048,576 array items", [](Graph& g) {
         ArrayObject& items = BackingArray(g, "defeatedNodes");
         items.items.assign((size_t{1} << 20) + 1, Primitive::Int32(2));
         // A size of 3 lies well within the array, so the refusal can only come from the array's
         // length of 1048577.
         ClassNamed(g, kIntListClass).values[1] = Primitive::Int32(3);
       },
       "defeatedNodes", "_items holds 1048577 items, more than a save keeps", Make(IntList{})},
      {"the start stats as a text", [](Graph& g) { EntryWithKey(g, "currentInfoSave").values[1] = g.AddString("x"); },
       "currentInfoSave", "using the start stats", std::monostate{}},
      {"an unknown key's bad value", [](Graph& g) { EntryWithKey(g, "emptyArray").values[1] = Primitive::Double(2); },
       "emptyArray", "dropped it", std::monostate{}},
      {"a null key", [](Graph& g) { EntryWithKey(g, "GDPR").values[0] = std::monostate{}; },
       "", "has no usable key (", std::monostate{}},
      {"a null entry", [](Graph& g) {
         // The array of entries is found by its element class. Index 2 is the GDPR entry, and the
         // report must name that position, as there is no key left to name.
         for (Object& o : g.objects)
           if (auto* a = std::get_if<ArrayObject>(&o.body); a && a->element.className == "SaveManagement.SaveData")
             a->items[2] = std::monostate{};
       },
       "", "Entry 2 of the save file has no usable key", std::monostate{}},
      {"a key twice", [](Graph& g) {
         // Renames the key of moonNum, a later entry holding null, to planetNumber. The check for
         // planetNumber below still expects 3, so the first of two equal keys must win.
         std::get<StringObject>(g.at(std::get<Ref>(EntryWithKey(g, "moonNum").values[0])).body).value = "planetNumber";
       },
       "", "The key \"planetNumber\" is saved twice", int32_t{3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveFile::Result r = SaveFile::Decode(Mutated(c.change));
    ASSERT_TRUE(r.ok) << r.error;
    // Damage to single values does not make Decode fail: it lists them in unreadable, and the
    // caller has to look there as well as at ok.
    ASSERT_FALSE(r.unreadable.empty());
    // The defaults are put into r.entries by this call, so the map below must be built after it.
    std::vector<SaveValueReport> reports = RepairSaveEntries(r.entries, r.unreadable);
    std::string all;
    for (const SaveValueReport& rep : reports) all += rep.key + ": " + rep.message + "\n";
    EXPECT_NE(all.find(c.key + ": "), std::string::npos) << all;
    EXPECT_NE(all.find(c.fragment), std::string::npos) << all;
    // Everything else is read as it was.
    std::map<std::string, SaveValue> got;
    for (const SaveEntry& e : r.entries) got[e.key] = e.value;
    // One case damages planetNumber itself, and its default of 0 is checked at the end instead. A
    // key that is absent reads as null from the map and fails the comparison.
    if (c.key != "planetNumber") {
      EXPECT_TRUE(SameValue(got["planetNumber"], int32_t{3}));
    }
    EXPECT_TRUE(SameValue(got["SaveDataRefresh"], 1.0f));
    // FinishedStage is the last entry of the file, so finding it shows that reading went on past
    // the damage. It also has the class of TutorialProgress, whose renaming must not reach it.
    EXPECT_TRUE(got.count("FinishedStage"));
    if (c.key.empty()) continue;
    if (std::holds_alternative<std::monostate>(c.after))
      EXPECT_FALSE(got.count(c.key)) << c.key;
    else
      EXPECT_TRUE(SameValue(got[c.key], c.after)) << c.key << "\n" << SaveDumpJson(r.entries);
  }
}

TEST_F(SaveFileTest, EveryTruncationOfARealSaveFails) {
  std::vector<uint8_t> bytes = Load(DataFile("grown_values.dat"));
  // Starts at one byte, since zero bytes are a valid empty store, and stops one short of the whole
  // file.
  for (size_t n = 1; n < bytes.size(); ++n) {
    SaveFile::Result r = SaveFile::Decode(std::span<const uint8_t>(bytes.data(), n));
    EXPECT_FALSE(r.ok) << "cut at " << n;
    EXPECT_NE(r.error.find(" at offset "), std::string::npos) << r.error;
  }
}

// ---- the tools program's view

TEST(SaveDump, PrintsEveryKindInFileOrder) {
  std::vector<SaveEntry> entries = {
      {"i", 7},
      {"b", false},
      {"f", 0.1f},
      {"inf", INFINITY},
      {"t", TutorialStageValue{-2}},
      {"odd", TutorialStageValue{9}},
      {"a", Make(IntArray{1, 2})},
      {"l", Make(IntList{})},
      {"s", Make(StringList{"x"})},
      {"c", StackOf({{Make(IntArray{1}), 0}, {nullptr, 5}})},
      {"n", std::monostate{}},
  };
  // A float is printed in its short form, 0.1, and infinity as a text, since JSON has no number
  // for it. A stage outside the enum is named by its number, and checkpoints are listed from the
  // top of the stack down, so the one pushed last comes first.
  nlohmann::json want = nlohmann::json::parse(R"({"entries": [
    {"key": "i", "kind": "int", "value": 7},
    {"key": "b", "kind": "bool", "value": false},
    {"key": "f", "kind": "float", "value": 0.1},
    {"key": "inf", "kind": "float", "value": "Infinity"},
    {"key": "t", "kind": "TutorialStage", "value": -2, "name": "FINISHED"},
    {"key": "odd", "kind": "TutorialStage", "value": 9, "name": "9"},
    {"key": "a", "kind": "intArray", "value": [1, 2]},
    {"key": "l", "kind": "intList", "value": []},
    {"key": "s", "kind": "stringList", "value": ["x"]},
    {"key": "c", "kind": "checkpointStack", "value": [[null, 5], [[1], 0]]},
    {"key": "n", "kind": "null", "value": null}]})");
  std::string text = SaveDumpJson(entries);
  EXPECT_EQ(nlohmann::json::parse(text), want);
  // Comparing parsed objects ignores the order of their members, so the order is checked in the
  // raw text.
  EXPECT_LT(text.find("\"key\""), text.find("\"kind\"")) << "members in the documented order";
}

}  // namespace
