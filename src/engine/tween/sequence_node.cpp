/*
 * Plays a timeline of nested tweens and callbacks by cutting each move of the playhead at the
 * events in between. MoveInCycle asks NextEvent for the nearest one, Step brings the children
 * there and fires what is due, and this repeats up to the target, so a long frame still runs
 * things in timeline order. Placement fills the same item list: a child passes Adopt before
 * PlaceNode, and a changed length travels up through GrowParents.
 */
#include "engine/tween/sequence_node.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/tween/library.h"
#include "engine/tween/timeline.h"

namespace eng::tween::detail {

// Forwards, a callback is due after `a` and up to `b`: with one at 1, the step 0 to 1 fires it and
// the step 1 to 2 does not. `inclusive` covers time 0, which no earlier step of the loop could
// have ended on.
void SequenceNode::Step(double a, double b, bool inclusive, bool cbSilent, Guard& g) {
  if (b >= a) {
    for (size_t i = 0; i < items.size(); ++i) {
      const double s = items[i].start;
      if (Node* c = items[i].node) {
        if (c->killed || b < s - kTiny) continue;
        // Reaching `s` itself sweeps the child to 0, which enters it. Later times are capped at
        // its full length: with start 2 and two loops of 1 s, b = 5 sweeps it to 2.
        Sweep(c, std::min(std::max(b - s, 0.0), FullLen(c)), cbSilent, g);
      } else if (!cbSilent && ((s > a + kTiny && s <= b + kTiny) || (inclusive && std::fabs(s - a) <= kTiny))) {
        // Looked up by index instead of held as a pointer, since a callback that adds items can
        // reallocate the vector.
        CallbackStep::Fire([this, i] { return i < items.size() ? &items[i].callback : nullptr; });
      }
      if (!Alive(this, g)) return;
    }
  } else {
    // Backwards the timeline unwinds in reverse order and says nothing.
    for (size_t i = items.size(); i-- > 0;) {
      Node* c = items[i].node;
      if (!c || c->killed || !c->entered) continue;
      Sweep(c, std::clamp(b - items[i].start, 0.0, FullLen(c)), true, g);
      if (!Alive(this, g)) return;
    }
  }
}

double SequenceNode::NextEvent(double a, double b) const {
  double best = b;
  const bool fwd = b > a;
  auto consider = [&](double t) {
    if (fwd ? (t > a + kTiny && t < best) : (t < a - kTiny && t > best)) best = t;
  };
  for (const Item& it : items) {
    if (!it.node) {
      if (fwd) consider(it.start);
      continue;
    }
    const Node* c = it.node;
    if (c->killed) continue;
    const double s = it.start, len = FullLen(c), e = s + len;
    consider(s);
    consider(e);
    // `best` may already be drawn in, so only the remaining span is searched inside the child.
    // With a child at 2, a move from 0 to 5 is first cut at 2; its inner events are looked for
    // from there.
    const double lo = std::min(a, best), hi = std::max(a, best);
    if (len > 0 && lo < e && hi > s) {
      double ta = std::clamp(a - s, 0.0, len), tb = std::clamp(best - s, 0.0, len);
      if (ta != tb) consider(NextBreakTotal(c, ta, tb) + s);
    }
  }
  return best;
}

void SequenceNode::EnterPoint(bool silent, Guard& g) {
  pos = 0;
  // Only forward loops start with what is placed at 0.
  if (CycleForward(this, cycle)) Step(0, 0, true, silent, g);
}

void SequenceNode::MoveInCycle(double p1, bool silent, Guard& g) {
  double cur = pos;
  if (p1 != cur) {
    const bool cbSilent = silent || p1 < cur;
    while (cur != p1) {
      double nb = NextEvent(cur, p1);
      // Set before Step, so TauOf already gives the event's time while its callbacks run.
      pos = nb;
      Step(cur, nb, false, cbSilent, g);
      if (!Alive(this, g)) return;
      cur = nb;
    }
  }
  Fire(onUpdate);
}

// Last to first, so when several children write the same target, the start value of the earliest
// in the list is the one that stays.
void SequenceNode::RewindParts() {
  for (size_t i = items.size(); i-- > 0;)
    if (Node* c = items[i].node) SilentReset(c);
}

void SequenceNode::WindPartsToEnd() {
  for (size_t i = 0; i < items.size(); ++i)
    if (Node* c = items[i].node) SilentToEnd(c);
}

void SequenceNode::MarkKilled(std::vector<Node*>* newlyKilled) {
  for (size_t i = 0; i < items.size(); ++i)
    if (Node* c = items[i].node) c->MarkKilled(newlyKilled);
  Node::MarkKilled(newlyKilled);
}

void SequenceNode::KillTree() {
  std::vector<Node*> killedNow;
  // The whole tree is marked before the first OnKill runs, so no callback finds it half alive.
  MarkKilled(&killedNow);
  for (Node* k : killedNow) FireEvent(k, &Events::kill);
}

bool SequenceNode::OnlyDeadParts() const {
  bool any = false;
  for (const Item& it : items) {
    const Node* c = it.node;
    if (!c) return false;  // a callback may be what the loop is for
    const bool dead = c->killed || (c->hasLife && c->life.expired()) ||
                      (c->hasInnerEvents && AsSequence(c)->OnlyDeadParts());
    if (!dead) return false;
    any = true;
  }
  return any;
}

// Flush drops nodes with a parent from the roots, so nested ones return to the pool through their
// sequence, before RecycleAs clears `items`.
void SequenceNode::Recycle() {
  for (Item& it : items)
    if (it.node) it.node->Recycle();
  RecycleAs(this);
}

// ---- placement

namespace {

bool IsAncestorOrSelf(const Node* maybe, const Node* n) {
  for (; n; n = n->parent)
    if (n == maybe) return true;
  return false;
}

}  // namespace

bool SequenceNode::Adopt(Node* c, const char* op) {
  const char* why = nullptr;
  if (!c) why = "the tween is not alive";
  else if (c->parent) why = "the tween is already in a sequence";
  else if (IsAncestorOrSelf(c, this)) why = "a sequence cannot contain itself";
  else if (c->entered || c->started) why = "the tween has already started running";
  if (why) {
    Log::Error(std::string("tween: Sequence.") + op + " ignored: " + why);
    return false;
  }
  c->parent = this;
  c->playing = true;
  c->elapsedDelay = 0;
  c->delayDone = true;
  if (c->loops < 0) c->loops = 1;  // an endless part would make its sequence endless
  S().dirty = true;                 // leaves the list of independent tweens
  return true;
}

void SequenceNode::PlaceNode(Node* c, double at, bool front) {
  const double s = at + c->delay;
  // Now folded into `s` (at 1 with delay 0.5 gives 1.5); Footprint would otherwise count it again.
  c->delay = 0;
  Item it{s, c, {}};
  if (front) items.insert(items.begin(), std::move(it));
  else items.push_back(std::move(it));
  lastPlaced = s;
  duration = std::max(duration, s + FullLen(c));
  GrowParents();
}

// Leaves `lastPlaced` and `duration` alone, unlike PlaceNode: a callback takes no room.
void SequenceNode::PlaceCallback(double at, std::function<void()> fn, bool front) {
  Item it{at, nullptr, CallbackStep(std::move(fn))};
  if (front) items.insert(items.begin(), std::move(it));
  else items.push_back(std::move(it));
}

void SequenceNode::Shift(double by) {
  for (Item& it : items) it.start += by;
  lastPlaced += by;
  duration += by;
  GrowParents();
}

void SequenceNode::Extend(double to) {
  duration = std::max(duration, to);
  GrowParents();
}

bool SequenceNode::CanPrepend(const char* op) const {
  if (!started) return true;
  Log::Error(std::string("tween: Sequence.") + op + " ignored: the sequence has already started");
  return false;
}

void SequenceNode::GrowParents() {
  Node* n = this;
  // Works upwards because each parent reads the length just grown below it. A child at 1 with
  // three loops of 2 s needs its parent to last at least 7.
  while (Node* p = n->parent) {
    for (const Item& it : AsSequence(p)->items)
      if (it.node == n) p->duration = std::max(p->duration, it.start + FullLen(n));
    n = p;
  }
}

}  // namespace eng::tween::detail
