/*
 * Initialize tints the comet and backdrop for the saved planet, fixes the flight's target and
 * starts a loop. MoveComet flies and schedules Restart, which mirrors the position and calls
 * MoveComet again. The target is set once and stays the same on each round.
 */
#include "effects/comet_background.h"

#include "core/saved_values.h"
#include "engine/random.h"
#include "engine/ui/ui_tweens.h"

namespace ember {

namespace {

struct Rgb {
  float r, g, b;
};
constexpr Rgb kPlanetColors[kPlanetCount] = {
    {0.38f, 0.33f, 0.48f}, {0.37f, 0.15f, 0.45f}, {0.07f, 0.31f, 0.55f}, {0.56f, 0.50f, 0.32f},
    {0.57f, 0.41f, 0.26f}, {0.52f, 0.11f, 0.09f}, {0.47f, 0.68f, 0.76f}, {0.32f, 0.34f, 0.17f},
    {0.58f, 0.42f, 0.30f}, {0.89f, 0.65f, 0.13f},
};

}  // namespace

eng::Color CometBackground::PlanetColor(int planet) {
  if (planet < 0 || planet >= kPlanetCount) return eng::Color::White();
  const Rgb& c = kPlanetColors[planet];
  return eng::Color(c.r, c.g, c.b, 1);
}

void CometBackground::Awake() {
  if (!cometSprite) cometSprite = GetComponent<eng::UIImage>();
}

void CometBackground::Initialize() {
  planetColors.clear();
  for (int p = 0; p < kPlanetCount; ++p) planetColors[p] = PlanetColor(p);
  SetColors();
  // A comet placed at (-300, 200) heads for (300, -200).
  endPos = transform().localPosition() * -1.0f;
  MoveComet();
}

void CometBackground::SetColors() {
  auto it = planetColors.find(SavedPlanet());
  if (it == planetColors.end()) return;
  if (eng::UIImage* comet = cometSprite.get()) comet->color = it->second;
  if (eng::UIImage* bg = fightBG.get()) bg->color = it->second;
}

void CometBackground::MoveComet() {
  flight_.Kill();
  flight_ = eng::tween::NewSequence();
  flight_.Insert(delayTween, eng::tween::LocalMove(transform(), endPos, tweenTime));
  // By default a flight ends after 1 + 6 = 7 seconds, before the earliest restart at 12; mirroring
  // the landed comet then puts it back at its start.
  Invoke([this] { Restart(); }, eng::Random::Range(minRestartTime, maxRestartTime));
}

void CometBackground::Restart() {
  // A flight still under way would pull the comet back from its mirror point.
  flight_.Kill();
  transform().SetLocalPosition(transform().localPosition() * -1.0f);
  MoveComet();
}

}  // namespace ember
