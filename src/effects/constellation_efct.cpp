/*
 * Fills the backdrop's eight layers with the saved planet's pictures and keeps them moving. Start
 * takes the cloud layers' places as centres and sets up the endless cross-fade; Update then moves
 * the clouds around those centres.
 */
#include "effects/constellation_efct.h"

#include <cctype>
#include <cmath>

#include "core/art_paths.h"
#include "core/saved_values.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/ui_tweens.h"

namespace ember {

std::string ConstellationEfct::LayerPath(int planet, int layer) {
  // Keeps a planet number outside 0 to 9 from indexing past the names.
  if (planet < 0 || planet >= int(planetNames.size())) return {};
  return art::CombatBackgroundPath(planetNames[size_t(planet)], layer);
}

void ConstellationEfct::SetBackground() {
  BackgroundsFolder = art::kCombatBackgrounds;
  const int p = SavedPlanet();
  if (PrepareImages) PrepareImages(p);
  // The position in this array is the layer number given to LayerPath, so the order must match the
  // numbering there.
  const eng::Ref<eng::UIImage>* layers[] = {&gradient, &stars, &const1, &const2,
                                            &frontTop, &frontBottom, &backTop, &backBottom};
  for (int i = 0; i < 8; ++i) {
    eng::UIImage* img = layers[i]->get();
    if (!img) continue;
    const std::string path = LayerPath(p, i);
    if (eng::SpritePtr s = eng::Resources::Get().LoadSprite(path))
      img->sprite = s;
    else
      eng::Log::Warning("ConstellationEfct: no picture at " + path);
  }
}

void ConstellationEfct::Start() {
  canvas = GetComponentInParent<eng::Canvas>();
  const float half = fadeTime * 0.5f;
  // With fadeTime 6 one pass lasts 12 seconds: 3 of rest, 6 of fading, 3 of rest. Yoyo plays it
  // backwards next, so each picture rests for 6 seconds between fades.
  crossFade_ = eng::tween::NewSequence();
  crossFade_.PrependInterval(half);
  if (eng::UIImage* a = const1.get()) crossFade_.Insert(half, eng::tween::Fade(*a, 0, fadeTime));
  if (eng::UIImage* b = const2.get()) crossFade_.Insert(half, eng::tween::Fade(*b, 1, fadeTime));
  crossFade_.AppendInterval(half);
  // Bound to this component: the loop never ends by itself.
  crossFade_.SetTarget(this, weak_from_this()).SetLoops(-1, eng::tween::LoopType::Yoyo);
  auto centre = [](const eng::Ref<eng::UIImage>& img, eng::Vec3& out) {
    if (eng::UIImage* i = img.get()) out = i->transform().position();
  };
  centre(frontTop, ftcenter);
  centre(frontBottom, fbcenter);
  centre(backTop, btcenter);
  centre(backBottom, bbcenter);
}

void ConstellationEfct::Update() {
  const float dt = eng::Time::deltaTime();
  frontAngle += frontRotateSpeed * dt;
  backAngle += backRotateSpeed * dt;
  const eng::Canvas* c = canvas.get();
  // A radius of 0.1 is 10 layout pixels, then scaled with the canvas.
  const float r = radius * kPixelsPerUnit * (c ? c->scaleFactor() : 1.0f);
  const eng::Vec3 front{r * std::sin(frontAngle), r * std::cos(frontAngle), 0};
  const eng::Vec3 back{r * std::sin(backAngle), r * std::cos(backAngle), 0};
  auto place = [](const eng::Ref<eng::UIImage>& img, eng::Vec3 c) {
    if (eng::UIImage* i = img.get()) i->transform().SetPosition(c);
  };
  // Each position is worked out from the stored centre, not the last position, so the clouds don't
  // drift.
  place(frontTop, ftcenter + front);
  place(frontBottom, fbcenter + front);
  place(backTop, btcenter + back);
  place(backBottom, bbcenter + back);
}

}  // namespace ember
