// Reading is one pass over the records with a small explicit context: the
// record being read and where it began, for the error message. References
// may point forward, so they are collected and resolved at MessageEnd.
#include <cstring>
#include <limits>
#include <string>
#include <unordered_map>

#include "engine/nrbf/nrbf.h"

namespace eng::nrbf {

namespace {

// Stands for "no object yet": the index in a Ref awaiting ResolveReferences, and the owner passed
// for elements that are not kept.
constexpr size_t kUnresolved = std::numeric_limits<size_t>::max();

// Bytes one value takes in the stream, or 0 when its size shows only on decoding.
// ReadPrimitiveItems relies on the 0 to choose between skipping a block and reading value by
// value.
size_t FixedSize(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    case PrimitiveType::Char:      // 1 to 3 bytes of UTF-8
    case PrimitiveType::Decimal: return 0;  // a length-prefixed string
  }
  return 0;
}

// Good for one Run, which moves the graph out at the end. It holds a view of the input, so the
// bytes must stay alive until Run returns.
class Reader {
 public:
  Reader(std::span<const uint8_t> in, const Limits& limits) : in_(in), limits_(limits) {}

  ReadResult Run() {
    ReadHeader();
    for (;;) {
      // Only whole objects may stand at the top level; a null, a reference or a loose primitive
      // here is an error. Library records never reach this loop, since ReadRecordHead takes them
      // in itself.
      RecordType t = ReadRecordHead();
      if (t == RecordType::MessageEnd) break;
      if (!IsObjectRecord(t)) Fail("not allowed outside an object");
      ReadObject(t, 0);
    }
    // Must wait until MessageEnd: by then every id is defined and every body has been moved into
    // its object, so there are slots to patch.
    ResolveReferences();
    auto root = idToIndex_.find(rootId_);
    if (root == idToIndex_.end())
      throw FormatError("SerializationHeader", 0, "root object id " + std::to_string(rootId_) + " is never defined");
    graph_.root = Ref{root->second};
    return ReadResult{std::move(graph_), pos_};
  }

 private:
  // A reference still to be filled in. The owner is an index, not a pointer, because
  // graph_.objects reallocates as it grows; `offset` is kept so that a dangling id can be reported
  // where it was read.
  struct Pending {
    size_t object;
    size_t slot;
    int32_t id;
    size_t offset;
  };

  std::span<const uint8_t> in_;
  Limits limits_;
  size_t pos_ = 0;
  size_t records_ = 0;
  size_t elements_ = 0;
  int32_t rootId_ = 0;
  // With recordOffset_, what Fail reports. Reading a nested record overwrites both, so ReadClass
  // and ReadItems save them and put them back.
  const char* record_ = "SerializationHeader";
  size_t recordOffset_ = 0;
  Graph graph_;
  std::unordered_map<int32_t, size_t> idToIndex_;
  std::unordered_map<int32_t, std::string> libraries_;
  std::unordered_map<int32_t, std::shared_ptr<const ClassLayout>> metadata_;
  std::vector<Pending> pending_;

  [[noreturn]] void Fail(const std::string& detail) const { throw FormatError(record_, recordOffset_, detail); }

  // pos_ never passes the end of the input, because each advance follows a size check. Without
  // that the unsigned subtraction would wrap to a huge number.
  size_t Remaining() const { return in_.size() - pos_; }

  void Need(size_t n, const char* what) const {
    // Compares with what is left instead of adding n to pos_, so a huge n cannot overflow the
    // test.
    if (n > Remaining())
      Fail(std::string("data ends inside ") + what + " (needs " + std::to_string(n) + " bytes at offset " +
           std::to_string(pos_) + ", " + std::to_string(Remaining()) + " left)");
  }

  uint8_t U8(const char* what) {
    Need(1, what);
    return in_[pos_++];
  }
  uint64_t LittleEndian(size_t n, const char* what) {
    Need(n, what);
    uint64_t v = 0;
    // Each byte is widened before the shift; a shift by 32 or more would be undefined on an int. n
    // is at most 8.
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(in_[pos_ + i]) << (8 * i);
    pos_ += n;
    return v;
  }
  int32_t I32(const char* what) { return static_cast<int32_t>(static_cast<uint32_t>(LittleEndian(4, what))); }

  // A count that must be non-negative and fit in what is left, given that each
  // counted item takes at least `minBytes`.
  size_t Count(const char* what, size_t minBytes) {
    int32_t n = I32(what);
    if (n < 0) Fail(std::string(what) + " is negative (" + std::to_string(n) + ")");
    // Dividing avoids an overflowing product: with 9 bytes left and minBytes 2, at most 4 items
    // pass. A minBytes of 0 turns the test off, for callers whose items may take no bytes of their
    // own or whose size is not known yet.
    if (minBytes > 0 && static_cast<size_t>(n) > Remaining() / minBytes)
      Fail(std::string(what) + " " + std::to_string(n) + " does not fit in the " + std::to_string(Remaining()) +
           " bytes left");
    return static_cast<size_t>(n);
  }

  // Seven bits a byte, lowest group first, with the top bit set when more follow: AC 02 is 0x2C +
  // (2 << 7) = 300.
  uint32_t StringLength(const char* what) {
    uint32_t len = 0;
    for (int i = 0;; ++i) {
      uint8_t b = U8(what);
      // The fifth byte may carry only three bits, for 31 in total. The mask also covers the
      // continuation bit, so this ends the loop by the fifth byte.
      if (i == 4 && (b & 0xF8) != 0) Fail(std::string("length of ") + what + " does not fit in 31 bits");
      len |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) break;
    }
    return len;
  }

  // Names the structure depends on: one too long is a failure.
  std::string String(const char* what) {
    uint32_t len = StringLength(what);
    if (len > limits_.maxStringBytes)
      Fail(std::string(what) + " of " + std::to_string(len) + " bytes is longer than the limit of " +
           std::to_string(limits_.maxStringBytes));
    Need(len, what);
    std::string s(reinterpret_cast<const char*>(in_.data() + pos_), len);
    pos_ += len;
    return s;
  }

  // A string value: one too long is stepped over and marked.
  StringObject StringValue() {
    uint32_t len = StringLength("string value");
    // The text must be present in full even if it is about to be dropped, since pos_ moves past it
    // either way.
    Need(len, "string value");
    StringObject s;
    if (len > limits_.maxStringBytes)
      s.droppedBytes = len;
    else
      s.value.assign(reinterpret_cast<const char*>(in_.data() + pos_), len);
    pos_ += len;
    return s;
  }

  PrimitiveType PrimitiveCode(const char* what) {
    uint8_t c = U8(what);
    // The codes have a gap at 4, so an upper bound alone would not do, unlike in BinaryTypeCode.
    if (!IsValidPrimitiveType(c)) Fail(std::string("invalid primitive type ") + std::to_string(c) + " in " + what);
    return static_cast<PrimitiveType>(c);
  }

  // Decodes one Char to its code point: E2 82 AC gives 0x20AC. Four-byte sequences are refused, as
  // they would need two UTF-16 units.
  uint32_t Utf8Char() {
    uint8_t b0 = U8("Char value");
    if (b0 < 0x80) return b0;
    size_t extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : 0;
    if (extra == 0) Fail("Char value is not one UTF-16 unit of UTF-8");
    uint32_t cp = b0 & (extra == 1 ? 0x1F : 0x0F);
    for (size_t i = 0; i < extra; ++i) {
      uint8_t b = U8("Char value");
      if ((b & 0xC0) != 0x80) Fail("Char value is broken UTF-8");
      cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms (C0 80 for 0) and surrogates, so each accepted code point has exactly
    // one encoding.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (cp >= 0xD800 && cp <= 0xDFFF))
      Fail("Char value is broken UTF-8");
    return cp;
  }

  Primitive ReadPrimitive(PrimitiveType t) {
    if (t == PrimitiveType::Decimal) return Primitive::Decimal(String("Decimal value"));
    if (t == PrimitiveType::Char) return Primitive::Of(t, Utf8Char());
    uint64_t bits = LittleEndian(FixedSize(t), PrimitiveTypeName(t));
    // Any non-zero byte counts as true and is stored as 1, so that equal booleans also compare
    // equal by their bits.
    if (t == PrimitiveType::Boolean) bits = bits != 0;
    return Primitive::Of(t, bits);
  }

  // Takes 17 bytes: the record type and four 32-bit numbers. It counts as the first record towards
  // maxRecords.
  void ReadHeader() {
    recordOffset_ = 0;
    uint8_t t = U8("the stream header");
    if (t != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
      Fail("the stream does not start with a header (first byte " + std::to_string(t) + ")");
    ++records_;
    rootId_ = I32("the header");
    I32("the header");  // header id: carries nothing for a plain object graph
    int32_t major = I32("the header");
    int32_t minor = I32("the header");
    if (major != 1 || minor != 0)
      Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    if (rootId_ == 0) Fail("root object id is 0");
  }

  void CountRecord() {
    if (++records_ > limits_.maxRecords) Fail("more than " + std::to_string(limits_.maxRecords) + " records");
  }

  // Reads a record type byte, taking in any library records before it.
  RecordType ReadRecordHead() {
    for (;;) {
      // Noted before the type byte is read, so errors and Object::offset point at the start of the
      // record.
      recordOffset_ = pos_;
      record_ = "record";
      uint8_t code = U8("a record type");
      auto t = static_cast<RecordType>(code);
      record_ = RecordTypeName(t);
      CountRecord();
      switch (t) {
        // `continue` goes on with the outer loop, so any number of libraries may precede a record,
        // even between the members of a class.
        case RecordType::BinaryLibrary: ReadLibrary(); continue;
        case RecordType::SerializedStreamHeader: Fail("a second stream header");
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers: Fail("class records without member types are not supported");
        case RecordType::MethodCall:
        case RecordType::MethodReturn: Fail("remoting records are not supported");
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::MemberPrimitiveTyped:
        case RecordType::MemberReference:
        case RecordType::ObjectNull:
        case RecordType::MessageEnd:
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: return t;
      }
      // Codes outside the enum match no case and end up here. The name is reset because the
      // message already gives the code.
      record_ = "record";
      Fail("unknown record type " + std::to_string(code));
    }
  }

  void ReadLibrary() {
    int32_t id = I32("BinaryLibrary");
    std::string name = String("library name");
    if (name.empty()) Fail("empty library name");
    if (!libraries_.emplace(id, std::move(name)).second) Fail("library id " + std::to_string(id) + " defined twice");
  }

  static bool IsObjectRecord(RecordType t) {
    switch (t) {
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
      case RecordType::BinaryObjectString:
      case RecordType::BinaryArray:
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: return true;
      default: return false;
    }
  }

  // Claims a slot for a new object so members read after it can point at it.
  size_t Define(int32_t id) {
    // Ids may be negative but not 0, and each may be defined once. The returned index stays valid
    // as the graph grows; a reference to the object would not.
    if (id == 0) Fail("object id 0");
    size_t index = graph_.objects.size();
    if (!idToIndex_.emplace(id, index).second) Fail("object id " + std::to_string(id) + " defined twice");
    graph_.objects.emplace_back();
    graph_.objects.back().id = id;
    graph_.objects.back().offset = recordOffset_;
    return index;
  }

  // Reads the rest of a record whose type byte has been taken, and returns the object's index.
  // `depth` is 0 at the top level and one more for each object written inside another.
  size_t ReadObject(RecordType t, int depth) {
    switch (t) {
      case RecordType::BinaryObjectString: {
        int32_t id = I32("BinaryObjectString");
        StringObject s = StringValue();
        size_t index = Define(id);
        graph_.objects[index].body = std::move(s);
        return index;
      }
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: return ReadClass(t, depth);
      case RecordType::ArraySinglePrimitive: return ReadPrimitiveArray();
      case RecordType::ArraySingleObject: return ReadArrayOf(TypeSpec::Of(BinaryType::Object), depth);
      case RecordType::ArraySingleString: return ReadArrayOf(TypeSpec::Of(BinaryType::String), depth);
      case RecordType::BinaryArray: return ReadBinaryArray(depth);
      default: Fail("not an object record");
    }
  }

  // Reads the extra data that follows some type codes: a primitive code, a class name, or a class
  // name and library id. The other types have none, and reading a byte for them would shift
  // everything after it.
  TypeSpec ReadAdditionalInfo(BinaryType b) {
    TypeSpec type = TypeSpec::Of(b);
    switch (b) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: type.primitive = PrimitiveCode("member type"); break;
      case BinaryType::SystemClass: type.className = String("class name"); break;
      case BinaryType::Class: {
        type.className = String("class name");
        type.library = Library(I32("library id"));
        break;
      }
      default: break;
    }
    return type;
  }

  // Libraries must come before their first use, unlike objects, which may be referred to in
  // advance.
  const std::string& Library(int32_t id) {
    auto it = libraries_.find(id);
    if (it == libraries_.end()) Fail("library id " + std::to_string(id) + " has no BinaryLibrary record before it");
    return it->second;
  }

  BinaryType BinaryTypeCode(const char* what) {
    uint8_t c = U8(what);
    // The codes run from 0 to 7 without a gap, so the upper bound is enough.
    if (c > static_cast<uint8_t>(BinaryType::PrimitiveArray)) Fail("invalid binary type " + std::to_string(c));
    return static_cast<BinaryType>(c);
  }

  size_t ReadClass(RecordType t, int depth) {
    int32_t id = I32("class record");
    std::shared_ptr<const ClassLayout> layout;
    if (t == RecordType::ClassWithId) {
      // Reuses the layout of an earlier class record, named by that record's object id. Only
      // records that spell out their members are registered, so the id of another ClassWithId
      // object will not do.
      int32_t metaId = I32("ClassWithId");
      auto it = metadata_.find(metaId);
      if (it == metadata_.end())
        Fail("metadata id " + std::to_string(metaId) + " does not name an earlier class record");
      layout = it->second;
    } else {
      auto made = std::make_shared<ClassLayout>();
      made->name = String("class name");
      // Each member needs at least a one-byte name and a type byte.
      size_t count = Count("member count", 2);
      made->members.resize(count);
      // The stream holds all the names, then all the type codes, then the extra data of each type
      // in turn, and last the library id. Merging these loops would read the bytes in the wrong
      // order.
      for (auto& m : made->members) m.name = String("member name");
      std::vector<BinaryType> types(count);
      for (auto& b : types) b = BinaryTypeCode("member type");
      for (size_t i = 0; i < count; ++i) made->members[i].type = ReadAdditionalInfo(types[i]);
      if (t == RecordType::ClassWithMembersAndTypes) made->library = Library(I32("library id"));
      layout = made;
    }
    // Both the slot and the layout are registered before the members are read, so a nested object
    // can refer back to this one or reuse its layout, as the nodes of a linked list do.
    size_t index = Define(id);
    if (t != RecordType::ClassWithId) metadata_.emplace(id, layout);
    // Built aside and moved in at the end: reading members adds objects, which may reallocate
    // graph_.objects and leave a reference into it dangling.
    ClassObject obj{layout, {}};
    obj.values.reserve(layout->members.size());
    const char* record = record_;
    size_t offset = recordOffset_;
    for (size_t i = 0; i < layout->members.size(); ++i) {
      obj.values.push_back(ReadSlot(layout->members[i].type, depth, index, i));
      // A nested member leaves its own name and offset behind. Restoring them makes an error in
      // the next primitive member name this class.
      record_ = record;
      recordOffset_ = offset;
    }
    graph_.objects[index].body = std::move(obj);
    return index;
  }

  // Whether an array of `n` elements is kept within the budget of all arrays.
  bool ChargeElements(size_t n) {
    // elements_ never exceeds the limit, so the subtraction cannot wrap. A refused array is not
    // charged: with 48576 left, one of 50000 is dropped, yet a later one of 100 is kept.
    if (n > limits_.maxArrayElements - elements_) return false;
    elements_ += n;
    return true;
  }

  size_t ReadPrimitiveArray() {
    int32_t id = I32("ArraySinglePrimitive");
    // The length comes before the element type, so its fit can only be checked in
    // ReadPrimitiveItems.
    size_t length = Count("array length", 0);
    PrimitiveType p = PrimitiveCode("element type");
    return ReadPrimitiveItems(id, length, p);
  }

  size_t ReadPrimitiveItems(int32_t id, size_t length, PrimitiveType p) {
    size_t each = FixedSize(p);
    // Values of varying size take at least one byte each. With 10 bytes left, 3 Int32 values fail,
    // as 10 / 4 allows only 2. The check precedes the reserve below, so a false length cannot
    // cause a large allocation.
    if (length > Remaining() / (each ? each : 1))
      Fail("array of " + std::to_string(length) + " " + PrimitiveTypeName(p) + " values does not fit in the " +
           std::to_string(Remaining()) + " bytes left");
    const bool keep = ChargeElements(length);
    size_t index = Define(id);
    ArrayObject arr{TypeSpec::Prim(p), {}};
    if (keep) {
      arr.items.reserve(length);
      for (size_t i = 0; i < length; ++i) arr.items.emplace_back(ReadPrimitive(p));
    } else if (each) {
      pos_ += length * each;  // fits: checked above
      arr.droppedItems = length;
    } else {
      // Without a fixed size the end is found only by decoding, so the values are read and thrown
      // away.
      for (size_t i = 0; i < length; ++i) ReadPrimitive(p);
      arr.droppedItems = length;
    }
    graph_.objects[index].body = std::move(arr);
    return index;
  }

  size_t ReadArrayOf(TypeSpec element, int depth) {
    int32_t id = I32("array record");
    // Not checked against the bytes left, because a single null run record can stand for a great
    // many elements.
    size_t length = Count("array length", 0);
    return ReadItems(id, length, std::move(element), depth);
  }

  size_t ReadBinaryArray(int depth) {
    int32_t id = I32("BinaryArray");
    uint8_t kind = U8("BinaryArray");
    if (kind != 0) Fail("array kind " + std::to_string(kind) + " is not supported (only single-dimension arrays)");
    int32_t rank = I32("BinaryArray");
    if (rank != 1) Fail("rank " + std::to_string(rank) + " is not supported (only rank 1)");
    size_t length = Count("array length", 0);
    BinaryType b = BinaryTypeCode("element type");
    TypeSpec element = ReadAdditionalInfo(b);
    // Primitive elements are stored bare, without a record head for each, so they cannot go
    // through ReadItems.
    if (b == BinaryType::Primitive) return ReadPrimitiveItems(id, length, element.primitive);
    return ReadItems(id, length, std::move(element), depth);
  }

  size_t ReadItems(int32_t id, size_t length, TypeSpec element, int depth) {
    const bool keep = ChargeElements(length);
    size_t index = Define(id);
    const char* record = record_;
    size_t offset = recordOffset_;
    ArrayObject arr{std::move(element), {}};
    if (!keep) arr.droppedItems = length;
    // Only arrays declared as Object may hold typed primitives among their elements.
    bool primitivesAllowed = arr.element.binary == BinaryType::Object;
    // Elements are pushed as they are read, so only the length claimed so far is allocated.
    for (size_t i = 0; i < length;) {
      RecordType t = ReadRecordHead();
      if (t == RecordType::ObjectNullMultiple256 || t == RecordType::ObjectNullMultiple) {
        size_t n = t == RecordType::ObjectNullMultiple256 ? U8("null count") : Count("null count", 0);
        // A run must cover at least one element and stay within the array. It goes in as n
        // separate nulls, so i remains equal to the number of items and is the right slot for a
        // later reference.
        if (n == 0 || n > length - i)
          Fail("null run of " + std::to_string(n) + " with " + std::to_string(length - i) + " elements left");
        if (keep) arr.items.insert(arr.items.end(), n, std::monostate{});
        i += n;
      } else {
        // The elements of a dropped array are still read, for the objects they define.
        Value v = ReadValueRecord(t, primitivesAllowed, depth, keep ? index : kUnresolved, i);
        if (keep) arr.items.push_back(std::move(v));
        ++i;
      }
    }
    record_ = record;
    recordOffset_ = offset;
    graph_.objects[index].body = std::move(arr);
    return index;
  }

  // Reads one class member. Primitive members are bare bytes; all others start with a record of
  // their own.
  Value ReadSlot(const TypeSpec& type, int depth, size_t owner, size_t slot) {
    if (type.binary == BinaryType::Primitive) return ReadPrimitive(type.primitive);
    return ReadValueRecord(ReadRecordHead(), type.binary == BinaryType::Object, depth, owner, slot);
  }

  Value ReadValueRecord(RecordType t, bool primitivesAllowed, int depth, size_t owner, size_t slot) {
    switch (t) {
      case RecordType::ObjectNull: return std::monostate{};
      case RecordType::MemberReference: {
        int32_t id = I32("MemberReference");
        // The id may belong to an object not read yet, so the slot is noted and holds a
        // placeholder for now. Elements of a dropped array have no slot to patch and are not
        // noted.
        if (owner != kUnresolved) pending_.push_back(Pending{owner, slot, id, recordOffset_});
        return Ref{kUnresolved};
      }
      case RecordType::MemberPrimitiveTyped: {
        if (!primitivesAllowed) Fail("a primitive where the declared type is not Object");
        return ReadPrimitive(PrimitiveCode("MemberPrimitiveTyped"));
      }
      default: break;
    }
    // Null runs also fail here: ReadItems handles them itself, and a class member must use a plain
    // ObjectNull.
    if (!IsObjectRecord(t)) Fail("not allowed as a member or element value");
    // `depth` is that of the owner, so with a limit of 32 objects can sit up to 32 levels below a
    // top-level one. This bounds the recursion, and inline strings count as a level too.
    if (depth >= limits_.maxDepth) Fail("objects nested deeper than " + std::to_string(limits_.maxDepth));
    return Ref{ReadObject(t, depth + 1)};
  }

  // Replaces each placeholder with the index of its object, whether that came earlier, later or is
  // the owner itself, so cycles work.
  void ResolveReferences() {
    for (const Pending& p : pending_) {
      auto it = idToIndex_.find(p.id);
      if (it == idToIndex_.end())
        throw FormatError("MemberReference", p.offset, "object id " + std::to_string(p.id) + " is never defined");
      // Only class objects and kept arrays are ever noted as owners, so a body that is not a class
      // must be an array.
      auto& body = graph_.objects[p.object].body;
      std::vector<Value>& values =
          std::holds_alternative<ClassObject>(body) ? std::get<ClassObject>(body).values : std::get<ArrayObject>(body).items;
      values[p.slot] = Ref{it->second};
    }
  }
};

}  // namespace

ReadResult Read(std::span<const uint8_t> bytes, const Limits& limits) { return Reader(bytes, limits).Run(); }

}  // namespace eng::nrbf
