/*
 * Turns the playhead position into progress, shapes it by the curve or ease, has Sample make the
 * value, then writes it to the channel.
 */
#include "engine/tween/tween_node.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/library.h"

namespace eng::tween::detail {

bool TweenNode::Begin() {
  float cur[4] = {};
  if (killed || !LifeOk(this) || !channel.Read(cur)) return false;
  for (int i = 0, d = channel.Dims(); i < d; ++i) start[i] = cur[i];
  Capture(cur);
  return true;
}

void TweenNode::EnterPoint(bool silent, Guard& g) { TweenNode::MoveInCycle(0, silent, g); }

void TweenNode::MoveInCycle(double p1, bool, Guard&) {
  pos = p1;
  if (!ApplyTween()) return;
  Fire(onUpdate);
}

void TweenNode::ShowStart() {
  if (started) ApplyAt(0, 0);
}

bool TweenNode::ApplyTween() {
  float t;
  // With no duration to divide by, progress is 1 on a forward cycle and 0 otherwise.
  if (duration > 0) t = static_cast<float>(std::clamp(pos / duration, 0.0, 1.0));
  else t = CycleForward(this, cycle) ? 1.0f : 0.0f;
  return ApplyAt(t, cycle);
}

bool TweenNode::ApplyAt(float t, int64_t atCycle) {
  float e = curve ? curve(t) : Evaluate(ease, t, overshoot);
  // The curve can run arbitrary code, so killed is checked again before sampling.
  if (killed) return false;
  float v[4] = {};
  const bool exact = Sample(e, atCycle, v);
  if (snapping && !exact)
    for (int i = 0, d = channel.Dims(); i < d; ++i) v[i] = std::round(v[i]);
  if (killed || !LifeOk(this)) return false;
  channel.Write(v, exact);
  return !killed;
}

int TweenNode::SwingsFor(float vibrato) const {
  // A vibrato of 1 over 0.5 rounds to 1 and is raised to 2.
  return std::max(2, static_cast<int>(std::lround(vibrato * duration)));
}

}  // namespace eng::tween::detail
