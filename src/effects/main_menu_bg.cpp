/*
 * Start launches two endless back-and-forth tweens and records where the three layers stand;
 * Update then moves each layer round its recorded centre every frame. The centres must be read
 * before the first Update, as the layers' own positions change from then on.
 */
#include "effects/main_menu_bg.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"

namespace ember {

namespace {

eng::Vec3 CentreOf(const eng::Ref<eng::UIImage>& img) {
  return img ? img->transform().position() : eng::Vec3{};
}

void Circle(const eng::Ref<eng::UIImage>& img, eng::Vec3 centre, float radius, float angle) {
  // Angle 0 lies one radius along +y, so a layer never passes through its placed spot.
  if (eng::UIImage* i = img.get())
    i->transform().SetPosition({centre.x + radius * std::sin(angle), centre.y + radius * std::cos(angle), centre.z});
}

}  // namespace

void MainMenuBG::Start() {
  namespace tw = eng::tween;
  if (const1 && const2) {
    tw::Sequence fade = tw::NewSequence();
    // With fadeTime 4 one leg holds 2 s, crosses over from 2 s to 6 s, then holds 2 s; the return
    // leg mirrors it.
    fade.PrependInterval(fadeTime * 0.5f);
    fade.Insert(fadeTime * 0.5f, tw::Fade(*const1, 0, fadeTime));
    fade.Insert(fadeTime * 0.5f, tw::Fade(*const2, 1, fadeTime));
    fade.AppendInterval(fadeTime * 0.5f);
    fade.SetTarget(this, weak_from_this()).SetLoops(-1, tw::LoopType::Yoyo);
  }
  fcenter = CentreOf(front);
  mcenter = CentreOf(mid);
  bcenter = CentreOf(back);
  if (eng::Text* text = tapAnywhere.get()) {
    tw::Sequence pulse = tw::NewSequence();
    pulse.Insert(taFadeTime * 0.5f, tw::ColorTo(*text, text->color.WithAlpha(taLowAlpha), taFadeTime));
    pulse.SetTarget(this, weak_from_this()).SetLoops(-1, tw::LoopType::Yoyo);
  }
}

void MainMenuBG::Update() {
  const float dt = eng::Time::deltaTime();
  frontAngle += frontRotateSpeed * dt;
  midAngle += midRotateSpeed * dt;
  backAngle += backRotateSpeed * dt;
  Circle(front, fcenter, fradius, frontAngle);
  Circle(mid, mcenter, mradius, midAngle);
  Circle(back, bcenter, bradius, backAngle);
}

}  // namespace ember
