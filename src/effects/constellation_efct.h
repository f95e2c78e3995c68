#pragma once
// The layered backdrop of a battle (and of the loading screen): the planet's
// gradient, stars, two constellation pictures that cross-fade forever, and
// four cloud layers circling slowly about their places.
#include <array>
#include <functional>
#include <string>

#include "core/scene_loader.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace ember {

class ConstellationEfct : public eng::Component, public ILoadingBackdrop {
 public:
  static inline const std::array<std::string, 10> planetNames = {
      "Pluto", "Neptune", "Uranus", "Saturn", "Jupiter", "Mars", "Earth", "Venus", "Mercury", "Sun"};
  // Makes a planet's pictures before they are loaded; the content sets it,
  // since the art is drawn on demand.
  std::function<void(int planet)> PrepareImages;

  std::string BackgroundsFolder;
  eng::Ref<eng::UIImage> gradient, stars, const1, const2, frontTop, frontBottom, backTop, backBottom;
  float fadeTime = 6.0f;
  float frontRotateSpeed = 0.6f;
  float backRotateSpeed = 0.4f;
  // In scene units: one unit is kPixelsPerUnit pixels of the reference layout.
  float radius = 0.1f;
  static constexpr float kPixelsPerUnit = 100;
  eng::Vec3 ftcenter, fbcenter, btcenter, bbcenter;
  float frontAngle = 0;
  float backAngle = 0;

  // "CombatBackgrounds/<Name>/bg_<name><suffix>" for one of the eight layers.
  static std::string LayerPath(int planet, int layer);

  void Awake() override { SetBackground(); }
  void Start() override;
  void Update() override;
  // Loads the eight pictures of the saved planet.
  void SetBackground();
  void ChooseImages() override { SetBackground(); }

  std::string TypeName() const override { return "ConstellationEfct"; }

 private:
  eng::tween::Sequence crossFade_;
  eng::Ref<eng::Canvas> canvas;
};

}  // namespace ember
