#pragma once
// Routines: C++20 coroutines owned by a component.
//   Routine Blink(Image* img) { while (true) { ...; co_await Seconds{0.5f}; } }
//   StartRoutine(Blink(img));
// A routine may co_await another Routine, which runs to its end first.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace eng {

struct NextFrame {};
struct EndOfFrame {};
struct Seconds { float value; };
struct RealSeconds { float value; };
// A wait's condition may capture only what needs no destructor (pointers,
// numbers, Refs held elsewhere): GCC 12 destroys the temporaries of a
// co_await operand twice, so a captured string or shared_ptr would be freed
// twice. Keep such state in the routine's locals and capture a pointer to it.
template <class F>
constexpr void CheckWaitCondition() {
  static_assert(std::is_trivially_destructible_v<F>,
                "a wait condition must capture only trivially destructible values (pointers, numbers)");
}
struct Until {
  template <class F>
  Until(F f) : condition(std::move(f)) {
    CheckWaitCondition<F>();
  }
  std::function<bool()> condition;
};
struct While {
  template <class F>
  While(F f) : condition(std::move(f)) {
    CheckWaitCondition<F>();
  }
  std::function<bool()> condition;
};

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until };

struct RoutineState;

struct Routine {
  struct promise_type {
    // Set while suspended on a wait; read by the scheduler.
    WaitKind wait = WaitKind::None;
    float until = 0;  // a time to reach, scaled or real
    int frame = 0;    // the frame the wait began in
    std::function<bool()> condition;
    std::coroutine_handle<promise_type> child;   // nested routine being awaited
    std::coroutine_handle<promise_type> parent;  // who awaits this one
    std::exception_ptr error;

    Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto p = h.promise().parent;
        if (p) {
          p.promise().child = {};
          return p;  // resume the awaiting routine at once
        }
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    // Waits other than the end of the frame resume on a later frame than the
    // one they were entered in.
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(EndOfFrame);
    std::suspend_always await_transform(Seconds s);
    std::suspend_always await_transform(RealSeconds s);
    // By rvalue reference and moved from: GCC 12 destroys a co_await
    // operand's temporaries twice, which is harmless only for an empty one.
    std::suspend_always await_transform(Until&& u);
    std::suspend_always await_transform(While&& w);
    struct ChildAwaiter {
      std::coroutine_handle<promise_type> child;
      bool await_ready() { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) {
        self.promise().child = child;
        self.promise().wait = WaitKind::None;
        child.promise().parent = self;
        return child;  // run the child at once, up to its first wait
      }
      void await_resume() {}
    };
    ChildAwaiter await_transform(Routine&& r);
  };

  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle(h) {}
  Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle) handle.destroy();
      handle = std::exchange(o.handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle) handle.destroy();
  }
  Handle release() { return std::exchange(handle, {}); }

  Handle handle;
};

// Identifies a started routine so it can be stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool running() const;
  explicit operator bool() const { return running(); }

 private:
  friend class Engine;
  friend class Component;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  std::weak_ptr<RoutineState> state_;
};

}  // namespace eng
