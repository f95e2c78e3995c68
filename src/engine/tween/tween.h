#pragma once
// The tween library: value tweens, punches, shakes and sequences (timelines),
// advanced once per frame by the engine through UpdateAll.
//
// Rules the game's timing relies on:
// - Everything autoplays. A new tween or sequence gets its first advance at the
//   next UpdateAll (the same frame when it is made before the tween step). A
//   tween put into a sequence leaves independent play; the sequence drives it.
// - Start values are read when a tween starts to run: after its delay, or when
//   its sequence's playhead first reaches it. Restart() and loops reuse the
//   values read at that first start, so repeated runs replay the same motion.
// - Callbacks placed on a sequence fire when the playhead reaches or passes
//   their time moving forward, in timeline order (equal times: in the order
//   they were added; prepended items first). During the backward half of a
//   yoyo loop the motion plays in reverse but callbacks, nested OnStart and
//   OnComplete stay silent, so a yoyo of N loops runs each callback once per
//   forward half. A zero-length sequence runs all its callbacks at once.
// - Times within 10 microseconds of an event snap to it, so a callback at
//   0.1 s fires on frame 6 of 1/60 s steps whatever the float rounding.
// - A frame of zero (or negative) time does nothing: time scale 0 freezes
//   scaled tweens completely; unscaled ones (SetUpdate(true)) go on.
// - A finished tween is killed and its memory reused; a handle to it then
//   reads as inactive and ignores every call. Handles never dangle.
// - Tweens bound to a target whose life has expired are killed silently (no
//   callbacks at all) before they would touch it again.
// - Callbacks may create, kill, complete or restart any tween, the firing one
//   and its sequences included. Kill and Restart stop the interrupted advance
//   where it is; Complete asked of the advancing tween waits until that
//   advance is done, then plays the rest. Main thread only.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>

#include "engine/math.h"
#include "engine/tween/ease.h"

namespace eng::tween {

enum class LoopType : uint8_t {
  Restart,      // each loop starts over from the beginning
  Yoyo,         // every other loop plays backwards
  Incremental,  // each loop continues from where the last ended (sequences: as Restart)
};

enum class RotateMode : uint8_t {
  Fast,           // each Euler angle takes the short way round (at most 180 degrees)
  FastBeyond360,  // the angles are tweened as given: 720 spins twice
};

namespace detail {
struct Node;
struct Access;
}

// What every tween and sequence answers. A default-constructed handle refers
// to nothing; every call on it is ignored.
class Handle {
 public:
  Handle() = default;

  // Refers to something (which may since have finished); like a non-null reference.
  explicit operator bool() const { return node_ != nullptr; }
  bool operator==(const Handle& o) const { return node_ == o.node_ && gen_ == o.gen_; }

  // Not yet killed (finished tweens are killed unless SetAutoKill(false)).
  bool IsActive() const;
  // Active, not paused and not at its end.
  bool IsPlaying() const;
  // Reached its end (only observable with SetAutoKill(false)).
  bool IsComplete() const;
  // Inside a sequence, so its root sequence controls it.
  bool IsNested() const;
  // Seconds played, delay excluded; with loops: across all loops so far.
  float Elapsed(bool includeLoops = true) const;
  // One loop, or all loops (infinity for endless loops).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const;

 protected:
  Handle(detail::Node* n, uint32_t gen) : node_(n), gen_(gen) {}
  detail::Node* Live() const;

  void PlayImpl() const;
  void PauseImpl() const;
  void RestartImpl() const;
  void KillImpl(bool complete) const;
  void CompleteImpl() const;
  void SetDelayImpl(float seconds) const;
  void SetLoopsImpl(int loops, LoopType type) const;
  void SetUpdateImpl(bool unscaled) const;
  void SetAutoKillImpl(bool autoKill) const;
  void SetTargetImpl(const void* key, std::weak_ptr<const void> life, bool bindLife) const;
  enum class Event : uint8_t { Start, Update, StepComplete, Complete, Kill };
  void SetCallbackImpl(Event which, std::function<void()> fn) const;

  friend class Sequence;
  friend struct detail::Access;
  detail::Node* node_ = nullptr;
  uint32_t gen_ = 0;
};

// Options and controls shared by tweens and sequences; each returns the handle
// for chaining. Control calls on a nested tween are ignored, except Kill,
// which takes it out of its sequence's play (the sequence's timing stays).
template <class Self>
class Options : public Handle {
 public:
  Options() = default;

  Self& Play() { PlayImpl(); return self(); }
  Self& Pause() { PauseImpl(); return self(); }
  // From the beginning, delay included, with the start values of the first run.
  Self& Restart() { RestartImpl(); return self(); }
  // complete=true first plays every remaining step (callbacks included) to the end.
  void Kill(bool complete = false) { KillImpl(complete); }
  // Plays every remaining step to the end at once, then finishes as usual.
  // Endless loops end with the current loop.
  Self& Complete() { CompleteImpl(); return self(); }

  // Timing is fixed once a tween is put into a sequence: set it before.
  Self& SetDelay(float seconds) { SetDelayImpl(seconds); return self(); }
  // loops: 1 plays once, -1 loops forever (inside a sequence: once).
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) { SetLoopsImpl(loops, type); return self(); }
  // true: advanced by unscaled time, so it runs while time scale is 0.
  // Inside a sequence the outermost sequence's setting counts.
  Self& SetUpdate(bool unscaled) { SetUpdateImpl(unscaled); return self(); }
  // false: stays alive (paused at its end) after finishing, for Restart().
  Self& SetAutoKill(bool autoKill) { SetAutoKillImpl(autoKill); return self(); }
  // Key for IsTweening/Kill(key); `life` (a weak_from_this()) ends the tween
  // silently once it expires.
  Self& SetTarget(const void* key, std::weak_ptr<const void> life) {
    SetTargetImpl(key, std::move(life), true);
    return self();
  }
  Self& SetTarget(const void* key) { SetTargetImpl(key, {}, false); return self(); }

  // After the delay, once per run (not again on loops or Restart).
  Self& OnStart(std::function<void()> fn) { SetCallbackImpl(Event::Start, std::move(fn)); return self(); }
  // Every time its values are applied.
  Self& OnUpdate(std::function<void()> fn) { SetCallbackImpl(Event::Update, std::move(fn)); return self(); }
  // At the end of every loop.
  Self& OnStepComplete(std::function<void()> fn) { SetCallbackImpl(Event::StepComplete, std::move(fn)); return self(); }
  // At the end of the last loop; nested: each time its sequence plays past its end.
  Self& OnComplete(std::function<void()> fn) { SetCallbackImpl(Event::Complete, std::move(fn)); return self(); }
  // When killed, by anyone, after completing too; not on a silent kill
  // (expired target, ResetAll).
  Self& OnKill(std::function<void()> fn) { SetCallbackImpl(Event::Kill, std::move(fn)); return self(); }

 protected:
  Options(detail::Node* n, uint32_t gen) : Handle(n, gen) {}

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

// A tween of one value between a start read at start time and an end.
class Tween : public Options<Tween> {
 public:
  Tween() = default;

  // Library default (SetDefaultEase) unless set. Back uses `overshoot`.
  Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
  // A custom curve from progress [0, 1] to eased progress; should map 0 to 0 and 1 to 1.
  Tween& SetEase(std::function<float(float)> curve);
  // Rounds every value written to whole numbers.
  Tween& SetSnapping(bool snap);
  // The end (or, for From tweens, the start) is an offset from the value at start.
  Tween& SetRelative(bool relative = true);

 private:
  friend struct detail::Access;
  Tween(detail::Node* n, uint32_t gen) : Options(n, gen) {}
};

// A timeline of tweens, nested sequences, intervals and callbacks. Placement
// is fixed when an item is added: growing a nested sequence later extends its
// parent but moves nothing already placed. Items may be added while it plays;
// an item placed behind the playhead waits for the next loop or Restart.
// A tween can be in one sequence only and must not have started running.
class Sequence : public Options<Sequence> {
 public:
  Sequence() = default;

  // At the current end.
  Sequence& Append(const Handle& t);
  // Parallel with the last tween added by Append, Join, Insert or Prepend
  // (intervals and callbacks do not count); at 0 if there is none.
  Sequence& Join(const Handle& t);
  // At `time` seconds; the sequence grows if it ends later.
  Sequence& Insert(float time, const Handle& t);
  // At 0, pushing everything already there later by its length. The
  // Prepend calls are refused once the sequence has started.
  Sequence& Prepend(const Handle& t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  // At `time`; the sequence grows to reach it.
  Sequence& InsertCallback(float time, std::function<void()> fn);
  // At 0, before anything else at 0; moves nothing.
  Sequence& PrependCallback(std::function<void()> fn);

 private:
  friend struct detail::Access;
  Sequence(detail::Node* n, uint32_t gen) : Options(n, gen) {}
};

template <class T>
using Getter = std::function<T()>;
template <class T>
using Setter = std::function<void(T)>;

// Tweens of a value through its getter and setter, for float, Vec2, Vec3 and
// Color (the type follows `end`).
Tween ToFloat(Getter<float> get, Setter<float> set, float end, float duration);
Tween ToVec2(Getter<Vec2> get, Setter<Vec2> set, Vec2 end, float duration);
Tween ToVec3(Getter<Vec3> get, Setter<Vec3> set, Vec3 end, float duration);
Tween ToColor(Getter<Color> get, Setter<Color> set, Color end, float duration);
// From `start` to the value read at start time.
Tween FromFloat(Getter<float> get, Setter<float> set, float start, float duration);
Tween FromVec2(Getter<Vec2> get, Setter<Vec2> set, Vec2 start, float duration);
Tween FromVec3(Getter<Vec3> get, Setter<Vec3> set, Vec3 start, float duration);
Tween FromColor(Getter<Color> get, Setter<Color> set, Color start, float duration);

template <class T, class G, class S>
Tween To(G&& get, S&& set, T end, float duration) {
  if constexpr (std::is_same_v<T, float>) return ToFloat(std::forward<G>(get), std::forward<S>(set), end, duration);
  else if constexpr (std::is_same_v<T, Vec2>) return ToVec2(std::forward<G>(get), std::forward<S>(set), end, duration);
  else if constexpr (std::is_same_v<T, Vec3>) return ToVec3(std::forward<G>(get), std::forward<S>(set), end, duration);
  else if constexpr (std::is_same_v<T, Color>) return ToColor(std::forward<G>(get), std::forward<S>(set), end, duration);
  else static_assert(sizeof(T) == 0, "tween::To animates float, Vec2, Vec3 or Color");
}
template <class T, class G, class S>
Tween From(G&& get, S&& set, T start, float duration) {
  if constexpr (std::is_same_v<T, float>) return FromFloat(std::forward<G>(get), std::forward<S>(set), start, duration);
  else if constexpr (std::is_same_v<T, Vec2>) return FromVec2(std::forward<G>(get), std::forward<S>(set), start, duration);
  else if constexpr (std::is_same_v<T, Vec3>) return FromVec3(std::forward<G>(get), std::forward<S>(set), start, duration);
  else if constexpr (std::is_same_v<T, Color>) return FromColor(std::forward<G>(get), std::forward<S>(set), start, duration);
  else static_assert(sizeof(T) == 0, "tween::From animates float, Vec2, Vec3 or Color");
}

// A rotation to Euler angles (degrees).
Tween ToRotation(Getter<Quat> get, Setter<Quat> set, Vec3 endEuler, float duration,
                 RotateMode mode = RotateMode::Fast);

// Punch: swings around the start value toward `punch` and back, dying away,
// and ends exactly on the start value. `vibrato`: swings per second;
// `elasticity` (0..1): how far it swings past the start on the way back.
// Punches and shakes are Linear unless SetEase says otherwise.
Tween Punch(Getter<Vec3> get, Setter<Vec3> set, Vec3 punch, float duration, int vibrato = 10,
            float elasticity = 1);
Tween Punch(Getter<Vec2> get, Setter<Vec2> set, Vec2 punch, float duration, int vibrato = 10,
            float elasticity = 1);
Tween Punch(Getter<float> get, Setter<float> set, float punch, float duration, int vibrato = 10,
            float elasticity = 1);
// A punch of the rotation by Euler offsets: (0, 0, 45) punches 45 degrees about the depth axis.
Tween PunchRotation(Getter<Quat> get, Setter<Quat> set, Vec3 punchEuler, float duration,
                    int vibrato = 10, float elasticity = 1);

// Shake: jumps between random offsets within `strength` (per axis), each next
// one roughly opposite the last (within `randomness` degrees), `vibrato` moves
// per second, shrinking to nothing when `fadeOut`; ends exactly on the start value.
Tween Shake(Getter<Vec3> get, Setter<Vec3> set, float duration, Vec3 strength, int vibrato = 10,
            float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween Shake(Getter<Vec2> get, Setter<Vec2> set, float duration, Vec2 strength, int vibrato = 10,
            float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(Getter<Quat> get, Setter<Quat> set, float duration, Vec3 strengthEuler,
                    int vibrato = 10, float randomness = 90, bool fadeOut = true);

// An empty sequence, playing (it finishes at its first advance unless filled first).
Sequence NewSequence();
// Calls `fn` once `delay` seconds have passed.
Sequence DelayedCall(float delay, std::function<void()> fn, bool unscaled = false);

// ---- library-wide

// The engine's tween step, once per frame.
void UpdateAll(float scaledDt, float unscaledDt);
// Kills every tween without callbacks (app restart). Settings stay.
void ResetAll();

// The ease of tweens created from now on that do not set their own (OutQuad at first).
void SetDefaultEase(Ease ease);
Ease DefaultEase();

// Uniform draws in [0, 1] for shakes; nullptr restores the built-in seeded source.
void SetRandomSource(std::function<float()> uniform01);

// A live tween or sequence is bound to `key`, or a nested tween of `key` is between
// its start and its end in a live sequence.
bool IsTweening(const void* key);
// Kills every tween and sequence bound to `key` (nested ones leave their
// sequence's play). Returns how many.
int Kill(const void* key, bool complete = false);

// Diagnostics: live roots (tweens and sequences not inside a sequence), and
// tweens held by the library in all, pooled ones included.
int ActiveCount();
int PoolSize();

}  // namespace eng::tween
