#pragma once
// dynamic_cast for the frequent lookups by type, answered once per concrete
// class. The C++ library's dynamic_cast compares type names as strings at
// every step of its walk, which made the bots' and the battle's searches the
// larger part of a headless frame; this keeps, per looked-up type, the
// offset from an object's base to its T part for each concrete class seen.
// A concrete class fixes its layout, so the offset never changes.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace eng {

namespace detail {

// An open-addressed table from a concrete class (its type_info) to the
// offset of its T part, or kNoCast.
class CastTable {
 public:
  static constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;
  static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN + 1;

  std::ptrdiff_t Find(const std::type_info* t) const {
    if (keys_.empty()) return kUnknown;
    for (size_t i = Slot(t);; i = (i + 1) & (keys_.size() - 1)) {
      if (keys_[i] == t) return offsets_[i];
      if (!keys_[i]) return kUnknown;
    }
  }
  void Add(const std::type_info* t, std::ptrdiff_t offset) {
    if ((count_ + 1) * 2 > keys_.size()) Grow();
    size_t i = Slot(t);
    while (keys_[i]) i = (i + 1) & (keys_.size() - 1);
    keys_[i] = t;
    offsets_[i] = offset;
    ++count_;
  }

 private:
  size_t Slot(const std::type_info* t) const {
    return size_t((reinterpret_cast<uintptr_t>(t) >> 4) * 0x9E3779B97F4A7C15ull >> 20) & (keys_.size() - 1);
  }
  void Grow() {
    std::vector<const std::type_info*> keys = std::move(keys_);
    std::vector<std::ptrdiff_t> offsets = std::move(offsets_);
    keys_.assign(keys.empty() ? 64 : keys.size() * 2, nullptr);
    offsets_.assign(keys_.size(), 0);
    count_ = 0;
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i]) Add(keys[i], offsets[i]);
  }
  std::vector<const std::type_info*> keys_;
  std::vector<std::ptrdiff_t> offsets_;
  size_t count_ = 0;
};

}  // namespace detail

// dynamic_cast<T*>(p) for a polymorphic `p`, the same answer without the name
// compares once its concrete class has been seen. One table per thread.
template <class T, class Base>
T* FastCast(Base* p) {
  if (!p) return nullptr;
  thread_local detail::CastTable table;
  const std::type_info* dynamicType = &typeid(*p);
  std::ptrdiff_t offset = table.Find(dynamicType);
  if (offset == detail::CastTable::kUnknown) {
    T* t = dynamic_cast<T*>(p);
    offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(p) : detail::CastTable::kNoCast;
    table.Add(dynamicType, offset);
    return t;
  }
  if (offset == detail::CastTable::kNoCast) return nullptr;
  using Byte = std::conditional_t<std::is_const_v<Base>, const char, char>;
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(p) + offset);
}

}  // namespace eng
