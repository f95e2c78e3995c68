/*
 * Supplies the pieces that graph code is built from: names for error messages, primitives packed
 * as raw bits, type comparison and helpers that append objects. Primitives come from the factory
 * functions, which set the type and its payload together. Graph::AddString, AddClass and AddArray
 * wrap their argument and go through Add, which hands back an index; that index holds as long as
 * no object is removed or reordered.
 */
#include <bit>
#include <string>

#include "engine/nrbf/nrbf.h"

namespace eng::nrbf {

// The reader casts a raw byte to RecordType before it knows the code is valid, so values outside
// the enum do arrive here and fall through to the last return.
const char* RecordTypeName(RecordType t) {
  switch (t) {
    case RecordType::SerializedStreamHeader: return "SerializationHeader";
    case RecordType::ClassWithId: return "ClassWithId";
    case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
    case RecordType::ClassWithMembers: return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString: return "BinaryObjectString";
    case RecordType::BinaryArray: return "BinaryArray";
    case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
    case RecordType::MemberReference: return "MemberReference";
    case RecordType::ObjectNull: return "ObjectNull";
    case RecordType::MessageEnd: return "MessageEnd";
    case RecordType::BinaryLibrary: return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject: return "ArraySingleObject";
    case RecordType::ArraySingleString: return "ArraySingleString";
    case RecordType::MethodCall: return "MethodCall";
    case RecordType::MethodReturn: return "MethodReturn";
  }
  return "unknown record";
}

const char* PrimitiveTypeName(PrimitiveType t) {
  switch (t) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
  }
  return "unknown primitive";
}

// Takes the raw byte so that a caller can test it before casting to the enum.
bool IsValidPrimitiveType(uint8_t code) {
  // 4 is unused by the format; 17 (Null) and 18 (String) never carry a value.
  return code >= 1 && code <= 16 && code != 4;
}

static std::string Where(const std::string& record, size_t offset, const std::string& detail) {
  return record + " at offset " + std::to_string(offset) + ": " + detail;
}

// The base class is initialised before the members, so Where has read record by the time it is
// moved into record_.
FormatError::FormatError(std::string record, size_t offset, const std::string& detail)
    : std::runtime_error(Where(record, offset, detail)), record_(std::move(record)), offset_(offset), detail_(detail) {}

FormatError::FormatError(const std::string& detail) : std::runtime_error(detail), detail_(detail) {}

Primitive Primitive::Boolean(bool v) { return Of(PrimitiveType::Boolean, v ? 1 : 0); }
// Going through uint32_t leaves the upper half zero: -1 is stored as 0x00000000FFFFFFFF, just as
// the reader stores four bytes. Sign extension would make equal values compare unequal.
Primitive Primitive::Int32(int32_t v) { return Of(PrimitiveType::Int32, static_cast<uint32_t>(v)); }
Primitive Primitive::Int64(int64_t v) { return Of(PrimitiveType::Int64, static_cast<uint64_t>(v)); }
// 1.0f is stored as 0x3F800000, its bit pattern, not as the number 1.
Primitive Primitive::Single(float v) { return Of(PrimitiveType::Single, std::bit_cast<uint32_t>(v)); }
Primitive Primitive::Double(double v) { return Of(PrimitiveType::Double, std::bit_cast<uint64_t>(v)); }
// The bits are taken as given, so those above the width of the type must already be zero for
// operator== to work.
Primitive Primitive::Of(PrimitiveType type, uint64_t bits) {
  Primitive p;
  p.type = type;
  p.bits = bits;
  return p;
}
Primitive Primitive::Decimal(std::string text) {
  Primitive p;
  p.type = PrimitiveType::Decimal;
  p.text = std::move(text);
  return p;
}
// Reads the low 32 bits without looking at type; the caller checks that it holds a Single.
float Primitive::AsSingle() const { return std::bit_cast<float>(static_cast<uint32_t>(bits)); }

// Compares only the fields that the binary kind uses, so a leftover primitive or name in the other
// fields does not make two specs differ. ClassLayout's equality reaches this through its members.
bool TypeSpec::operator==(const TypeSpec& o) const {
  if (binary != o.binary) return false;
  switch (binary) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: return primitive == o.primitive;
    case BinaryType::SystemClass: return className == o.className;
    case BinaryType::Class: return className == o.className && library == o.library;
    default: return true;
  }
}

// Links are indexes because push_back may move the objects and leave pointers dangling. The first
// object gets index 0, which is also where a default root points.
Ref Graph::Add(Object o) {
  objects.push_back(std::move(o));
  return Ref{objects.size() - 1};
}
Ref Graph::AddString(std::string s) { return Add(Object{StringObject{std::move(s)}}); }
// Many objects may share one layout. The number of values is not compared with the number of
// members here.
Ref Graph::AddClass(std::shared_ptr<const ClassLayout> layout, std::vector<Value> values) {
  return Add(Object{ClassObject{std::move(layout), std::move(values)}});
}
Ref Graph::AddArray(TypeSpec element, std::vector<Value> items) {
  return Add(Object{ArrayObject{std::move(element), std::move(items)}});
}

}  // namespace eng::nrbf
