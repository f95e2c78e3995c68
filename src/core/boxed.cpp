/*
 * Keeps keys unique by a linear scan in insertion order, so adding a key again swaps its value and
 * leaves its position unchanged.
 */
#include "core/boxed.h"

namespace ember {

void ParamMap::Add(const std::string& key, Boxed v) {
  for (auto& [k, old] : items_)
    if (k == key) {
      old = std::move(v);
      return;
    }
  items_.emplace_back(key, std::move(v));
}

bool ParamMap::Contains(const std::string& key) const { return Find(key) != nullptr; }

const Boxed* ParamMap::Find(const std::string& key) const {
  for (auto& [k, v] : items_)
    if (k == key) return &v;
  return nullptr;
}

}  // namespace ember
