#pragma once
// The .NET binary object format (MS-NRBF): a small in-memory object graph and
// a reader and writer for it.
//
// The reader takes untrusted bytes (save files are player-editable): every
// length and id is checked against what the input can hold, nesting is
// bounded, and any failure is a FormatError naming the record and its offset.
// The writer lays the graph out in the format's reference order (breadth
// first, strings inline at first use, libraries announced just before they
// are first needed), so its output can be compared byte for byte with save
// files written in that order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace eng::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
};

const char* RecordTypeName(RecordType t);  // "ClassWithId", ...; "unknown record" for other codes
const char* PrimitiveTypeName(PrimitiveType t);
bool IsValidPrimitiveType(uint8_t code);

// A failure to read or write a graph. what() reads
// "<record> at offset <n>: <detail>" for reading errors.
class FormatError : public std::runtime_error {
 public:
  FormatError(std::string record, size_t offset, const std::string& detail);
  explicit FormatError(const std::string& detail);  // writer errors: no offset
  const std::string& record() const { return record_; }
  size_t offset() const { return offset_; }
  const std::string& detail() const { return detail_; }

 private:
  std::string record_;
  size_t offset_ = 0;
  std::string detail_;
};

// One primitive value. Fixed-size kinds keep their little-endian bit pattern
// in `bits` (so NaN payloads and -0 survive a round trip); Char keeps its
// code point in `bits`; Decimal keeps its text form in `text`.
struct Primitive {
  PrimitiveType type = PrimitiveType::Int32;
  uint64_t bits = 0;
  std::string text;

  static Primitive Boolean(bool v);
  static Primitive Int32(int32_t v);
  static Primitive Int64(int64_t v);
  static Primitive Single(float v);
  static Primitive Double(double v);
  static Primitive Of(PrimitiveType type, uint64_t bits);  // any fixed-size kind, Char as a code point
  static Primitive Decimal(std::string text);

  bool AsBoolean() const { return bits != 0; }
  int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
  float AsSingle() const;

  bool operator==(const Primitive&) const = default;
};

// A link to an object of the graph: its index in Graph::objects.
struct Ref {
  size_t index = 0;
  bool operator==(const Ref&) const = default;
};

// A member or array element: null, an inline primitive, or an object.
using Value = std::variant<std::monostate, Primitive, Ref>;

// A declared type of a member or of an array's elements.
struct TypeSpec {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  std::string library;                            // Class only

  static TypeSpec Prim(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static TypeSpec PrimArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
  static TypeSpec Of(BinaryType b) { return {b, PrimitiveType::Int32, {}, {}}; }
  static TypeSpec System(std::string name) { return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}}; }
  static TypeSpec UserClass(std::string name, std::string lib) {
    return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(lib)};
  }
  bool operator==(const TypeSpec& o) const;
};

struct Member {
  std::string name;
  TypeSpec type;
  bool operator==(const Member&) const = default;
};

// A class's metadata. An empty library means a system class (one of the
// runtime's core library, written without a library record).
struct ClassLayout {
  std::string name;
  std::string library;
  std::vector<Member> members;
  bool operator==(const ClassLayout&) const = default;
};

struct ClassObject {
  std::shared_ptr<const ClassLayout> layout;
  std::vector<Value> values;  // one per member, in member order
};

struct StringObject {
  std::string value;  // UTF-8 as stored
  // A text longer than Limits::maxStringBytes is stepped over, not kept:
  // `value` is empty and this holds its length.
  size_t droppedBytes = 0;
};

// A one-dimensional, zero-based array. `element` is the declared element
// type: Primitive arrays hold Primitive values only; others hold null, Refs
// and (for Object elements) Primitives.
struct ArrayObject {
  TypeSpec element;
  std::vector<Value> items;
  // An array past Limits::maxArrayElements is read through, not kept: `items`
  // is empty and this holds its length.
  size_t droppedItems = 0;
};

struct Object {
  std::variant<ClassObject, ArrayObject, StringObject> body;
  int32_t id = 0;     // the id it had in the file it was read from (0 when built in memory)
  size_t offset = 0;  // where its record started in that file

  const ClassObject* AsClass() const { return std::get_if<ClassObject>(&body); }
  const ArrayObject* AsArray() const { return std::get_if<ArrayObject>(&body); }
  const StringObject* AsString() const { return std::get_if<StringObject>(&body); }
};

struct Graph {
  std::vector<Object> objects;
  Ref root;

  Ref Add(Object o);
  Ref AddString(std::string s);
  Ref AddClass(std::shared_ptr<const ClassLayout> layout, std::vector<Value> values);
  Ref AddArray(TypeSpec element, std::vector<Value> items);
  const Object& at(Ref r) const { return objects.at(r.index); }
  Object& at(Ref r) { return objects.at(r.index); }
};

// Past the string and array bounds the graph stays readable: the value is
// stepped over and marked (droppedBytes, droppedItems), so one oversized value
// does not cost the rest of the file. Past the others reading fails.
struct Limits {
  size_t maxRecords = size_t{1} << 20;
  size_t maxStringBytes = size_t{1} << 24;
  // Elements kept over all arrays: null runs make huge arrays cheap to declare.
  size_t maxArrayElements = size_t{1} << 20;
  int maxDepth = 32;  // inline nesting of objects inside members and elements
};

struct ReadResult {
  Graph graph;
  size_t consumed = 0;  // bytes up to and including MessageEnd; anything after is ignored
};

// Reads one graph from the start of `bytes`. Throws FormatError.
ReadResult Read(std::span<const uint8_t> bytes, const Limits& limits = {});

// Writes the part of the graph reachable from its root. Throws FormatError
// for a graph that cannot be written (a value that does not fit its slot, a
// dangling Ref).
std::vector<uint8_t> Write(const Graph& graph);

}  // namespace eng::nrbf
