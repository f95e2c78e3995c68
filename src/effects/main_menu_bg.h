#pragma once
// The title screen's moving backdrop: two constellation pictures fading into
// each other, three layers circling slowly about where they were placed, and
// the pulsing "tap anywhere" text.
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"

namespace ember {

class MainMenuBG : public eng::Component {
 public:
  // ---- set by the scene
  float fadeTime = 4;
  float taFadeTime = 1.2f;
  float taLowAlpha = 0.2f;  // the pulse's faintest
  eng::Ref<eng::UIImage> const1, const2, front, mid, back;
  eng::Ref<eng::Text> tapAnywhere;

  float frontRotateSpeed = 1.1f;
  float midRotateSpeed = 0.8f;
  float backRotateSpeed = 0.6f;
  float fradius = 13;
  float mradius = 11;
  float bradius = 8;
  eng::Vec3 fcenter, mcenter, bcenter;
  float frontAngle = 0, midAngle = 0, backAngle = 0;

  void Start() override;
  void Update() override;
  std::string TypeName() const override { return "MainMenuBG"; }
};

}  // namespace ember
