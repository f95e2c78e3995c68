#pragma once
// A sequence: a timeline of nested tweens and sequences and of callbacks,
// played as one. Placement is fixed when an item is added.
#include <functional>
#include <vector>

#include "engine/tween/callback_step.h"
#include "engine/tween/node.h"

namespace eng::tween::detail {

struct Item {
  double start = 0;      // position on the owning sequence's timeline
  Node* node = nullptr;  // a nested tween or sequence; null for a callback
  CallbackStep callback;
};

struct SequenceNode final : Node {
  SequenceNode() { hasInnerEvents = true; }

  std::vector<Item> items;  // in the order added; prepended ones first
  double lastPlaced = 0;    // where the last tween went, for Join

  // The step: moves the children and fires the callbacks for the playhead
  // going from `a` to `b` with no event strictly between. `inclusive`: events
  // at `a` itself are due too (the start of a forward loop).
  void Step(double a, double b, bool inclusive, bool cbSilent, Guard& g);

  // The earliest event strictly between playheads `a` and `b` of one loop; `b` when none.
  double NextEvent(double a, double b) const;
  void EnterPoint(bool silent, Guard& g) override;
  void MoveInCycle(double p1, bool silent, Guard& g) override;
  void RewindParts() override;
  void WindPartsToEnd() override;
  void MarkKilled(std::vector<Node*>* newlyKilled) override;
  void KillTree() override;
  void Recycle() override;
  // Holds tweens and no callbacks, and every one of them ended with its target.
  bool OnlyDeadParts() const;

  // ---- placement

  // Takes `c` in; false (and a log line naming `op`) when it cannot be.
  bool Adopt(Node* c, const char* op);
  // Puts an adopted `c` at `at` (its delay added), at the front of the list or the back.
  void PlaceNode(Node* c, double at, bool front);
  void PlaceCallback(double at, std::function<void()> fn, bool front);
  // Everything placed moves `by` later.
  void Shift(double by);
  // The timeline reaches at least `to`.
  void Extend(double to);
  // Prepending renumbers the items, which a running timeline walks by index.
  bool CanPrepend(const char* op) const;
  // The room a child takes on this timeline: its delay, then its loops.
  static double Footprint(const Node* c) { return c->delay + FullLen(c); }

 private:
  void GrowParents();
};

inline SequenceNode* AsSequence(Node* n) { return static_cast<SequenceNode*>(n); }
inline const SequenceNode* AsSequence(const Node* n) { return static_cast<const SequenceNode*>(n); }

}  // namespace eng::tween::detail
