#pragma once
// Values handed around in parameter maps (analytics reports). The exact
// alternative matters: reports take 32-bit and 64-bit integers, doubles and
// strings and skip the rest.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ember {

struct BoxedEnum {  // an enumeration value: carried, never reported as a number
  std::string type;
  int32_t value = 0;
};

using StringIntMap = std::map<std::string, int32_t>;
using Boxed = std::variant<std::monostate, int32_t, int64_t, double, float, bool, std::string, StringIntMap, BoxedEnum>;

// A map from names to boxed values that enumerates in insertion order.
class ParamMap {
 public:
  void Add(const std::string& key, Boxed v);  // replaces an existing key in place
  void Clear() { items_.clear(); }
  bool Contains(const std::string& key) const;
  const Boxed* Find(const std::string& key) const;
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::pair<std::string, Boxed>> items_;
};

}  // namespace ember
