#pragma once
// The timeline walk: moving a tween or sequence to a moment of its loops,
// firing what it passes in order, and the tween step of a root.
#include <cstddef>
#include <cstdint>

#include "engine/tween/node.h"

namespace eng::tween::detail {

// Moves `n` to total time `to` (its loops laid end to end), firing what it
// passes in order. Stops as soon as the tree is interrupted.
void Sweep(Node* n, double to, bool silent, Guard& g);

// The earliest moment strictly between total times `ta` and `tb` (either
// direction) where something happens inside `n`: a loop boundary, or an event
// of its timeline. `tb` when there is none.
double NextBreakTotal(const Node* n, double ta, double tb);

// Back to how it was before its run began: values at their start, silently.
void SilentReset(Node* n);
// To the end of its last loop, silently (a reversing parent crossing back
// over one of its own restart loops).
void SilentToEnd(Node* n);

// The tween step of the first `count` roots.
void AdvanceRoots(size_t count, float scaledDt, float unscaledDt);
// Plays every remaining step of a root to the end at once.
void CompleteRoot(Node* n, bool thenKill);
// Takes a nested tween out of its sequence's play, completing it first if asked.
void NestedKill(Node* n, bool complete);

}  // namespace eng::tween::detail
