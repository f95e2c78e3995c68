/*
 * Builds one canvas with a sample of each kind of element the renderer draws: plain, filled,
 * turned and nine-slice images, text with an inline sprite, a polyline, particles and a faded
 * group. Each element gets its own place, and its object is returned in the scene struct, so a
 * test can find the rectangle and check the pixels there. Sprites are painted in memory, so no
 * asset files are read. BuildSmokeScene needs a running engine scene to create its objects in.
 */
#include "frontend/smoke_scene.h"

#include "engine/fx/fx.h"

namespace eng::test {

// Colours are packed as red, green, blue, alpha from the top byte down, so 0x00FF00FF is opaque
// green.
SpritePtr SolidSprite(int w, int h, uint32_t rgba, const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->image = std::make_shared<Image>(w, h, rgba);
  return s;
}

namespace {

GameObject* Rect(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
  GameObject* go = GameObject::CreateUI(name, parent);
  go->transform().SetAnchoredPosition(pos);
  go->transform().SetSizeDelta(size);
  return go;
}

// Without a sprite the image is a plain rectangle in its colour. With one, the colour tints the
// sprite, so white leaves it as painted.
UIImage* AddImage(GameObject* go, Color c, SpritePtr sprite = nullptr) {
  auto* img = go->AddComponent<UIImage>();
  img->color = c;
  img->sprite = std::move(sprite);
  return img;
}

SpritePtr PanelSprite() {
  // 48 x 48, a 16-pixel white frame around a dark middle.
  auto img = std::make_shared<Image>(48, 48, 0x202020FFu);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x)
      if (x < 16 || y < 16 || x >= 32 || y >= 32) img->at(x, y) = 0xFFFFFFFFu;
  auto s = std::make_shared<Sprite>();
  s->name = "Panel";
  s->image = img;
  // The borders equal the painted frame. Were they smaller, white would fall into the stretched
  // middle parts and the frame would grow with the panel.
  for (float& b : s->border) b = 16;
  return s;
}

}  // namespace

SmokeScene BuildSmokeScene() {
  SmokeScene s;
  GameObject* canvasGo = GameObject::CreateUI("Canvas");
  canvasGo->AddComponent<Canvas>();
  Transform* root = &canvasGo->transform();

  s.solid = Rect("Solid", root, {-300, 950}, {300, 200});
  AddImage(s.solid, Color(1, 0, 0, 1));

  s.halfFill = Rect("HalfFill", root, {200, 950}, {400, 200});
  auto* half = AddImage(s.halfFill, Color::White(), SolidSprite(64, 64, 0x00FF00FFu, "Green"));
  half->type = ImageType::Filled;
  half->fillMethod = FillMethod::Horizontal;
  half->fillOrigin = 0;
  half->fillAmount = 0.5f;

  s.radial = Rect("Radial", root, {-300, 550}, {300, 300});
  auto* radial = AddImage(s.radial, Color(1, 0.6f, 0, 1), SolidSprite(32, 32, 0xFFFFFFFFu, "White"));
  radial->type = ImageType::Filled;
  radial->fillMethod = FillMethod::Radial360;
  // Origin 2 with a clockwise fill of 0.25 should cover just the top right quadrant.
  radial->fillOrigin = 2;
  radial->fillClockwise = true;
  radial->fillAmount = 0.25f;

  s.flip = Rect("Flip", root, {200, 550}, {400, 250});
  AddImage(s.flip, Color(0.2f, 0.4f, 1, 1));
  // A turn of 60 degrees about the vertical axis halves the width seen, since cos 60 = 0.5, and
  // leaves the height alone.
  s.flip->transform().SetLocalEulerAngles({0, 60, 0});

  s.panel = Rect("Panel", root, {0, 150}, {600, 300});
  AddImage(s.panel, Color::White(), PanelSprite())->type = ImageType::Sliced;

  s.text = Rect("Label", root, {0, -250}, {900, 320});
  auto* text = s.text->AddComponent<Text>();
  text->text = "Hello Ember\nSecond line <sprite=0>";
  text->fontSize = 72;
  text->color = Color::White();
  text->inlineSprites.push_back(SolidSprite(40, 40, 0xFF00FFFFu, "Gem"));

  s.line = Rect("Edge", root, {0, -560}, {900, 200});
  auto* line = s.line->AddComponent<Polyline>();
  line->points = {{-450, -50}, {0, 50}, {450, -50}};
  line->thickness = 16;
  line->color = Color(1, 1, 0, 1);

  s.sparks = Rect("Sparks", root, {-300, -850}, {10, 10});
  auto* ps = s.sparks->AddComponent<ParticleSystem>();
  ps->startSpeed = 240;
  ps->startLifetime = 5;
  ps->startSize = 36;
  // Start and end colour are the same, so a spark looks cyan whatever its age.
  ps->startColor = ps->endColor = Color(0, 1, 1, 1);
  ps->burstCount = 40;

  GameObject* group = Rect("Fader", root, {250, -850}, {250, 250});
  // The alpha sits on the parent while the image below stays opaque white, so any fading in the
  // picture must have come down from the group.
  group->AddComponent<UIGroup>()->alpha = 0.5f;
  s.faded = Rect("Faded", &group->transform(), {0, 0}, {250, 250});
  AddImage(s.faded, Color::White());
  return s;
}

}  // namespace eng::test
