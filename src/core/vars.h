#pragma once
// Shared variables, references, events and sets: data assets that connect
// components. They live for the whole run of the app and are never saved.
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"

namespace ember {

// Subscriber lists are called as they stood when the call began: one added
// during a notification waits for the next, one removed during it still runs.
template <class... Args>
class CallbackList {
 public:
  using Fn = std::function<void(Args...)>;
  int Add(Fn f) {
    int id = next_++;
    auto copy = std::make_shared<List>(*items_);
    copy->push_back({id, std::move(f)});
    items_ = std::move(copy);
    return id;
  }
  // Removes the last registration with this id.
  void Remove(int id) {
    for (auto it = items_->rbegin(); it != items_->rend(); ++it)
      if (it->first == id) {
        auto copy = std::make_shared<List>(*items_);
        copy->erase(copy->begin() + (std::distance(it, items_->rend()) - 1));
        items_ = std::move(copy);
        return;
      }
  }
  bool empty() const { return items_->empty(); }
  size_t size() const { return items_->size(); }
  // The list is never changed in place, so holding it is the snapshot.
  void Invoke(Args... args) const {
    std::shared_ptr<const List> snapshot = items_;
    for (auto& [id, f] : *snapshot) f(args...);
  }
  void Clear() { items_ = std::make_shared<List>(); }

 private:
  using List = std::vector<std::pair<int, Fn>>;
  std::shared_ptr<const List> items_ = std::make_shared<List>();
  int next_ = 1;
};

template <class T>
class VarValue {
 public:
  explicit VarValue(std::string assetName = "", T initial = T{}) : name(std::move(assetName)), _value(initial) {}
  std::string name;  // the asset's name
  std::string DeveloperDescription;
  CallbackList<T> OnChange;

  const T& Value() const { return _value; }
  // No equality test: writing the same value notifies all the same.
  void SetValue(T v) {
    _value = std::move(v);
    if (!OnChange.empty()) OnChange.Invoke(_value);
  }
  void InvokeUpdate() {
    if (!OnChange.empty()) OnChange.Invoke(_value);
  }

 private:
  T _value;
};

using boolVar = VarValue<bool>;
using intVar = VarValue<int32_t>;
using uintVar = VarValue<uint32_t>;
using longVar = VarValue<int64_t>;
using FloatVar = VarValue<float>;
using doubleVar = VarValue<double>;
using stringVar = VarValue<std::string>;
using SceneObjectVar = VarValue<eng::Ref<eng::GameObject>>;

// A fixed value or a variable's, chosen per use.
template <class T>
struct Reference {
  bool UseConstant = true;
  T ConstantValue{};
  VarValue<T>* Variable = nullptr;
  Reference() = default;
  Reference(T v) : ConstantValue(std::move(v)) {}
  T Value() const { return (UseConstant || !Variable) ? ConstantValue : Variable->Value(); }
  operator T() const { return Value(); }
};
using boolReference = Reference<bool>;
using intReference = Reference<int32_t>;
using uintReference = Reference<uint32_t>;
using longReference = Reference<int64_t>;
using FloatReference = Reference<float>;
using doubleReference = Reference<double>;
using stringReference = Reference<std::string>;
using SceneObjectReference = Reference<eng::Ref<eng::GameObject>>;

class UniteEvent {
 public:
  explicit UniteEvent(std::string assetName = "") : name(std::move(assetName)) {}
  std::string name;
  // A callback registered twice is called twice; the id identifies one registration.
  int RegisterListener(std::function<void()> cb) { return gameEvent.Add(std::move(cb)); }
  void UnRegisterListener(int id) { gameEvent.Remove(id); }
  void Raise(const void* sender = nullptr) {
    if (!gameEvent.empty()) gameEvent.Invoke();
  }
  size_t listenerCount() const { return gameEvent.size(); }

 private:
  CallbackList<> gameEvent;
};

// Reacts to an event only while enabled.
class UniteEventListener : public eng::Component {
 public:
  UniteEvent* Event = nullptr;
  std::vector<std::function<void()>> response;
  void OnEnable() override {
    registeredWith_ = Event;
    if (Event) id_ = Event->RegisterListener([this] { OnEventRaised(); });
  }
  // Unregisters from the event it registered with, even if `Event` was
  // pointed elsewhere meanwhile.
  void OnDisable() override {
    if (registeredWith_ && id_) registeredWith_->UnRegisterListener(id_);
    registeredWith_ = nullptr;
    id_ = 0;
  }
  void OnEventRaised() {
    auto calls = response;
    for (auto& c : calls) c();
  }

 private:
  UniteEvent* registeredWith_ = nullptr;
  int id_ = 0;
};

struct ISet {
  virtual ~ISet() = default;
  virtual void Clear() = 0;
};

template <class T>
std::string ItemText(const T& v) {
  if constexpr (requires { v->name(); }) {  // scene objects and assets by their name
    if (!v) return "null";
    return std::string(v->name());
  } else if constexpr (requires { std::string(v->name); }) {
    if (!v) return "null";
    return std::string(v->name);
  } else if constexpr (requires { std::string(v.name); }) {
    return std::string(v.name);
  } else if constexpr (requires(std::ostream& o) { o << v; }) {
    std::ostringstream s;
    s << v;
    return s.str();
  } else {
    return "item";
  }
}

template <class T>
class UniteSet : public ISet {
 public:
  explicit UniteSet(std::string assetName = "") : name(std::move(assetName)) {}
  std::string name;
  CallbackList<T> OnAdd;
  CallbackList<T> OnRemove;
  std::vector<T> Items;

  void Add(const T& item) {
    eng::Log::Info("Trying to add" + ItemText(item));
    for (auto& i : Items)
      if (i == item) return;
    OnAdd.Invoke(item);
    Items.push_back(item);
  }
  void Remove(const T& item) {
    for (auto it = Items.begin(); it != Items.end(); ++it)
      if (*it == item) {
        OnRemove.Invoke(item);
        // The subscribers may have changed the list; remove the first occurrence now.
        for (auto jt = Items.begin(); jt != Items.end(); ++jt)
          if (*jt == item) {
            Items.erase(jt);
            break;
          }
        return;
      }
  }
  void Clear() override { Items.clear(); }
};

class ClearSetOnAwake : public eng::Component {
 public:
  ISet* set = nullptr;
  void Awake() override {
    if (set) set->Clear();
  }
};

}  // namespace ember
