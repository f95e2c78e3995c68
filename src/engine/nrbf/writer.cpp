// The writer follows the format's reference order so that equal graphs give
// equal bytes: ids are handed out as objects are first met (libraries draw
// from the same counter), objects other than strings are written as
// references and queued, and a library record goes out just before the
// record that first needs it.
#include <deque>
#include <limits>
#include <string>
#include <unordered_map>

#include "engine/nrbf/nrbf.h"

namespace eng::nrbf {

namespace {

// Turns one graph into one byte stream. ids_ doubles as the visited set: 0 means not met yet, and
// an id is stored before the object is queued, so shared objects and cycles end as references. The
// queue makes the walk breadth-first without recursion, so a long linked chain costs queue space,
// not stack depth. The graph is held by reference and must outlive the writer.
class Writer {
 public:
  explicit Writer(const Graph& g) : g_(g), ids_(g.objects.size(), 0) {}

  std::vector<uint8_t> Run() {
    // Comes first because the root index subscripts ids_ and objects below; an empty graph fails
    // here whatever its root index.
    Check(g_.root);
    U8(RecordType::SerializedStreamHeader);
    I32(1);
    I32(-1);
    I32(1);
    I32(0);
    size_t root = g_.root.index;
    ids_[root] = nextId_++;
    // A string root is written inline with its id, so the queue stays empty and the stream ends
    // right after it.
    if (const StringObject* s = g_.objects[root].AsString()) {
      U8(RecordType::BinaryObjectString);
      I32(ids_[root]);
      String(s->value);
    } else {
      // If the root has a library of its own, it takes id 2 here, ahead of the libraries that its
      // members bring in when WriteClass walks them.
      EnsureLibrary(OwnLibrary(g_.objects[root]));
      queue_.push_back(root);
    }
    while (!queue_.empty()) {
      size_t index = queue_.front();
      queue_.pop_front();
      WriteObject(index);
    }
    U8(RecordType::MessageEnd);
    // out_ is a member, so a plain return would copy it. Moving it out leaves the writer spent:
    // Run serves one call.
    return std::move(out_);
  }

 private:
  const Graph& g_;
  std::vector<uint8_t> out_;
  std::vector<int32_t> ids_;
  int32_t nextId_ = 1;
  std::deque<size_t> queue_;
  std::unordered_map<std::string, int32_t> libraries_;
  // Remembers which object's record carries a layout in full. The pointer borrows the layout from
  // the graph.
  struct Written {
    const ClassLayout* layout;
    int32_t id;
  };
  std::vector<Written> layouts_;

  void Check(Ref r) const {
    if (r.index >= g_.objects.size())
      throw FormatError("reference to object " + std::to_string(r.index) + " of a graph of " +
                        std::to_string(g_.objects.size()));
  }

  void U8(uint8_t v) { out_.push_back(v); }
  void U8(RecordType t) { out_.push_back(static_cast<uint8_t>(t)); }
  // Emits the low n bytes, lowest first: 300 with n = 4 gives 2C 01 00 00. Higher bits are dropped
  // without an error, which is how Primitive cuts the narrow integer types out of bits.
  void LittleEndian(uint64_t v, size_t n) {
    for (size_t i = 0; i < n; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { LittleEndian(static_cast<uint32_t>(v), 4); }
  void Length(size_t n, const char* what) {
    if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      throw FormatError(std::string(what) + " of " + std::to_string(n) + " is too long for the format");
    I32(static_cast<int32_t>(n));
  }
  void String(const std::string& s) {
    if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
      throw FormatError("string of " + std::to_string(s.size()) + " bytes is too long for the format");
    uint32_t n = static_cast<uint32_t>(s.size());
    // The length goes out seven bits at a time, low group first, with the top bit set while more
    // follow: 300 gives AC 02. The do-while form makes an empty string still write its one zero
    // byte.
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      U8(static_cast<uint8_t>(b | (n ? 0x80 : 0)));
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }

  // Writes the bare value without a type tag, so callers either write the tag first (Item) or
  // check the value against the declared type (Slot, WriteArray).
  void Primitive(const nrbf::Primitive& p) {
    switch (p.type) {
      case PrimitiveType::Boolean: U8(p.bits ? 1 : 0); return;
      case PrimitiveType::Byte:
      case PrimitiveType::SByte: LittleEndian(p.bits, 1); return;
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16: LittleEndian(p.bits, 2); return;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single: LittleEndian(p.bits, 4); return;
      case PrimitiveType::Int64:
      case PrimitiveType::UInt64:
      case PrimitiveType::Double:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime: LittleEndian(p.bits, 8); return;
      case PrimitiveType::Decimal: String(p.text); return;
      case PrimitiveType::Char: {
        uint64_t cp = p.bits;
        if (cp >= 0x10000 || (cp >= 0xD800 && cp <= 0xDFFF))
          throw FormatError("Char value " + std::to_string(cp) + " is not one UTF-16 unit");
        // UTF-8 by size: 0x41 stays one byte, 0xE9 gives C3 A9 and 0x20AC gives E2 82 AC. No
        // four-byte form is needed because larger values were refused above.
        if (cp < 0x80) {
          U8(static_cast<uint8_t>(cp));
        } else if (cp < 0x800) {
          U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
          U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        } else {
          U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
          U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
          U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
        }
        return;
      }
    }
    throw FormatError("invalid primitive type " + std::to_string(static_cast<int>(p.type)));
  }

  // Returns a reference, hence the static empty string for objects without a library. A class
  // object with no layout also gets the empty name here; WriteClass is what rejects it.
  static const std::string& OwnLibrary(const Object& o) {
    static const std::string none;
    if (const ClassObject* c = o.AsClass()) return c->layout ? c->layout->library : none;
    if (const ArrayObject* a = o.AsArray()) return a->element.binary == BinaryType::Class ? a->element.library : none;
    return none;
  }

  // Writes a whole record, so a call that may meet a new name belongs between records. Empty and
  // known names write nothing, which lets callers announce libraries ahead of need.
  void EnsureLibrary(const std::string& name) {
    if (name.empty() || libraries_.count(name)) return;
    int32_t id = nextId_++;
    libraries_.emplace(name, id);
    U8(RecordType::BinaryLibrary);
    I32(id);
    String(name);
  }

  // TypeInfo calls this in the middle of a record, where a new library record would corrupt the
  // layout of the bytes. WriteClass and WriteArray therefore announce the library before they open
  // their record.
  int32_t LibraryId(const std::string& name) {
    EnsureLibrary(name);
    return libraries_.at(name);
  }

  // A referenced object's library is announced when the reference is made,
  // before the object itself is written.
  void PrepareValue(const Value& v) {
    if (const Ref* r = std::get_if<Ref>(&v)) {
      Check(*r);
      EnsureLibrary(OwnLibrary(g_.objects[r->index]));
    }
  }

  void TypeInfo(const TypeSpec& t) {
    switch (t.binary) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: U8(static_cast<uint8_t>(t.primitive)); break;
      case BinaryType::SystemClass: String(t.className); break;
      case BinaryType::Class:
        String(t.className);
        I32(LibraryId(t.library));
        break;
      default: break;
    }
  }

  void WriteObject(size_t index) {
    const Object& o = g_.objects[index];
    if (const ClassObject* c = o.AsClass()) return WriteClass(index, *c);
    if (const ArrayObject* a = o.AsArray()) return WriteArray(index, *a);
    // Strings are always written inline where first used; never queued.
    throw FormatError("internal: a queued string");
  }

  void WriteClass(size_t index, const ClassObject& c) {
    if (!c.layout) throw FormatError("class object without a layout");
    const ClassLayout& layout = *c.layout;
    if (c.values.size() != layout.members.size())
      throw FormatError("class " + layout.name + " has " + std::to_string(layout.members.size()) + " members but " +
                        std::to_string(c.values.size()) + " values");
    // These library records must precede the object's record, and their order fixes their ids:
    // first by value in member order, then by class-typed member, then the class's own. A null has
    // no object to ask, so the member's declared library takes its place in that order.
    for (size_t i = 0; i < c.values.size(); ++i) {
      PrepareValue(c.values[i]);
      if (std::holds_alternative<std::monostate>(c.values[i])) EnsureLibrary(layout.members[i].type.library);
    }
    for (const Member& m : layout.members)
      if (m.type.binary == BinaryType::Class) EnsureLibrary(m.type.library);
    EnsureLibrary(layout.library);

    int32_t metaId = 0;
    // Layouts match by address or by content, so equal layouts built separately share one
    // description. A metaId of 0 can mean "none found" because ids start at 1.
    for (const Written& w : layouts_)
      if (w.layout == &layout || *w.layout == layout) {
        metaId = w.id;
        break;
      }
    if (metaId) {
      U8(RecordType::ClassWithId);
      I32(ids_[index]);
      I32(metaId);
    } else {
      // The first object of a layout carries the full description and lends its id to later ones.
      // If objects 1 and 5 share a layout, 5 is written as ClassWithId, 5, 1 and then its values.
      layouts_.push_back({&layout, ids_[index]});
      U8(layout.library.empty() ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
      I32(ids_[index]);
      String(layout.name);
      Length(layout.members.size(), "member count");
      for (const Member& m : layout.members) String(m.name);
      for (const Member& m : layout.members) U8(static_cast<uint8_t>(m.type.binary));
      for (const Member& m : layout.members) TypeInfo(m.type);
      if (!layout.library.empty()) I32(libraries_.at(layout.library));
    }
    for (size_t i = 0; i < c.values.size(); ++i) Slot(c.values[i], layout.members[i].type.binary, layout, i);
  }

  // A primitive member is written bare because its type stands in the layout, so the value must
  // have exactly that type: nothing is converted and null is refused. Other members go through
  // Item, which tags a primitive with its own type if the slot is declared as Object.
  void Slot(const Value& v, BinaryType declared, const ClassLayout& layout, size_t i) {
    const Member& m = layout.members[i];
    if (declared == BinaryType::Primitive) {
      const nrbf::Primitive* p = std::get_if<nrbf::Primitive>(&v);
      if (!p || p->type != m.type.primitive)
        throw FormatError("member " + layout.name + "." + m.name + " needs a " + PrimitiveTypeName(m.type.primitive) +
                          " value");
      Primitive(*p);
      return;
    }
    if (!Item(v, declared == BinaryType::Object))
      throw FormatError("member " + layout.name + "." + m.name + " cannot hold a primitive");
  }

  // Writes one non-primitive slot; false when it is a primitive that the slot cannot hold.
  bool Item(const Value& v, bool primitivesAllowed) {
    if (std::holds_alternative<std::monostate>(v)) {
      U8(RecordType::ObjectNull);
      return true;
    }
    if (const nrbf::Primitive* p = std::get_if<nrbf::Primitive>(&v)) {
      if (!primitivesAllowed) return false;
      U8(RecordType::MemberPrimitiveTyped);
      U8(static_cast<uint8_t>(p->type));
      Primitive(*p);
      return true;
    }
    Ref r = std::get<Ref>(v);
    Check(r);
    int32_t& id = ids_[r.index];
    const Object& o = g_.objects[r.index];
    // On first meeting, a string is written in full here and later uses refer back to it. Other
    // objects get their id now and their body when the queue reaches them, so a reference may
    // point forward.
    if (id == 0) {
      id = nextId_++;
      if (const StringObject* s = o.AsString()) {
        U8(RecordType::BinaryObjectString);
        I32(id);
        String(s->value);
        return true;
      }
      queue_.push_back(r.index);
    }
    U8(RecordType::MemberReference);
    I32(id);
    return true;
  }

  // Picks the form by run length: 1 is a lone null, 2 to 255 takes a one-byte count, and 256 or
  // more a four-byte count. n must be at least 1, which WriteArray ensures by calling it once a
  // null is found.
  void Nulls(size_t n) {
    if (n == 1) {
      U8(RecordType::ObjectNull);
    } else if (n < 256) {
      U8(RecordType::ObjectNullMultiple256);
      U8(static_cast<uint8_t>(n));
    } else {
      U8(RecordType::ObjectNullMultiple);
      Length(n, "null run");
    }
  }

  void WriteArray(size_t index, const ArrayObject& a) {
    const TypeSpec& e = a.element;
    EnsureLibrary(OwnLibrary(g_.objects[index]));
    if (e.binary == BinaryType::Primitive) {
      U8(RecordType::ArraySinglePrimitive);
      I32(ids_[index]);
      Length(a.items.size(), "array length");
      U8(static_cast<uint8_t>(e.primitive));
      // Items are packed back to back with no record of their own, so a null has no form here and
      // is refused like a wrong type.
      for (const Value& v : a.items) {
        const nrbf::Primitive* p = std::get_if<nrbf::Primitive>(&v);
        if (!p || p->type != e.primitive)
          throw FormatError(std::string("an array of ") + PrimitiveTypeName(e.primitive) + " holds another value");
        Primitive(*p);
      }
      return;
    }
    if (e.binary == BinaryType::String || e.binary == BinaryType::Object) {
      U8(e.binary == BinaryType::String ? RecordType::ArraySingleString : RecordType::ArraySingleObject);
      I32(ids_[index]);
      Length(a.items.size(), "array length");
    } else {
      U8(RecordType::BinaryArray);
      I32(ids_[index]);
      U8(0);  // single-dimension
      I32(1);
      Length(a.items.size(), "array length");
      U8(static_cast<uint8_t>(e.binary));
      TypeInfo(e);
    }
    bool primitivesAllowed = e.binary == BinaryType::Object;
    // Neighbouring nulls are merged, unlike null class members, which take one record each: {null,
    // null, ref} becomes a run of 2 and then the reference. A pass may consume several items, so
    // the body advances i.
    for (size_t i = 0; i < a.items.size();) {
      if (std::holds_alternative<std::monostate>(a.items[i])) {
        size_t j = i;
        while (j < a.items.size() && std::holds_alternative<std::monostate>(a.items[j])) ++j;
        Nulls(j - i);
        i = j;
        continue;
      }
      // Must precede Item, since a new library record has to go out before the item's reference.
      PrepareValue(a.items[i]);
      if (!Item(a.items[i], primitivesAllowed)) throw FormatError("an array of objects of one class holds a primitive");
      ++i;
    }
  }
};

}  // namespace

std::vector<uint8_t> Write(const Graph& graph) { return Writer(graph).Run(); }

}  // namespace eng::nrbf
