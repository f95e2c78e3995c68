/*
 * Turns a list of keys and values into the bytes of a .NET binary serialization file and back, and
 * keeps that file on disk. Reading takes the bytes through the record reader into an object graph,
 * which Decoder matches against the layouts in L(); trouble inside one entry goes to the
 * `unreadable` reports, while trouble with the root or the format fails the whole result. Encoder
 * builds the same graph for writing, and WriteBytes puts the bytes in a temporary file that is
 * synced and then renamed over the target. A collection that several values share in memory is one
 * record in the file, and is shared again after reading.
 */
#include "core/save/save_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/safe_file.h"
#include "engine/nrbf/nrbf.h"

namespace ember {

using namespace eng::nrbf;

// Part of the file format: it goes into the layouts of the game's own classes below.
const char* const kSaveLibraryName = "Emberlode, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {

const std::string kMscorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kSystemLibrary = "System, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// Built from kMscorlib, so it has to stand after it: strings at this level are set up in the order
// they are written.
const std::string kTupleClass =
    "System.Tuple`2[[System.Int32[], " + kMscorlib + "],[System.Int32, " + kMscorlib + "]]";

std::shared_ptr<const ClassLayout> MakeLayout(std::string name, std::string library, std::vector<Member> members) {
  return std::make_shared<const ClassLayout>(ClassLayout{std::move(name), std::move(library), std::move(members)});
}

// The file's collections carry a version counter; ours keep none, so it is
// written as 0 and ignored on reading.
std::vector<Member> CollectionMembers(const char* items, TypeSpec itemsType) {
  // The decoder reads these by position, 0 for the backing array and 1 for the size, and
  // Collection supplies them in the same order.
  return {{items, std::move(itemsType)},
          {"_size", TypeSpec::Prim(PrimitiveType::Int32)},
          {"_version", TypeSpec::Prim(PrimitiveType::Int32)}};
}

// The classes a save may hold, used for both directions. The order of the members in a layout is
// the order of the values in its objects, so moving one means changing the indexes in Decoder and
// the lists in Encoder too.
struct Layouts {
  TypeSpec entryType = TypeSpec::UserClass("SaveManagement.SaveData", kSaveLibraryName);
  std::shared_ptr<const ClassLayout> data = MakeLayout(
      "SaveManagement.Data", kSaveLibraryName,
      {{"savedObjectsArray", TypeSpec::UserClass("SaveManagement.SaveData[]", kSaveLibraryName)}});
  std::shared_ptr<const ClassLayout> entry = MakeLayout(
      "SaveManagement.SaveData", kSaveLibraryName,
      {{"Key", TypeSpec::Of(BinaryType::String)}, {"Value", TypeSpec::Of(BinaryType::Object)}});
  // An enum is stored as a class with the one member value__.
  std::shared_ptr<const ClassLayout> stage =
      MakeLayout("TutorialStage", kSaveLibraryName, {{"value__", TypeSpec::Prim(PrimitiveType::Int32)}});
  std::shared_ptr<const ClassLayout> intList =
      MakeLayout("System.Collections.Generic.List`1[[System.Int32, " + kMscorlib + "]]", "",
                 CollectionMembers("_items", TypeSpec::PrimArray(PrimitiveType::Int32)));
  std::shared_ptr<const ClassLayout> stringList =
      MakeLayout("System.Collections.Generic.List`1[[System.String, " + kMscorlib + "]]", "",
                 CollectionMembers("_items", TypeSpec::Of(BinaryType::StringArray)));
  TypeSpec tupleType = TypeSpec::System(kTupleClass);
  std::shared_ptr<const ClassLayout> stack =
      MakeLayout("System.Collections.Generic.Stack`1[[" + kTupleClass + ", " + kMscorlib + "]]", kSystemLibrary,
                 CollectionMembers("_array", TypeSpec::System(kTupleClass + "[]")));
  std::shared_ptr<const ClassLayout> tuple =
      MakeLayout(kTupleClass, "",
                 {{"m_Item1", TypeSpec::PrimArray(PrimitiveType::Int32)}, {"m_Item2", TypeSpec::Prim(PrimitiveType::Int32)}});
};

const Layouts& L() {
  // Built on the first call and kept, so references and layout pointers taken from it stay good.
  static const Layouts layouts;
  return layouts;
}

// ---------------------------------------------------------------- decoding

class Decoder {
 public:
  // Keeps a reference, so the graph has to outlive the decoder.
  explicit Decoder(const Graph& g) : g_(g) {}

  // Errors about the root or its array leave this method and fail the file. From there on each
  // entry has its own try blocks, so one broken entry costs no other.
  std::vector<SaveEntry> Run() {
    const Object& root = g_.at(g_.root);
    const ClassObject& data = Class(root, *L().data, "the root");
    const Object& arrayObj = Target(root, data.values[0], "savedObjectsArray");
    const ArrayObject* array = arrayObj.AsArray();
    if (!array || !(array->element == L().entryType))
      Fail(arrayObj, "savedObjectsArray is not an array of SaveManagement.SaveData");
    // The reader counts items it did not keep. Going on would pass off a cut list as the full
    // save.
    if (array->droppedItems) Fail(arrayObj, "savedObjectsArray holds " + std::to_string(array->droppedItems) + " entries, too many to read");
    std::vector<SaveEntry> entries;
    entries.reserve(array->items.size());
    std::unordered_set<std::string> keys;
    for (size_t i = 0; i < array->items.size(); ++i) {
      std::string key;
      // Declared outside the try because the report on a duplicate key needs the record after it.
      const Object* entryObj = nullptr;
      const ClassObject* entry = nullptr;
      // Without a key there is nothing to file the value under, so a failure here drops the entry
      // and its report carries an empty key.
      try {
        entryObj = &Target(arrayObj, array->items[i], "an entry");
        entry = &Class(*entryObj, *L().entry, "an entry");
        const Object& keyObj = Target(*entryObj, entry->values[0], "Key");
        const StringObject* k = keyObj.AsString();
        if (!k) Fail(keyObj, "Key is not a string");
        if (k->droppedBytes) Fail(keyObj, "Key is " + std::to_string(k->droppedBytes) + " bytes long");
        key = k->value;
      } catch (const FormatError& e) {
        unreadable.push_back({"", "Entry " + std::to_string(i) + " of the save file has no usable key (" + e.what() +
                                      "); left it out"});
        continue;
      }
      // The first entry wins even when its value turns out to be unreadable, since its key is
      // noted before the value is decoded.
      if (!keys.insert(key).second) {
        unreadable.push_back({"", "The key \"" + key + "\" is saved twice (" + Describe(*entryObj) + " at offset " +
                                      std::to_string(entryObj->offset) + "); kept the first"});
        continue;
      }
      // If decoding throws, the entry is still added with this default-made value: the key stays
      // in the list and the report tells why its value is gone.
      SaveValue value;
      try {
        value = DecodeValue(*entryObj, entry->values[1]);
      } catch (const FormatError& e) {
        unreadable.push_back({key, std::string("Saved value \"") + key + "\" cannot be read: " + e.what()});
      }
      entries.push_back(SaveEntry{key, std::move(value)});
    }
    return entries;
  }

  // Filled by Run in file order; Decode moves it out afterwards.
  std::vector<SaveValueReport> unreadable;

 private:
  const Graph& g_;
  // The four maps go from an object's index in the graph to the value made of it. Two references
  // to one record thus give the same shared pointer, not two equal copies.
  std::unordered_map<size_t, IntArrayPtr> arrays_;
  std::unordered_map<size_t, IntListPtr> intLists_;
  std::unordered_map<size_t, StringListPtr> stringLists_;
  std::unordered_map<size_t, CheckpointStackPtr> stacks_;

  static std::string Describe(const Object& o) {
    std::string what;
    if (const ClassObject* c = o.AsClass())
      what = "class record " + c->layout->name;
    else if (o.AsArray())
      what = "array record";
    else
      what = "BinaryObjectString";
    return what + " (id " + std::to_string(o.id) + ")";
  }

  // noreturn lets a function that yields a value end in Fail without a return.
  [[noreturn]] static void Fail(const Object& o, const std::string& detail) {
    throw FormatError(Describe(o), o.offset, detail);
  }

  // The object a non-null reference slot points at.
  const Object& Target(const Object& owner, const Value& v, const char* what) const {
    // A null or a primitive has no record of its own, so the error names the owner of the slot.
    const Ref* r = std::get_if<Ref>(&v);
    if (!r) Fail(owner, std::string(what) + (std::holds_alternative<std::monostate>(v) ? " is null" : " is a primitive"));
    return g_.at(*r);
  }

  // The whole layout must match, not just the class name. Callers rely on that when they pick
  // values by position.
  static const ClassObject& Class(const Object& o, const ClassLayout& want, const char* what) {
    const ClassObject* c = o.AsClass();
    if (!c || !(*c->layout == want)) Fail(o, std::string(what) + " is not a " + want.name + " of this game's layout");
    return *c;
  }

  // Checks the element type and that no items were dropped, so callers may read each item as an
  // Int32.
  static const ArrayObject& IntArrayOf(const Object& o, const char* what) {
    const ArrayObject* a = o.AsArray();
    if (!a || !(a->element == TypeSpec::Prim(PrimitiveType::Int32))) Fail(o, std::string(what) + " is not an Int32 array");
    Kept(o, *a, what);
    return *a;
  }

  // An array the reader stepped over holds nothing a value can be made of.
  static void Kept(const Object& o, const ArrayObject& a, const char* what) {
    if (a.droppedItems)
      Fail(o, std::string(what) + " holds " + std::to_string(a.droppedItems) + " items, more than a save keeps");
  }

  IntArrayPtr IntArrayAt(size_t index) {
    auto& slot = arrays_[index];
    // A failure below leaves the slot null, so a later reference to the same record tries again
    // and gets its own error.
    if (!slot) {
      const ArrayObject& a = IntArrayOf(g_.objects[index], "the value");
      slot = std::make_shared<IntArray>();
      slot->reserve(a.items.size());
      for (const Value& v : a.items) slot->push_back(std::get<Primitive>(v).AsInt32());
    }
    return slot;
  }

  // A collection's live part: the first _size items of its backing array.
  static size_t LiveCount(const Object& o, const ClassObject& c, size_t capacity) {
    // values[1] is _size. A backing array of 4 with _size 3 has three live items and one spare;
    // with _size 5 or -1 it is refused.
    int32_t size = std::get<Primitive>(c.values[1]).AsInt32();
    if (size < 0 || static_cast<size_t>(size) > capacity)
      Fail(o, "_size " + std::to_string(size) + " outside its array of " + std::to_string(capacity));
    return static_cast<size_t>(size);
  }

  IntListPtr IntListAt(size_t index, const ClassObject& c) {
    auto& slot = intLists_[index];
    if (!slot) {
      const Object& o = g_.objects[index];
      // The items are copied out of the backing array without going through arrays_, so a plain
      // array value on that same record stays a separate object.
      const ArrayObject& items = IntArrayOf(Target(o, c.values[0], "_items"), "_items");
      size_t n = LiveCount(o, c, items.items.size());
      slot = std::make_shared<IntList>();
      slot->reserve(n);
      for (size_t i = 0; i < n; ++i) slot->push_back(std::get<Primitive>(items.items[i]).AsInt32());
    }
    return slot;
  }

  StringListPtr StringListAt(size_t index, const ClassObject& c) {
    auto& slot = stringLists_[index];
    if (!slot) {
      const Object& o = g_.objects[index];
      const Object& itemsObj = Target(o, c.values[0], "_items");
      const ArrayObject* items = itemsObj.AsArray();
      if (!items || items->element.binary != BinaryType::String) Fail(itemsObj, "_items is not a string array");
      Kept(itemsObj, *items, "_items");
      size_t n = LiveCount(o, c, items->items.size());
      // Filled aside and put in the slot at the end: an item can fail halfway, and a half-filled
      // list in the slot would be handed to the next reference as if it were whole.
      auto list = std::make_shared<StringList>();
      list->reserve(n);
      for (size_t i = 0; i < n; ++i) {
        // A null among the live items fails the list. Spare slots past _size are not looked at and
        // may hold null.
        const Object& s = Target(itemsObj, items->items[i], "a list item");
        if (!s.AsString()) Fail(s, "a string list holds something else");
        if (s.AsString()->droppedBytes)
          Fail(s, "a list item is " + std::to_string(s.AsString()->droppedBytes) + " bytes long, more than a save keeps");
        list->push_back(s.AsString()->value);
      }
      slot = std::move(list);
    }
    return slot;
  }

  CheckpointStackPtr StackAt(size_t index, const ClassObject& c) {
    auto& slot = stacks_[index];
    if (!slot) {
      const Object& o = g_.objects[index];
      const Object& arrayObj = Target(o, c.values[0], "_array");
      const ArrayObject* array = arrayObj.AsArray();
      // The element type has to be the pair type; the class of each pair is checked again in the
      // loop.
      if (!array || !(array->element == L().tupleType)) Fail(arrayObj, "_array is not an array of checkpoint pairs");
      Kept(arrayObj, *array, "_array");
      size_t n = LiveCount(o, c, array->items.size());
      // Kept out of the slot until it is complete, for the same reason as the string list.
      auto stack = std::make_shared<CheckpointStack>();
      stack->items.reserve(n);
      // The backing array runs bottom to top, as our stack does.
      for (size_t i = 0; i < n; ++i) {
        const Object& tupleObj = Target(arrayObj, array->items[i], "a checkpoint");
        const ClassObject& tuple = Class(tupleObj, *L().tuple, "a checkpoint");
        Checkpoint cp;
        // A null m_Item1 is allowed and leaves the checkpoint without stats.
        if (const Ref* stats = std::get_if<Ref>(&tuple.values[0])) {
          // Checked here first so that an error names m_Item1, where IntArrayAt would say "the
          // value". IntArrayAt then gives checkpoints on one record the same array.
          IntArrayOf(g_.at(*stats), "m_Item1");
          cp.stats = IntArrayAt(stats->index);
        }
        cp.node = std::get<Primitive>(tuple.values[1]).AsInt32();
        stack->items.push_back(std::move(cp));
      }
      slot = std::move(stack);
    }
    return slot;
  }

  // Null is a valid value and no error. Primitives are taken by type, objects by comparing their
  // layout with each known one; what matches none throws, and Run reports it under the entry's
  // key.
  SaveValue DecodeValue(const Object& entry, const Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return std::monostate{};
    if (const Primitive* p = std::get_if<Primitive>(&v)) {
      switch (p->type) {
        case PrimitiveType::Int32: return p->AsInt32();
        case PrimitiveType::Boolean: return p->AsBoolean();
        case PrimitiveType::Single: return p->AsSingle();
        default: Fail(entry, std::string("a ") + PrimitiveTypeName(p->type) + " value is not a kind the store keeps");
      }
    }
    size_t index = std::get<Ref>(v).index;
    const Object& o = g_.objects[index];
    if (const ClassObject* c = o.AsClass()) {
      const ClassLayout& layout = *c->layout;
      // A plain number once decoded, so it needs no map for sharing.
      if (layout == *L().stage) return TutorialStageValue{std::get<Primitive>(c->values[0]).AsInt32()};
      if (layout == *L().intList) return IntListAt(index, *c);
      if (layout == *L().stringList) return StringListAt(index, *c);
      if (layout == *L().stack) return StackAt(index, *c);
      Fail(o, "class " + layout.name + " is not a kind the store keeps");
    }
    // An array of another element type is refused inside IntArrayAt.
    if (o.AsArray()) return IntArrayAt(index);
    Fail(o, "a string value is not a kind the store keeps");
  }
};

// ---------------------------------------------------------------- encoding

class Encoder {
 public:
  Graph Run(const std::vector<SaveEntry>& entries) {
    // The root goes in first with one empty slot, which is filled when the array it refers to
    // exists.
    g_.root = g_.AddClass(L().data, std::vector<Value>(1));
    std::vector<Value> items;
    items.reserve(entries.size());
    std::unordered_set<std::string> keys;
    for (const SaveEntry& e : entries) {
      // Decoder would keep just the first of two equal keys, so writing both would lose a value
      // without a word.
      if (!keys.insert(e.key).second) throw std::invalid_argument("key \"" + e.key + "\" appears twice");
      std::vector<Value> members;
      members.reserve(2);
      // Key before Value, the order of the entry layout.
      members.emplace_back(g_.AddString(e.key));
      members.push_back(Encode(e.value));
      items.emplace_back(g_.AddClass(L().entry, std::move(members)));
    }
    Ref array = g_.AddArray(L().entryType, std::move(items));
    std::get<ClassObject>(g_.at(g_.root).body).values[0] = array;
    // Gives the graph away, so an Encoder is good for one run.
    return std::move(g_);
  }

 private:
  Graph g_;
  // Goes by address, which works because the entries, and so their collections, stay alive
  // throughout Run.
  std::unordered_map<const void*, Ref> shared_;

  // Writes a collection the first time its address is met and returns the same reference after
  // that: two entries holding one array give one record and two references. A null pointer becomes
  // a null value.
  template <class Ptr, class Build>
  Value Shared(const Ptr& p, Build build) {
    if (!p) return std::monostate{};
    auto it = shared_.find(p.get());
    if (it != shared_.end()) return it->second;
    Ref r = build(*p);
    // A fresh insert, not one through `it`: build may have added to the map itself, as a stack
    // does for the stats of its checkpoints.
    shared_.emplace(p.get(), r);
    return r;
  }

  static std::vector<Value> Ints(const std::vector<int32_t>& v) {
    std::vector<Value> out;
    out.reserve(v.size());
    for (int32_t x : v) out.emplace_back(Primitive::Int32(x));
    return out;
  }

  Ref Collection(const std::shared_ptr<const ClassLayout>& layout, Ref items, size_t size) {
    // _size is a signed 32-bit number in the file; a larger count would come out wrong in the
    // cast.
    if (size > static_cast<size_t>(INT32_MAX)) throw std::invalid_argument("collection too large for the file");
    return g_.AddClass(layout, {items, Primitive::Int32(static_cast<int32_t>(size)), Primitive::Int32(0)});
  }

  // Serves both plain array values and checkpoint stats, so an array used in both places is still
  // one record.
  Value IntArrayValue(const IntArrayPtr& p) {
    return Shared(p, [&](const IntArray& a) { return g_.AddArray(TypeSpec::Prim(PrimitiveType::Int32), Ints(a)); });
  }

  // Picks the overload by the kind held. Simple kinds are written in place or as a record of their
  // own; the four pointer kinds go through Shared.
  Value Encode(const SaveValue& v) {
    struct Visitor {
      Encoder& e;
      Value operator()(std::monostate) const { return std::monostate{}; }
      Value operator()(int32_t x) const { return Primitive::Int32(x); }
      Value operator()(bool x) const { return Primitive::Boolean(x); }
      Value operator()(float x) const { return Primitive::Single(x); }
      Value operator()(const TutorialStageValue& s) const {
        return e.g_.AddClass(L().stage, {Primitive::Int32(s.value)});
      }
      Value operator()(const IntArrayPtr& p) const { return e.IntArrayValue(p); }
      Value operator()(const IntListPtr& p) const {
        return e.Shared(p, [&](const IntList& l) {
          return e.Collection(L().intList, e.g_.AddArray(TypeSpec::Prim(PrimitiveType::Int32), Ints(l)), l.size());
        });
      }
      Value operator()(const StringListPtr& p) const {
        return e.Shared(p, [&](const StringList& l) {
          std::vector<Value> items;
          items.reserve(l.size());
          for (const std::string& s : l) items.emplace_back(e.g_.AddString(s));
          return e.Collection(L().stringList, e.g_.AddArray(TypeSpec::Of(BinaryType::String), std::move(items)),
                              l.size());
        });
      }
      Value operator()(const CheckpointStackPtr& p) const {
        return e.Shared(p, [&](const CheckpointStack& s) {
          std::vector<Value> items;
          items.reserve(s.items.size());
          for (const Checkpoint& c : s.items)
            items.emplace_back(e.g_.AddClass(L().tuple, {e.IntArrayValue(c.stats), Primitive::Int32(c.node)}));
          // The items go in bottom to top, the order StackAt reads them in, and the array has no
          // spare slots, so its length equals _size.
          return e.Collection(L().stack, e.g_.AddArray(L().tupleType, std::move(items)), s.items.size());
        });
      }
    };
    return std::visit(Visitor{*this}, v);
  }
};

// ---------------------------------------------------------------- files

std::optional<size_t> g_failAfterBytes;

std::string ErrnoText(int err) { return std::strerror(err); }

// "saves/a.dat" gives "saves", "a.dat" gives "." and "/a.dat" gives "/". The last needs its own
// case, as the text before that slash is empty.
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Writes everything or reports why not; honours the failure seam.
bool WriteAll(int fd, std::span<const uint8_t> bytes, std::string* error) {
  size_t done = 0;
  // write() may take fewer bytes than it was given, so the rest is offered again until all are
  // out.
  while (done < bytes.size()) {
    size_t chunk = bytes.size() - done;
    // With a limit of 10 and 25 bytes to write, the first chunk is cut to 10 and the next round
    // fails as if the disk were full. A limit at or above the length has no effect.
    if (g_failAfterBytes) {
      if (done >= *g_failAfterBytes) {
        *error = ErrnoText(ENOSPC) + " (injected after " + std::to_string(*g_failAfterBytes) + " bytes)";
        return false;
      }
      chunk = std::min(chunk, *g_failAfterBytes - done);
    }
    ssize_t n = ::write(fd, bytes.data() + done, chunk);
    if (n < 0) {
      // A signal came before anything was written; the same chunk is tried again.
      if (errno == EINTR) continue;
      *error = ErrnoText(errno);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

SaveFile::Result SaveFile::Decode(std::span<const uint8_t> bytes) {
  Result r;
  // An empty file is a good save without entries, not a format error.
  if (bytes.empty()) {
    r.ok = true;
    return r;
  }
  // Catches what the reader throws and what Run lets out for the root. In both cases the entries
  // stay empty and ok stays false.
  try {
    ReadResult read = eng::nrbf::Read(bytes);
    Decoder decoder(read.graph);
    r.entries = decoder.Run();
    r.unreadable = std::move(decoder.unreadable);
    r.ok = true;
  } catch (const FormatError& e) {
    r.error = e.what();
  }
  return r;
}

SaveFile::Result SaveFile::Read(const std::string& path) {
  Result r;
  // Non-blocking, so a FIFO in the file's place cannot stall the open.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // A file that is not there is told apart from one that is there but cannot be opened, so the
    // caller can treat the two differently.
    r.missing = errno == ENOENT;
    r.cannotOpen = !r.missing;
    r.error = "cannot open " + path + ": " + ErrnoText(errno);
    return r;
  }
  std::vector<uint8_t> bytes;
  struct stat st {};
  // Asks the open descriptor, not the path, so the file tested is the file read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    r.cannotOpen = true;
    r.error = "cannot read " + path + ": " + (S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file");
    return r;
  }
  uint8_t buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.error = "cannot read " + path + ": " + ErrnoText(errno);
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    // Tested before the bytes are added, so the buffer does not pass the limit. It counts what was
    // really read, which also covers a file that grows meanwhile.
    if (bytes.size() + static_cast<size_t>(n) > kMaxFileBytes) {
      ::close(fd);
      r.error = path + " is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB, too large for a save file";
      return r;
    }
    bytes.insert(bytes.end(), buf, buf + n);
  }
  ::close(fd);
  return Decode(bytes);
}

// Throws when a key appears twice or a collection is too large; Write turns that into an error
// text.
std::vector<uint8_t> SaveFile::Encode(const std::vector<SaveEntry>& entries) {
  return eng::nrbf::Write(Encoder().Run(entries));
}

// Encodes in full before touching the disk, so entries that cannot be encoded leave the old file
// as it was.
SaveFile::WriteResult SaveFile::Write(const std::string& path, const std::vector<SaveEntry>& entries) {
  WriteResult r;
  std::vector<uint8_t> bytes;
  try {
    bytes = Encode(entries);
  } catch (const std::exception& e) {
    r.error = "cannot write " + path + ": " + e.what();
    return r;
  }
  return WriteBytes(path, bytes);
}

// The order matters: write, sync, close, rename, then sync the folder. Up to the rename the file
// at `path` is untouched, so a failure before it leaves the old save in place.
SaveFile::WriteResult SaveFile::WriteBytes(const std::string& path, std::span<const uint8_t> bytes) {
  WriteResult r;
  // The temporary sits in the target's folder so the rename stays on one file system.
  // Made new (never through a link planted at its name); a link at `path` is replaced by the rename.
  std::string temp, tempWhy;
  int fd = eng::SafeFile::CreateTemporary(path, &temp, &tempWhy);
  if (fd < 0) {
    r.error = "cannot write " + path + ": cannot create a temporary file: " + tempWhy;
    return r;
  }
  // A regular file at `path` hands its permission bits on, so a save set to 0600 stays 0600 after
  // the rename. With no such file, or a link there, the new one gets 0644.
  struct stat st {};
  ::fchmod(fd, ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644);
  std::string why;
  bool ok = WriteAll(fd, bytes, &why);
  // Has to come before the rename: otherwise a power cut could leave the new name on contents that
  // had not reached the disk.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    why = ErrnoText(errno);
  }
  // close() can report a late write error, so it counts as well. It runs in either case, and `&&
  // ok` keeps an earlier reason from being overwritten.
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = ErrnoText(errno);
  }
  // rename() swaps the file in one step: a reader sees the old save or the new one, not a mixture.
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    why = ErrnoText(errno);
  }
  // The temporary is removed on any failure; the old save keeps its name.
  if (!ok) {
    ::unlink(temp.c_str());
    r.error = "cannot write " + path + ": " + why;
    return r;
  }
  // Make the rename itself durable; a failure here leaves a good file either way.
  int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  r.ok = true;
  return r;
}

SaveFile::WriteResult SaveFile::Delete(const std::string& path) {
  WriteResult r;
  // A file that is already gone counts as deleted.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    r.error = "cannot delete " + path + ": " + ErrnoText(errno);
    return r;
  }
  r.ok = true;
  return r;
}

// Clears what a write cut short by a crash left behind. It must not run while a write to the same
// path is going on, whose temporary would match too.
int SaveFile::RemoveLeftoverTemporaries(const std::string& path) {
  const std::string folder = FolderOf(path);
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
  // name.
  const std::string prefix = path.substr(path.find_last_of('/') + 1) + ".tmp";
  int removed = 0;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return 0;
  while (const dirent* e = ::readdir(d)) {
    // For a save "a.dat" the name "a.dat.tmpQ1w2E3" matches; "a.dat.tmp" and "a.dat.tmp.old" have
    // the wrong length.
    const std::string name = e->d_name;
    // Exactly what mkostemp makes of "<name>.tmpXXXXXX".
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string full = folder + "/" + name;
    struct stat st {};
    // lstat does not follow links, so links and folders with a matching name are left alone.
    if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(full.c_str()) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

// Stays in force for later writes until it is called with nullopt.
void SaveFile::FailWritesAfterBytesForTest(std::optional<size_t> bytes) { g_failAfterBytes = bytes; }

}  // namespace ember
