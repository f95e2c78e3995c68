#pragma once
// An interval: a stretch of a sequence's timeline where nothing happens. It
// leaves no entry on the timeline, only room: appended, the timeline grows by
// its length; prepended, everything already placed moves later by it.
#include "engine/tween/node.h"
#include "engine/tween/sequence_node.h"

namespace eng::tween::detail {

class Interval {
 public:
  explicit Interval(float seconds) : length_(Sane(seconds)) {}

  void AppendTo(SequenceNode& seq) const { seq.Extend(seq.duration + length_); }
  void PrependTo(SequenceNode& seq) const {
    if (seq.CanPrepend("PrependInterval")) seq.Shift(length_);
  }

 private:
  double length_;
};

}  // namespace eng::tween::detail
