#pragma once
// Text panels filled from a packaged text asset on their first frame, their
// width following the screen's shape: (screen width / screen height) x
// baseWidth, the height left as it is.
#include <string>

#include "engine/object.h"

namespace ember {

class ScreenWidthText : public eng::Component {
 public:
  float baseWidth = 284.4f;
  void Start() override;

 protected:
  explicit ScreenWidthText(std::string asset) : asset_(std::move(asset)) {}

 private:
  std::string asset_;
};

// What the comet node is, from "CometText".
class CometText : public ScreenWidthText {
 public:
  CometText() : ScreenWidthText("CometText") {}
  std::string TypeName() const override { return "CometText"; }
};

}  // namespace ember
