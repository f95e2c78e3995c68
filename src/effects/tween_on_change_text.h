#pragma once
// Makes a number pop when it changes: the text doubles in size and wobbles
// (0.5 s there and back), then settles back to its first size. A change that
// lands during a pop gets its own pop once that one ends.
#include <string>

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember {

class TweenOnChangeText : public eng::Component {
 public:
  eng::Ref<eng::Text> textField;  // its own text when not set
  std::string prevText;
  eng::Vec3 initSize{1, 1, 1};

  void Awake() override;
  void Start() override;
  void Update() override;
  std::string TypeName() const override { return "TweenOnChangeText"; }
};

}  // namespace ember
