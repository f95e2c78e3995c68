#pragma once
// What every tween and sequence has: playback, loops, its place on its
// parent's timeline, its target and its callbacks. Each step kind derives from
// Node and adds only what it needs; the timeline walk drives them all through
// the few virtual calls below.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace eng::tween::detail {

inline constexpr double kInf = std::numeric_limits<double>::infinity();
// Frame times that land this close to an event are moved onto it, so float
// rounding of 1/60 s steps never shifts a callback by a frame.
inline constexpr double kSnap = 1e-5;
// Below this two timeline positions are the same moment.
inline constexpr double kTiny = 1e-9;
// An advance that would cross more loops than this skips ahead instead of freezing.
inline constexpr int64_t kMaxCyclesPerAdvance = 10000;

struct Guard;

struct Node {
  Node() = default;
  Node(Node&&) = default;
  Node& operator=(Node&&) = default;
  virtual ~Node() = default;

  // ---- the step: what differs between a tween and a sequence

  // Reads what a run starts from, once per run; false when the target is gone.
  virtual bool Begin() { return true; }
  // The start of a forward loop: values at 0 and everything placed at 0.
  virtual void EnterPoint(bool silent, Guard& g) = 0;
  // Moves the playhead to `p1` within the current loop.
  virtual void MoveInCycle(double p1, bool silent, Guard& g) = 0;
  // Silently back to the start, or on to the end, of everything it holds.
  virtual void RewindParts() {}
  virtual void WindPartsToEnd() {}
  // Writes its own value at its start, or at the playhead, silently.
  virtual void ShowStart() {}
  virtual void ShowPosition() {}
  // Marks this and everything it holds killed; the newly killed are listed.
  virtual void MarkKilled(std::vector<Node*>* newlyKilled);
  // Marks the tree killed and runs OnKill for every part that was alive, inner ones first.
  virtual void KillTree();
  // Back into the free pool with a new generation, everything it held destroyed.
  virtual void Recycle() = 0;

  // ---- state shared by every kind

  LoopType loopType = LoopType::Restart;
  bool inUse = false;
  bool killed = false;
  bool hasLife = false;
  // Playback of a root.
  bool playing = true;
  bool autoKill = true;
  bool unscaled = false;
  bool delayDone = false;
  bool completeRequested = false;
  bool killRequested = false;
  // Position flags.
  bool entered = false;     // the start of the current run was processed
  bool started = false;     // start values read, OnStart fired
  bool cycleEnded = false;  // the playhead sits on the end of `cycle`, its step reported
  bool done = false;        // at the end of the last loop
  // Events inside a loop (a sequence's timeline); a plain tween's only events are its loop ends.
  bool hasInnerEvents = false;
  int loops = 1;
  int sweeping = 0;  // an advance or completion of this tree is on the stack
  uint32_t gen = 1;
  uint32_t epoch = 0;  // bumped by restart/kill so an interrupted advance stops
  Node* parent = nullptr;
  // Timing. `duration` is one loop; nested delays are folded into placement.
  double duration = 0;
  // Position: the loop `cycle` and the playhead `pos` inside it (mirrored in
  // the backward loops of a yoyo, so it is always the time on the timeline).
  int64_t cycle = 0;
  double pos = 0;
  double delay = 0;
  double elapsedDelay = 0;
  std::function<void()> onUpdate;
  const void* key = nullptr;
  std::weak_ptr<const void> life;
  // OnStart, OnStepComplete, OnComplete and OnKill. Made when the first is
  // set: most tweens have none, and without them the fields every advance
  // reads share fewer cache lines.
  struct Events {
    std::function<void()> start, step, complete, kill;
  };
  std::unique_ptr<Events> events;

 protected:
  // Resets `self` to a fresh T in place and hands the slot back to the pool.
  // Captured state is destroyed only after that, so destructors that call
  // into the library see a consistent state.
  template <class T>
  static void RecycleAs(T* self);
};

// Notices a restart or kill of the tree under an advance, which then stops.
struct Guard {
  Node* root;
  uint32_t epoch;
  explicit Guard(Node* r) : root(r), epoch(r->epoch) {}
  bool ok() const { return !root->killed && root->epoch == epoch; }
};

inline bool Alive(const Node* n, const Guard& g) { return g.ok() && !n->killed; }

inline Node* RootOf(Node* n) {
  while (n->parent) n = n->parent;
  return n;
}

inline bool CycleForward(const Node* n, int64_t k) { return n->loopType != LoopType::Yoyo || (k % 2) == 0; }

// All loops laid end to end.
inline double FullLen(const Node* n) {
  if (n->duration <= 0) return 0;
  return n->loops < 0 ? kInf : n->duration * n->loops;
}

// Total time played, loops included.
inline double TauOf(const Node* n) {
  if (!n->entered) return 0;
  if (n->done) return FullLen(n);
  double d = n->duration;
  return static_cast<double>(n->cycle) * d + (CycleForward(n, n->cycle) ? n->pos : d - n->pos);
}

// Durations and times from callers: anything but a positive finite number is 0.
inline float Sane(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

// Runs a stored callback. It is moved out while it runs, so the callback may
// replace itself or grow the vector that holds it without pulling the ground
// from under its own feet.
inline void Fire(std::function<void()>& slot) {
  if (!slot) return;
  std::function<void()> fn = std::move(slot);
  slot = nullptr;
  fn();
  if (!slot) slot = std::move(fn);
}

// One address per node class, so the pool knows what a free slot holds.
template <class T>
const void* KindOf() {
  static const char kTag = 0;
  return &kTag;
}

// Fires one of the node's events, if it was set.
inline void FireEvent(Node* n, std::function<void()> Node::Events::*which) {
  if (n->events) Fire(n->events.get()->*which);
}

// The pool takes a recycled slot back (library.cpp).
void ReturnToPool(Node* blank, const void* kind);

template <class T>
void Node::RecycleAs(T* self) {
  T old = std::move(*self);
  uint32_t g = self->gen + 1;
  *self = T{};
  self->gen = g == 0 ? 1 : g;
  ReturnToPool(self, KindOf<T>());
}

}  // namespace eng::tween::detail
