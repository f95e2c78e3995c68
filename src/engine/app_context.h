#pragma once
// What one run of the app holds for its whole length: the save store, the
// scene loader's and the audio's state, the turn state, caches and counters.
// The app makes one before its engine; a restart (a test quitting the app and
// starting it again on the same data folder) drops it and makes a new one, so
// nothing of the last run is left and no store has to remember to forget.
//
// Each module keeps its process-wide state in one plain struct of its own and
// reaches it with `eng::AppContext::Current().Get<ThatStruct>()`; the struct
// is made empty on its first use in a run and destroyed with the run.
#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

namespace eng {

class AppContext {
 public:
  // The new context is current until it is destroyed (or a newer one is made).
  AppContext();
  ~AppContext();
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // The newest live context. A program that makes none (a unit test, a tool
  // command) runs on one made for the whole process.
  static AppContext& Current();

  // Safe from the art's worker threads too: a store is made once, under a
  // lock, and found without one.
  template <class T>
  T& Get() {
    const size_t slot = SlotOf<T>();
    if (Store* found = stores_[slot].load(std::memory_order_acquire)) return static_cast<Holder<T>*>(found)->value;
    return static_cast<Holder<T>*>(Make(slot, []() -> Store* { return new Holder<T>(); }))->value;
  }

 private:
  struct Store {
    virtual ~Store() = default;
  };
  template <class T>
  struct Holder final : Store {
    T value{};
  };
  static constexpr size_t kMaxStores = 128;

  static size_t NewSlot();
  template <class T>
  static size_t SlotOf() {
    static const size_t slot = NewSlot();
    return slot;
  }
  Store* Make(size_t slot, Store* (*make)());

  std::array<std::atomic<Store*>, kMaxStores> stores_{};  // by slot; owned
  std::vector<size_t> made_;                              // slots in the order made, destroyed backwards
  std::mutex making_;
};

}  // namespace eng
