#pragma once
// The kinds of value the save store keeps. Arrays, lists and stacks are held
// by reference: whoever reads one gets the very object stored, so a change in
// place reaches the file at the next write.
//
// (Interface fixed by the lead for every user of the store: keep these names
// and shapes; add to them if the file layer needs more.)
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ember {

// The tutorial stage as the store keeps it: the enum's underlying value and,
// for the file, the member's name.
struct TutorialStageValue {
  int32_t value = -1;
  bool operator==(const TutorialStageValue&) const = default;
};

struct IntArray : std::vector<int32_t> {
  using std::vector<int32_t>::vector;
};
struct IntList : std::vector<int32_t> {
  using std::vector<int32_t>::vector;
};
struct StringList : std::vector<std::string> {
  using std::vector<std::string>::vector;
};
// A checkpoint: the 11 stats and the node index.
struct Checkpoint {
  std::shared_ptr<IntArray> stats;
  int32_t node = 0;
};
// Last in, first out: back() is the top.
struct CheckpointStack {
  std::vector<Checkpoint> items;
  void Push(Checkpoint c) { items.push_back(std::move(c)); }
  Checkpoint Pop() {
    Checkpoint c = items.back();
    items.pop_back();
    return c;
  }
  const Checkpoint& Peek() const { return items.back(); }
  size_t Count() const { return items.size(); }
  void Clear() { items.clear(); }
};

using IntArrayPtr = std::shared_ptr<IntArray>;
using IntListPtr = std::shared_ptr<IntList>;
using StringListPtr = std::shared_ptr<StringList>;
using CheckpointStackPtr = std::shared_ptr<CheckpointStack>;

// std::monostate is null.
using SaveValue = std::variant<std::monostate, int32_t, bool, float, TutorialStageValue, IntArrayPtr, IntListPtr,
                               StringListPtr, CheckpointStackPtr>;

// No value: nothing stored, or an empty shared array, list or stack.
bool IsNull(const SaveValue& v);

// The type name a conversion error reports for a stored value.
std::string SaveValueTypeName(const SaveValue& v);

struct SaveEntry {
  std::string key;
  SaveValue value;
};

}  // namespace ember
