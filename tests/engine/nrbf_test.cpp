// The binary object format: what the writer emits reads back the same, and
// what a hostile file holds fails with the record and offset named.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/nrbf/nrbf.h"

using namespace eng::nrbf;

namespace {

// Little helper for handcrafted streams.
struct Bytes {
  // Stream built so far. The builder methods append here and return *this, so a whole stream reads
  // as one chained expression.
  std::vector<uint8_t> b;
  Bytes& u8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Bytes& rec(RecordType t) { return u8(static_cast<uint8_t>(t)); }
  Bytes& i32(int32_t v) {
    // Little-endian, low byte first: 258 gives 02 01 00 00. Going through uint32_t keeps the shift
    // free of sign extension, so -1 gives four FF bytes.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& str(const std::string& s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    // Length prefix with seven bits per byte, low bits first; the top bit says another byte
    // follows. A length of 128 gives 80 01. The do-while matters for the empty string, which still
    // needs its single 00 byte.
    do {
      uint8_t x = n & 0x7F;
      n >>= 7;
      u8(static_cast<uint8_t>(x | (n ? 0x80 : 0)));
    } while (n);
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // Takes 17 bytes: the record type and four 32-bit values (root id, header id, major and minor
  // version). The first record after it therefore starts at offset 17, which is where many offsets
  // expected below come from.
  Bytes& header(int32_t root = 1) { return rec(RecordType::SerializedStreamHeader).i32(root).i32(-1).i32(1).i32(0); }
  Bytes& end() { return rec(RecordType::MessageEnd); }
  size_t size() const { return b.size(); }
};

// The layout is immutable and held by shared_ptr, so several objects can point to one description
// of their class.
std::shared_ptr<const ClassLayout> Layout(std::string name, std::string lib, std::vector<Member> members) {
  return std::make_shared<const ClassLayout>(ClassLayout{std::move(name), std::move(lib), std::move(members)});
}

// Values sit at the edges of their types: sign bits set, minimums, maximums, and chars of one, two
// and three UTF-8 bytes. NaN and -0.0 need Primitive equality to work on bits, since a
// floating-point comparison would reject NaN and take 0.0 for -0.0.
std::vector<Primitive> EveryPrimitive() {
  return {
      Primitive::Boolean(true),
      Primitive::Boolean(false),
      Primitive::Of(PrimitiveType::Byte, 0xFE),
      Primitive::Of(PrimitiveType::SByte, 0x80),
      Primitive::Of(PrimitiveType::Char, 'A'),
      Primitive::Of(PrimitiveType::Char, 0xE9),    // two bytes of UTF-8
      Primitive::Of(PrimitiveType::Char, 0x2713),  // three bytes
      Primitive::Decimal("-12.50"),
      Primitive::Double(-0.0),
      Primitive::Double(1e300),
      Primitive::Of(PrimitiveType::Int16, 0x8001),
      Primitive::Int32(INT32_MIN),
      Primitive::Int64(INT64_MIN),
      Primitive::Single(std::nanf("")),
      Primitive::Single(-INFINITY),
      Primitive::Of(PrimitiveType::TimeSpan, 0x0123456789ABCDEFull),
      Primitive::Of(PrimitiveType::DateTime, 0x8000000000000001ull),
      Primitive::Of(PrimitiveType::UInt16, 0xFFFF),
      Primitive::Of(PrimitiveType::UInt32, 0xFFFFFFFFu),
      Primitive::Of(PrimitiveType::UInt64, ~0ull),
  };
}

TEST(Nrbf, EveryPrimitiveRoundTripsBitForBit) {
  // Inline in an object array (MemberPrimitiveTyped) and packed in typed arrays.
  Graph g;
  std::vector<Value> boxed;
  for (const Primitive& p : EveryPrimitive()) boxed.emplace_back(p);
  std::vector<Value> typedArrays;
  // Two copies per array, with the second one checked below: if the reader took the wrong width
  // for the first, the second would start at the wrong byte.
  for (const Primitive& p : EveryPrimitive()) typedArrays.emplace_back(g.AddArray(TypeSpec::Prim(p.type), {p, p}));
  Ref arrays = g.AddArray(TypeSpec::Of(BinaryType::Object), typedArrays);
  Ref inline_ = g.AddArray(TypeSpec::Of(BinaryType::Object), boxed);
  // Order matters to the checks: item 0 is the array of boxed values, item 1 the array of typed
  // arrays.
  g.root = g.AddArray(TypeSpec::Of(BinaryType::Object), {inline_, arrays});

  std::vector<uint8_t> bytes = Write(g);
  ReadResult r = Read(bytes);
  EXPECT_EQ(r.consumed, bytes.size());
  const Graph& back = r.graph;
  const ArrayObject* top = back.at(back.root).AsArray();
  ASSERT_NE(top, nullptr);
  const ArrayObject* readBoxed = back.at(std::get<Ref>(top->items[0])).AsArray();
  const ArrayObject* readArrays = back.at(std::get<Ref>(top->items[1])).AsArray();
  std::vector<Primitive> want = EveryPrimitive();
  // Has to be an ASSERT, because the loop indexes the read items by the size of the expected list.
  ASSERT_EQ(readBoxed->items.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(PrimitiveTypeName(want[i].type));
    EXPECT_EQ(std::get<Primitive>(readBoxed->items[i]), want[i]);
    const ArrayObject* arr = back.at(std::get<Ref>(readArrays->items[i])).AsArray();
    ASSERT_EQ(arr->items.size(), 2u);
    EXPECT_EQ(arr->element, TypeSpec::Prim(want[i].type));
    EXPECT_EQ(std::get<Primitive>(arr->items[1]), want[i]);
  }
  // Writing the graph just read must give identical bytes, which also catches differences the
  // value checks don't look at, such as ids or record order.
  EXPECT_EQ(Write(back), bytes);
}

TEST(Nrbf, StringLengthPrefixesAtTheirBoundaries) {
  struct Case {
    size_t length;
    size_t prefixBytes;
  };
  // The lengths straddle the points where seven-bit groups run out: 2^7, 2^14 and 2^21. For 128
  // the sum below is 17 + 1 + 4 + 2 + 128 + 1 = 153 bytes.
  for (Case c : {Case{0, 1}, Case{127, 1}, Case{128, 2}, Case{16383, 2}, Case{16384, 3}, Case{2097152, 4}}) {
    SCOPED_TRACE(c.length);
    Graph g;
    std::string s(c.length, 'z');
    // A distinct last character shows up text that is shifted or cut short, which a run of equal
    // letters could hide. Length 0 is skipped because length - 1 would wrap around.
    if (c.length) s[c.length - 1] = 'e';
    g.root = g.AddString(s);
    std::vector<uint8_t> bytes = Write(g);
    // header, record type, id, prefix, text, end
    EXPECT_EQ(bytes.size(), 17 + 1 + 4 + c.prefixBytes + c.length + 1);
    Graph back = Read(bytes).graph;
    EXPECT_EQ(back.at(back.root).AsString()->value, s);
  }
}

TEST(Nrbf, SharedObjectsAreWrittenOnceAndCyclesTerminate) {
  auto node = Layout("Node", "Lib, Version=1.0.0.0", {{"next", TypeSpec::UserClass("Node", "Lib, Version=1.0.0.0")},
                                                      {"data", TypeSpec::PrimArray(PrimitiveType::Int32)},
                                                      {"alias", TypeSpec::PrimArray(PrimitiveType::Int32)}});
  Graph g;
  Ref data = g.AddArray(TypeSpec::Prim(PrimitiveType::Int32), {Primitive::Int32(7)});
  // The first member stays null for now: b has no Ref until it is added, and b itself needs a. The
  // cycle is closed afterwards by patching a.
  Ref a = g.AddClass(node, {std::monostate{}, data, data});
  Ref b = g.AddClass(node, {a, data, std::monostate{}});
  // The patch goes through g.at(a), so it changes the object stored in the graph. A writer that
  // followed references without noting what it had already written would loop here for good.
  std::get<ClassObject>(g.at(a).body).values[0] = b;  // a -> b -> a
  g.root = a;

  std::vector<uint8_t> bytes = Write(g);
  Graph back = Read(bytes).graph;
  ASSERT_EQ(back.objects.size(), 3u);  // two nodes, one array
  const ClassObject* ra = back.at(back.root).AsClass();
  Ref rb = std::get<Ref>(ra->values[0]);
  EXPECT_EQ(std::get<Ref>(back.at(rb).AsClass()->values[0]), back.root);
  // Equal Refs mean one shared array; two arrays with equal contents would have different Refs.
  // The next check extends this to the second node.
  EXPECT_EQ(std::get<Ref>(ra->values[1]), std::get<Ref>(ra->values[2]));
  EXPECT_EQ(std::get<Ref>(ra->values[1]), std::get<Ref>(back.at(rb).AsClass()->values[1]));
  // This compares the shared_ptrs, so both nodes must hold the very same layout object, not two
  // equal ones.
  EXPECT_EQ(ra->layout, back.at(rb).AsClass()->layout) << "the second node reuses the metadata (ClassWithId)";
  EXPECT_EQ(back.at(back.root).AsClass()->layout->library, "Lib, Version=1.0.0.0");
  EXPECT_EQ(Write(back), bytes);
}

TEST(Nrbf, ReadsWhatOtherWritersMayEmit) {
  // Forward references, an inline nested object with a negative id (as value
  // types get), a library record in the middle of a member list, null runs,
  // a repeated string by reference and junk after the end.
  Bytes s;
  // Of the member types 3, 5, 1, 1 just the first brings extra data, the class name "Inner".
  // "items" points ahead to array 5, which follows once Outer's four members are done. That
  // array's six elements come from 2 nulls + 1 boxed Int32 + 2 nulls + 1 reference back to Outer.
  s.header(1)
      .rec(RecordType::SystemClassWithMembersAndTypes).i32(1).str("Outer").i32(4)
      .str("inner").str("items").str("name").str("again")
      .u8(3).u8(5).u8(1).u8(1)
      .str("Inner")
      // inner: inline class record from a library announced right here
      .rec(RecordType::BinaryLibrary).i32(9).str("Other")
      .rec(RecordType::ClassWithMembersAndTypes).i32(-3).str("Inner").i32(1).str("v").u8(0).u8(8).i32(9).i32(42)
      // items, name and again
      .rec(RecordType::MemberReference).i32(5)
      .rec(RecordType::BinaryObjectString).i32(6).str("shared")
      .rec(RecordType::MemberReference).i32(6)
      .rec(RecordType::ArraySingleObject).i32(5).i32(6)
      .rec(RecordType::ObjectNullMultiple256).u8(2)
      .rec(RecordType::MemberPrimitiveTyped).u8(8).i32(-1)
      .rec(RecordType::ObjectNullMultiple).i32(2)
      .rec(RecordType::MemberReference).i32(1)
      .end()
      .u8(0xFF).u8(0xFF);
  ReadResult r = Read(s.b);
  // Reading stops at MessageEnd, so the two trailing FF bytes are left unconsumed and are no
  // error.
  EXPECT_EQ(r.consumed, s.size() - 2);
  const Graph& g = r.graph;
  const ClassObject* outer = g.at(g.root).AsClass();
  ASSERT_NE(outer, nullptr);
  // A system class record names no library, and the layout shows that as an empty string.
  EXPECT_TRUE(outer->layout->library.empty());
  const Object& inner = g.at(std::get<Ref>(outer->values[0]));
  // The id is kept as it was in the stream, negative sign included.
  EXPECT_EQ(inner.id, -3);
  EXPECT_EQ(inner.AsClass()->layout->library, "Other");
  EXPECT_EQ(std::get<Primitive>(inner.AsClass()->values[0]).AsInt32(), 42);
  EXPECT_EQ(std::get<Ref>(outer->values[2]), std::get<Ref>(outer->values[3]));
  const ArrayObject* items = g.at(std::get<Ref>(outer->values[1])).AsArray();
  ASSERT_EQ(items->items.size(), 6u);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(items->items[0]));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(items->items[1]));
  EXPECT_EQ(std::get<Primitive>(items->items[2]).AsInt32(), -1);
  // Index 4 is the second null of the second run, so the run must have been expanded into separate
  // elements for the reference to land at index 5.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(items->items[4]));
  EXPECT_EQ(std::get<Ref>(items->items[5]), g.root);

  // What we write of it reads back as the same graph and writes the same bytes again.
  std::vector<uint8_t> once = Write(g);
  // Two outputs are compared, not output and input: the handmade stream has trailing bytes that
  // are not part of the graph.
  EXPECT_EQ(Write(Read(once).graph), once);
}

// One broken stream and the error it must raise. The entries are filled by position, so the order
// of the fields matters.
struct BadStream {
  const char* name;
  std::vector<uint8_t> bytes;
  std::string expect;  // the start of the message: record and offset
  std::string detail;  // a fragment of the reason
  Limits limits = {};
};

std::vector<BadStream> BadStreams() {
  std::vector<BadStream> v;
  // The chained calls return a reference to a temporary Bytes; taking b by value copies it while
  // that temporary is still alive.
  auto add = [&](const char* name, Bytes b, std::string expect, std::string detail, Limits l = {}) {
    v.push_back({name, std::move(b.b), std::move(expect), std::move(detail), l});
  };
  add("empty input", Bytes{}, "SerializationHeader at offset 0", "data ends");
  add("not a stream", Bytes{}.u8('P').u8('K'), "SerializationHeader at offset 0", "does not start with a header");
  add("other version", Bytes{}.rec(RecordType::SerializedStreamHeader).i32(1).i32(-1).i32(2).i32(0),
      "SerializationHeader at offset 0", "version 2.0");
  // With no known type to name, the message says just "record". The same wording appears when the
  // data ends where a record type should be.
  add("unknown record", Bytes{}.header().u8(99), "record at offset 17", "unknown record type 99");
  add("untyped class record", Bytes{}.header().rec(RecordType::ClassWithMembers), "ClassWithMembers at offset 17",
      "not supported");
  add("second header", Bytes{}.header().header(), "SerializationHeader at offset 17", "second stream header");
  // The string record takes 1 + 4 + 1 + 1 = 7 bytes, so the missing record is reported at 17 + 7 =
  // 24.
  add("no MessageEnd", Bytes{}.header().rec(RecordType::BinaryObjectString).i32(1).str("x"), "record at offset 24",
      "data ends");
  add("string longer than the data", Bytes{}.header().rec(RecordType::BinaryObjectString).i32(1).u8(50).u8('a'),
      "BinaryObjectString at offset 17", "needs 50 bytes");
  // Five groups of seven set bits make a 35-bit length, which must be refused before it is used as
  // a size.
  add("length prefix over 31 bits",
      Bytes{}.header().rec(RecordType::BinaryObjectString).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F),
      "BinaryObjectString at offset 17", "does not fit in 31 bits");
  // The second limit is the string length. A class name over it is an error, whereas a string
  // value over it is dropped and marked, as the oversized-value test shows.
  add("class name over the limit", Bytes{}.header().rec(RecordType::SystemClassWithMembersAndTypes).i32(1).str("abcdef"),
      "SystemClassWithMembersAndTypes at offset 17", "longer than the limit of 4", Limits{1 << 20, 4});
  add("negative array length", Bytes{}.header().rec(RecordType::ArraySingleObject).i32(1).i32(-1),
      "ArraySingleObject at offset 17", "negative");
  // A primitive array's size follows from its length: 1000 Int32 values need 4000 bytes and 4
  // remain, so it can be refused before the elements are read.
  add("primitive array beyond the data",
      Bytes{}.header().rec(RecordType::ArraySinglePrimitive).i32(1).i32(1000).u8(8).i32(0),
      "ArraySinglePrimitive at offset 17", "does not fit in the 4 bytes left");
  // The array record is 1 + 4 + 4 = 9 bytes long, which puts its first element at 17 + 9 = 26. A
  // run of 3 overshoots the 2 slots.
  add("null run past the array", Bytes{}.header().rec(RecordType::ArraySingleString).i32(1).i32(2)
      .rec(RecordType::ObjectNullMultiple256).u8(3), "ObjectNullMultiple256 at offset 26", "null run of 3");
  add("empty null run", Bytes{}.header().rec(RecordType::ArraySingleString).i32(1).i32(2)
      .rec(RecordType::ObjectNullMultiple).i32(0), "ObjectNullMultiple at offset 26", "null run of 0");
  // A member is a single slot, so a run is refused there even when it covers just one null. The
  // class record takes 14 bytes, hence offset 31.
  add("null run outside an array",
      Bytes{}.header().rec(RecordType::SystemClassWithMembersAndTypes).i32(1).str("C").i32(1).str("m").u8(2)
          .rec(RecordType::ObjectNullMultiple256).u8(1),
      "ObjectNullMultiple256 at offset 31", "not allowed as a member");
  add("duplicate id", Bytes{}.header().rec(RecordType::BinaryObjectString).i32(1).str("a")
      .rec(RecordType::BinaryObjectString).i32(1).str("b"), "BinaryObjectString at offset 24", "defined twice");
  // Forward references are legal, so an unknown id can't be judged until the stream has ended. The
  // error still has to give the offset of the reference, not of the end.
  add("dangling reference",
      Bytes{}.header().rec(RecordType::ArraySingleObject).i32(1).i32(1).rec(RecordType::MemberReference).i32(77).end(),
      "MemberReference at offset 26", "object id 77 is never defined");
  // The stream is otherwise complete; the root id comes from the header, so the header is the
  // record blamed.
  add("root never defined", Bytes{}.header(5).rec(RecordType::BinaryObjectString).i32(1).str("a").end(),
      "SerializationHeader at offset 0", "root object id 5");
  add("metadata of no earlier class", Bytes{}.header().rec(RecordType::ClassWithId).i32(1).i32(3),
      "ClassWithId at offset 17", "metadata id 3");
  // Unlike an object, a library can't be referred to ahead of its record: the class record itself
  // is where this fails.
  add("library never announced",
      Bytes{}.header().rec(RecordType::ClassWithMembersAndTypes).i32(1).str("C").i32(0).i32(4),
      "ClassWithMembersAndTypes at offset 17", "library id 4");
  add("library defined twice", Bytes{}.header().rec(RecordType::BinaryLibrary).i32(2).str("A")
      .rec(RecordType::BinaryLibrary).i32(2).str("B"), "BinaryLibrary at offset 24", "defined twice");
  // Type 1 declares a string member, and a boxed primitive is accepted just where the declared
  // type is Object.
  add("primitive in a string member",
      Bytes{}.header().rec(RecordType::SystemClassWithMembersAndTypes).i32(1).str("C").i32(1).str("m").u8(1)
          .rec(RecordType::MemberPrimitiveTyped).u8(8).i32(1),
      "MemberPrimitiveTyped at offset 31", "declared type is not Object");
  // The array is empty, so the type code has to be checked even though no element would ever use
  // it.
  add("invalid primitive code",
      Bytes{}.header().rec(RecordType::ArraySinglePrimitive).i32(1).i32(0).u8(18),
      "ArraySinglePrimitive at offset 17", "invalid primitive type 18");
  add("invalid member type",
      Bytes{}.header().rec(RecordType::SystemClassWithMembersAndTypes).i32(1).str("C").i32(1).str("m").u8(8),
      "SystemClassWithMembersAndTypes at offset 17", "invalid binary type 8");
  add("member count beyond the data",
      Bytes{}.header().rec(RecordType::SystemClassWithMembersAndTypes).i32(1).str("C").i32(1 << 30),
      "SystemClassWithMembersAndTypes at offset 17", "member count");
  add("multi-dimensional array",
      Bytes{}.header().rec(RecordType::BinaryArray).i32(1).u8(2).i32(2).i32(1).i32(1).u8(0).u8(8),
      "BinaryArray at offset 17", "array kind 2");
  // C3 opens a two-byte character, and 'x' can't continue it.
  add("broken UTF-8 char", Bytes{}.header().rec(RecordType::ArraySinglePrimitive).i32(1).i32(1).u8(3).u8(0xC3).u8('x'),
      "ArraySinglePrimitive at offset 17", "broken UTF-8");
  // The header counts as a record: header, array and the null at offset 26 make 3, so the null at
  // 27 is the one too many.
  add("too many records", Bytes{}.header().rec(RecordType::ArraySingleObject).i32(1).i32(5)
      .rec(RecordType::ObjectNull).rec(RecordType::ObjectNull).rec(RecordType::ObjectNull), "ObjectNull at offset 27",
      "more than 3 records", Limits{3});

  // Inline objects nested past the depth limit: each class's one member holds the next.
  Bytes deep;
  // One level takes 1 + 4 + 2 + 4 + 2 + 1 = 14 bytes, so levels start at 17, 31 and 45. With a
  // depth limit of 1 the second level is still accepted and the third, at 45, fails. The other
  // limits stay high so that they can't trip first.
  deep.header();
  for (int i = 1; i <= 40; ++i)
    deep.rec(RecordType::SystemClassWithMembersAndTypes).i32(i).str("N").i32(1).str("n").u8(2);
  deep.rec(RecordType::ObjectNull);
  v.push_back({"nesting too deep", deep.b, "SystemClassWithMembersAndTypes at offset 45", "nested deeper than 1",
               Limits{1 << 20, 1 << 24, 1 << 22, 1}});
  return v;
}

TEST(Nrbf, BadStreamsFailNamingRecordAndOffset) {
  for (const BadStream& c : BadStreams()) {
    SCOPED_TRACE(c.name);
    try {
      Read(c.bytes, c.limits);
      ADD_FAILURE() << "read succeeded";
    } catch (const FormatError& e) {
      std::string msg = e.what();
      // Searching backwards from position 0 can match just at the start, so this tests that the
      // message begins with the expected text.
      EXPECT_EQ(msg.rfind(c.expect, 0), 0u) << msg;
      EXPECT_NE(msg.find(c.detail), std::string::npos) << msg;
    }
  }
}

// One oversized value must not cost the rest of the graph: it is read
// through, kept empty and marked, and the objects after it still count.
TEST(Nrbf, OversizedValuesAreSteppedOverAndMarked) {
  // In order: records, string length, array elements. The fourth, nesting depth, keeps its
  // default.
  const Limits small{1 << 20, 4, 3};
  // [0] "abcdef" (too long), [1] 4 ints (past 3 elements), [2] 2^31-1 nulls, [3] "ok", [4] 2 ints.
  Bytes b;
  b.header().rec(RecordType::ArraySingleObject).i32(1).i32(5);
  b.rec(RecordType::BinaryObjectString).i32(2).str("abcdef");
  b.rec(RecordType::ArraySinglePrimitive).i32(3).i32(4).u8(8).i32(1).i32(2).i32(3).i32(4);
  // A five-byte null run stands for 2^31-1 elements, so the data left says nothing about the
  // array's size. Expanding the run before checking the limit would take gigabytes.
  b.rec(RecordType::ArraySingleObject).i32(4).i32(INT32_MAX).rec(RecordType::ObjectNullMultiple).i32(INT32_MAX);
  b.rec(RecordType::BinaryObjectString).i32(5).str("ok");
  b.rec(RecordType::ArraySinglePrimitive).i32(6).i32(2).u8(8).i32(7).i32(8);
  b.end();
  // The outer array's 5 elements take the budget past 3 too: it is read through all the same.
  Limits roomy = small;
  // The element budget is shared by the whole graph: the outer array uses 5 of 7 and leaves 2. The
  // 4 ints don't fit and are dropped without using any of it, so the 2 ints at the end still fit.
  roomy.maxArrayElements = 7;
  Graph g = Read(b.b, roomy).graph;
  const ArrayObject& outer = *g.at(g.root).AsArray();
  ASSERT_EQ(outer.items.size(), 5u);
  auto at = [&](size_t i) -> const Object& { return g.at(std::get<Ref>(outer.items[i])); };
  // The dropped size is what tells this string from one that was empty in the stream.
  EXPECT_EQ(at(0).AsString()->droppedBytes, 6u);
  EXPECT_EQ(at(0).AsString()->value, "");
  EXPECT_EQ(at(1).AsArray()->items.size(), 0u) << "past the 2 elements left after the outer 5";
  EXPECT_EQ(at(1).AsArray()->droppedItems, 4u);
  EXPECT_EQ(at(2).AsArray()->droppedItems, size_t(INT32_MAX));
  EXPECT_EQ(at(3).AsString()->value, "ok");
  EXPECT_EQ(at(4).AsArray()->items.size(), 2u) << "within what is left";
  EXPECT_EQ(at(4).AsArray()->droppedItems, 0u);

  // A dropped array of objects still defines them for references after it.
  Bytes refs;
  // The limit is 3 elements: the outer array takes 2, which leaves 1 for an inner array of 4, so
  // that one is dropped.
  refs.header().rec(RecordType::ArraySingleObject).i32(1).i32(2).rec(RecordType::ArraySingleObject).i32(2).i32(4);
  for (int i = 0; i < 4; ++i) refs.rec(RecordType::BinaryObjectString).i32(10 + i).str("s");
  // Id 12 belongs to the third string inside the dropped array. Its records must still be read and
  // registered, or this reference would dangle.
  refs.rec(RecordType::MemberReference).i32(12).end();
  Graph r = Read(refs.b, Limits{1 << 20, 16, 3}).graph;
  const ArrayObject& top = *r.at(r.root).AsArray();
  EXPECT_EQ(r.at(std::get<Ref>(top.items[0])).AsArray()->droppedItems, 4u);
  EXPECT_EQ(r.at(std::get<Ref>(top.items[1])).AsString()->value, "s");
}

// No Limits are passed, so the defaults have to stop this. A reader that recursed once per level
// without a bound could exhaust the stack, which can't be caught as an exception.
TEST(Nrbf, DeepNestingIsRefusedAtTheDefaultLimit) {
  Bytes deep;
  deep.header();
  for (int i = 1; i <= 100000; ++i)
    deep.rec(RecordType::SystemClassWithMembersAndTypes).i32(i).str("N").i32(1).str("n").u8(2);
  EXPECT_THROW(Read(deep.b), FormatError);
}

TEST(Nrbf, EveryTruncationFailsCleanly) {
  // The members cover different encodings: a string record, an Object slot that takes a boxed
  // value or a nested class, a bare double with no record of its own, and an array declared by its
  // class name.
  auto layout = Layout("C", "L", {{"s", TypeSpec::Of(BinaryType::String)},
                                  {"o", TypeSpec::Of(BinaryType::Object)},
                                  {"d", TypeSpec::Prim(PrimitiveType::Double)},
                                  {"a", TypeSpec::System("X[]")}});
  Graph g;
  Ref arr = g.AddArray(TypeSpec::System("X"), {std::monostate{}, std::monostate{}, g.AddString("tail")});
  // The second object of the same layout, placed inside the first, so the cuts also fall within a
  // nested object.
  Ref c2 = g.AddClass(layout, {std::monostate{}, Primitive::Int32(3), Primitive::Double(2.5), std::monostate{}});
  g.root = g.AddClass(layout, {g.AddString("head"), c2, Primitive::Double(1), arr});
  std::vector<uint8_t> bytes = Write(g);
  // The longest cut lacks just the last byte, MessageEnd, and must fail too. Work grows with the
  // square of the stream's length, so the graph is kept small.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::span<const uint8_t> cut(bytes.data(), n);
    EXPECT_THROW(Read(cut), FormatError) << "cut at " << n;
  }
  // The control: the uncut bytes do read, so the failures above come from the cuts.
  EXPECT_NO_THROW(Read(bytes));
}

TEST(Nrbf, WriterRefusesValuesThatDoNotFitTheirSlot) {
  auto layout = Layout("C", "", {{"n", TypeSpec::Prim(PrimitiveType::Int32)}, {"s", TypeSpec::Of(BinaryType::String)}});
  struct Case {
    const char* name;
    Value n, s;
  };
  Graph base;
  Ref str = base.AddString("x");
  // Each case spoils one slot and leaves the other valid, so a refusal has a single cause. Ref 99
  // names nothing, as the graph holds just the string and the class object.
  for (const Case& c : {Case{"wrong primitive kind", Primitive::Single(1), str},
                        Case{"null in a primitive member", std::monostate{}, str},
                        Case{"primitive in a string member", Primitive::Int32(1), Primitive::Int32(2)},
                        Case{"dangling ref", Primitive::Int32(1), Ref{99}}}) {
    SCOPED_TRACE(c.name);
    // A fresh copy per case keeps rejected objects from piling up; str was made for base and stays
    // valid in the copy.
    Graph g = base;
    // This stands outside the EXPECT_THROW: adding a misfit value must succeed, and the refusal
    // has to come from Write.
    g.root = g.AddClass(layout, {c.n, c.s});
    EXPECT_THROW(Write(g), FormatError);
  }
}

}  // namespace
