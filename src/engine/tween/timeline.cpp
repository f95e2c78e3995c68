#include "engine/tween/timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/library.h"
#include "engine/tween/sequence_node.h"

namespace eng::tween::detail {

double NextBreakTotal(const Node* n, double ta, double tb) {
  const double len = n->duration;
  if (len <= 0 || ta == tb) return tb;
  const bool fwd = tb > ta;
  int64_t k = static_cast<int64_t>(std::floor(ta / len));
  if (fwd) {
    if (ta >= static_cast<double>(k + 1) * len - kTiny) ++k;
  } else {
    if (ta <= static_cast<double>(k) * len + kTiny) --k;
  }
  k = std::max<int64_t>(k, 0);
  if (n->loops >= 0) k = std::min<int64_t>(k, n->loops - 1);
  const double cs = static_cast<double>(k) * len, ce = cs + len;
  const double segEnd = fwd ? std::min(tb, ce) : std::max(tb, cs);
  if (n->hasInnerEvents) {
    const bool cf = CycleForward(n, k);
    auto toP = [&](double t) {
      double u = std::clamp(t - cs, 0.0, len);
      return cf ? u : len - u;
    };
    double pa = toP(ta), pe = toP(segEnd);
    if (pa != pe) {
      double pb = AsSequence(n)->NextEvent(pa, pe);
      if (pb != pe) return cs + (cf ? pb : len - pb);
    }
  }
  if (fwd ? segEnd < tb - kTiny : segEnd > tb + kTiny) return segEnd;
  return tb;
}

// Leaves started set, so the next run passes through Sweep without calling Begin or firing the
// start event again.
void SilentReset(Node* n) {
  if (n->killed) return;
  if (n->entered) {
    n->RewindParts();
    n->ShowStart();
  }
  n->cycle = 0, n->pos = 0;
  n->entered = n->done = n->cycleEnded = false;
}

void SilentToEnd(Node* n) {
  if (n->killed || !n->started) return;
  n->WindPartsToEnd();
  n->entered = true;
  n->cycle = std::max(n->loops, 1) - 1;
  n->pos = CycleForward(n, n->cycle) ? n->duration : 0;
  n->done = n->cycleEnded = true;
  n->ShowPosition();
}

namespace {

// Sets its flags before any callback, so a callback already sees the loop as ended. Alive is asked
// again because the step callback may have killed the node before complete is due.
void EndOfCycle(Node* n, bool silent, Guard& g) {
  n->cycleEnded = true;
  const bool last = n->loops >= 0 && n->cycle + 1 >= n->loops;
  if (last) n->done = true;
  if (silent) return;
  FireEvent(n, &Node::Events::step);
  if (last && Alive(n, g)) FireEvent(n, &Node::Events::complete);
}

// Runs loops of a zero-length tween or sequence, all at one moment.
void RunZero(Node* n, int64_t count, bool silent, Guard& g) {
  for (int64_t i = 0; i < count; ++i) {
    if (n->cycleEnded) {
      ++n->cycle;
      n->RewindParts();
    }
    n->cycleEnded = false;
    n->EnterPoint(silent, g);
    if (!Alive(n, g)) return;
    EndOfCycle(n, silent, g);
    if (!Alive(n, g) || n->done) return;
  }
}

// The first moment of a run (or of a run begun again): the start callback and
// what sits at time 0. False when nothing more of the sweep should happen.
// `len` is the length the sweep began with, whatever the start callback does.
bool Enter(Node* n, double len, bool silent, Guard& g) {
  n->entered = true;
  n->done = n->cycleEnded = false;
  n->cycle = 0, n->pos = 0;
  if (!n->started) {
    n->started = true;
    if (!n->Begin()) return false;
    FireEvent(n, &Node::Events::start);
    if (!Alive(n, g)) return false;
  }
  if (len <= 0) {
    RunZero(n, n->loops < 0 ? 1 : std::max(n->loops, 1), silent, g);
    return false;
  }
  n->EnterPoint(silent, g);
  return Alive(n, g);
}

// Far behind (a huge frame on a tiny loop): skip to the target's loop, keeping yoyo parity.
void SkipToLoopOf(Node* n, double len, double to) {
  int64_t k = static_cast<int64_t>(std::floor(to / len));
  if (n->loops >= 0) k = std::min<int64_t>(k, n->loops - 1);
  if (k > n->cycle + 1 && (k - n->cycle) % 2 == 0) --k;
  n->cycle = std::max(n->cycle, k - 1);
}

// Forwards to `to`, loop by loop, firing each loop's end and the next one's start.
void SweepForward(Node* n, double len, double to, bool silent, Guard& g) {
  int64_t crossed = 0;
  for (;;) {
    const bool fwd = CycleForward(n, n->cycle);
    const double endP = fwd ? len : 0;
    const double cycStart = static_cast<double>(n->cycle) * len, cycEnd = cycStart + len;
    const bool last = n->loops >= 0 && n->cycle + 1 >= n->loops;
    if (last || to <= cycEnd + kTiny) {
      const bool reachesEnd = to >= cycEnd - kTiny;
      const double u = std::clamp(to - cycStart, 0.0, len);
      n->MoveInCycle(reachesEnd ? endP : (fwd ? u : len - u), silent, g);
      if (!Alive(n, g)) return;
      if (reachesEnd && !n->cycleEnded) EndOfCycle(n, silent, g);
      return;
    }
    if (!n->cycleEnded) {
      n->MoveInCycle(endP, silent, g);
      if (!Alive(n, g)) return;
      EndOfCycle(n, silent, g);
      if (!Alive(n, g)) return;
    }
    n->cycleEnded = false;
    if (++crossed > kMaxCyclesPerAdvance) {
      SkipToLoopOf(n, len, to);
      crossed = 0;
    }
    ++n->cycle;
    if (n->loopType != LoopType::Yoyo) {
      n->RewindParts();
      n->EnterPoint(silent, g);
    } else if (CycleForward(n, n->cycle)) {
      n->EnterPoint(silent, g);
    }
    if (!Alive(n, g)) return;
  }
}

// Backwards: only a reversing parent drives a tween this way, and silently.
void SweepBackward(Node* n, double len, double to, Guard& g) {
  n->done = false;
  for (;;) {
    const bool fwd = CycleForward(n, n->cycle);
    const double startP = fwd ? 0 : len;
    const double cycStart = static_cast<double>(n->cycle) * len;
    n->cycleEnded = false;
    if (n->cycle == 0 || to >= cycStart - kTiny) {
      const double u = std::clamp(to - cycStart, 0.0, len);
      n->MoveInCycle(fwd ? u : len - u, true, g);
      // Unwound to its very start: the next forward pass enters it afresh,
      // so what sits at its time 0 runs again like everything else.
      if (Alive(n, g) && n->cycle == 0 && to <= kTiny) n->entered = false;
      return;
    }
    n->MoveInCycle(startP, true, g);
    if (!Alive(n, g)) return;
    --n->cycle;
    if (n->loopType != LoopType::Yoyo) {
      n->WindPartsToEnd();
      n->pos = len;
    }
  }
}

}  // namespace

void Sweep(Node* n, double to, bool silent, Guard& g) {
  if (n->killed || !LifeOk(n)) return;
  const double len = n->duration;
  if (!n->entered && !Enter(n, len, silent, g)) return;
  if (len <= 0) return;
  const double fullLen = FullLen(n);
  to = std::clamp(to, 0.0, fullLen);
  if (n->done && to >= fullLen - kTiny) return;
  const double tau = TauOf(n);
  if (std::fabs(to - tau) <= kTiny) return;
  if (to > tau)
    SweepForward(n, len, to, silent, g);
  else
    SweepBackward(n, len, to, g);
}

namespace {

// An endless sequence bound to nothing itself lives as long as its tweens:
// once all of them have died with their targets it would loop over nothing
// for ever, and every frame would still walk it.
bool OrphanedLoop(const Node* n) {
  return n->loops < 0 && !n->hasLife && n->hasInnerEvents && AsSequence(n)->OnlyDeadParts();
}

// The tween step of a root for a frame of `dt` seconds.
void UpdateRoot(Node* n, double dt) {
  if (n->killed || n->parent || !LifeOk(n)) return;
  if (!n->playing || !(dt > 0) || n->done || n->sweeping > 0) return;
  Guard g(n);
  if (!n->delayDone) {
    n->elapsedDelay += dt;
    if (n->elapsedDelay < n->delay - kSnap) return;
    dt = std::max(0.0, n->elapsedDelay - n->delay);
    n->delayDone = true;
  }
  ++n->sweeping;
  const int64_t cycleBefore = n->cycle;
  if (n->duration <= 0) {
    if (!n->entered) Sweep(n, 0, false, g);
    else if (n->loops < 0) RunZero(n, 1, false, g);
  } else {
    const double tau = TauOf(n), fullLen = FullLen(n);
    double target = tau + dt;
    const double cycEnd = static_cast<double>(n->cycle + 1) * n->duration;
    if (target >= fullLen - kSnap) {
      target = fullLen;
    } else if (!n->hasInnerEvents && target < cycEnd + kSnap) {
      if (target > cycEnd - kSnap) target = cycEnd;
    } else {
      const double hi = target + kSnap;
      double nb = NextBreakTotal(n, std::max(tau, target - kSnap), hi);
      if (nb != hi) target = nb;
    }
    Sweep(n, target, false, g);
  }
  --n->sweeping;
  if (!g.ok()) return;
  if (n->completeRequested) {
    CompleteRoot(n, n->killRequested);
    return;
  }
  if (n->done && n->autoKill) KillNode(n);
  else if (n->cycle != cycleBefore && OrphanedLoop(n)) SilentKill(n);
}

}  // namespace

void AdvanceRoots(size_t count, float scaledDt, float unscaledDt) {
  auto& roots = S().roots;
  for (size_t i = 0; i < count; ++i) {
    Node* n = roots[i];
    UpdateRoot(n, n->unscaled ? unscaledDt : scaledDt);
  }
}

void CompleteRoot(Node* n, bool thenKill) {
  if (n->killed || n->parent) return;
  n->completeRequested = n->killRequested = false;
  Guard g(n);
  n->delayDone = true;
  ++n->sweeping;
  if (!n->done) {
    if (!n->entered) Sweep(n, 0, false, g);
    if (Alive(n, g) && !n->done && n->duration > 0) {
      if (n->loops < 0) {
        // Endless: the current loop is the last one.
        double end = static_cast<double>(n->cycle + 1) * n->duration;
        Sweep(n, end, false, g);
      } else {
        Sweep(n, FullLen(n), false, g);
      }
    }
    // An endless node gets here not yet done, because EndOfCycle sets done just for a counted last
    // loop; completion is declared here instead.
    if (Alive(n, g) && !n->done) {
      n->done = n->cycleEnded = true;
      FireEvent(n, &Node::Events::complete);
    }
  }
  --n->sweeping;
  if (!g.ok()) return;
  if (n->completeRequested) {  // asked again from its own callbacks: already at the end
    thenKill = thenKill || n->killRequested;
    n->completeRequested = n->killRequested = false;
  }
  if (thenKill || n->autoKill) KillNode(n);
}

void NestedKill(Node* n, bool complete) {
  if (complete && !n->done) {
    Guard g(RootOf(n));
    Sweep(n, FullLen(n), false, g);
  }
  KillNode(n);
}

}  // namespace eng::tween::detail
