#pragma once
// A function at a moment of a sequence's timeline. It fires when the playhead
// reaches or passes that moment moving forward.
#include <functional>
#include <utility>

namespace eng::tween::detail {

class CallbackStep {
 public:
  CallbackStep() = default;
  explicit CallbackStep(std::function<void()> fn) : fn_(std::move(fn)) {}

  // Runs the step `find()` returns. The function is moved out while it runs,
  // so it may replace itself or grow the list that holds its step; `find` looks
  // the step up again afterwards (null once it is gone).
  template <class Find>
  static void Fire(Find find) {
    CallbackStep* step = find();
    if (!step->fn_) return;
    std::function<void()> fn = std::move(step->fn_);
    step->fn_ = nullptr;
    fn();
    step = find();
    if (step && !step->fn_) step->fn_ = std::move(fn);
  }

 private:
  std::function<void()> fn_;
};

}  // namespace eng::tween::detail
