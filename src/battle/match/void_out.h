#pragma once
// The void-out banner as match resolution calls it. The banner effect on the
// match manager's object implements this; without one the void-out still
// sounds and counts double.
namespace ember {

class IVoidOutBanner {
 public:
  virtual ~IVoidOutBanner() = default;
  virtual void VOVFX() = 0;
};

}  // namespace ember
