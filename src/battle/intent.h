#pragma once
// A request from a control (a button's tap), kept until the turn loop takes
// it. Taps that arrive before it is taken count as one.
#include <utility>

namespace ember {

class Intent {
 public:
  void Raise() { pending_ = true; }
  // The request, once: true if it was raised since the last take.
  bool Take() { return std::exchange(pending_, false); }
  bool Pending() const { return pending_; }

 private:
  bool pending_ = false;
};

}  // namespace ember
