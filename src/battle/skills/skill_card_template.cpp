#include "battle/skills/skill_card_template.h"

#include "battle/cards/card.h"
#include "battle/cards/card_template.h"
#include "battle/skills/skill_card.h"
#include "core/art_paths.h"
#include "engine/ui/ui.h"

namespace ember {

namespace {

// Where the generated skill art paints its mana gem: centre and radius as
// fractions of the card's width (x, r) and height (y, from the top).
constexpr float kGemX = 0.17f, kGemY = 0.115f, kGemR = 0.12f;
// How far the cost's text box reaches past the gem, as a share of the gem.
constexpr float kCostPad = 0.05f;

// Zero offsets make the rect follow its anchors exactly; anchors below 0 or above 1 reach outside
// the parent.
void Fill(eng::Transform& t, eng::Vec2 min, eng::Vec2 max) {
  t.SetAnchors(min, max);
  t.SetOffsetMin({0, 0});
  t.SetOffsetMax({0, 0});
}

}  // namespace

eng::GameObject* BuildSkillCard(eng::Transform* parent) {
  auto& res = eng::Resources::Get();
  eng::GameObject* go = eng::GameObject::CreateUI("SkillCard", parent);
  eng::Transform& t = go->transform();
  t.SetSizeDelta({200, 200 / Card::ASPECT_RATIO});

  auto* picture = go->AddComponent<eng::UIImage>();
  eng::SpritePtr back = res.LoadSprite(art::kSkillCardBack);
  picture->sprite = back;
  auto* keeper = go->AddComponent<eng::AspectRatioKeeper>();
  keeper->mode = eng::AspectRatioKeeper::Mode::WidthControlsHeight;
  keeper->aspectRatio = Card::ASPECT_RATIO;

  // First child, as on every card.
  eng::GameObject* glowObj = eng::GameObject::CreateUI("Glow", &t);
  const float pad = (kCardGlowScale - 1) / 2;
  Fill(glowObj->transform(), {-pad, -pad}, {1 + pad, 1 + pad});
  auto* glow = glowObj->AddComponent<eng::UIImage>();
  glow->sprite = res.LoadSprite(art::kCardGlow);
  glow->color = eng::Color(1, 1, 1, 0);
  glow->raycastTarget = false;

  eng::GameObject* greyObj = eng::GameObject::CreateUI("GreyEffect", &t);
  Fill(greyObj->transform(), {0, 0}, {1, 1});
  auto* grey = greyObj->AddComponent<eng::UIImage>();
  grey->sprite = res.LoadSprite(art::kWhite);
  grey->color = eng::Color(0.08f, 0.08f, 0.12f, 0);
  grey->raycastTarget = false;

  eng::GameObject* gemObj = eng::GameObject::CreateUI("ManaGem", &t);
  gemObj->SetTag("HintTarget");
  const float rY = kGemR * Card::ASPECT_RATIO;  // the radius as a fraction of the height
  Fill(gemObj->transform(), {kGemX - kGemR, 1 - kGemY - rY}, {kGemX + kGemR, 1 - kGemY + rY});
  auto* gem = gemObj->AddComponent<eng::UIImage>();
  // A soft shade over the painted gem, so the white cost reads on its
  // lightest colours.
  gem->sprite = res.LoadSprite(art::kParticleGlow);
  gem->color = eng::Color(0, 0, 0.08f, 0.3f);
  gem->raycastTarget = false;

  eng::GameObject* textObj = eng::GameObject::CreateUI("ManaText", &gemObj->transform());
  // A little past the gem's edge: the digit's ink stays inside the gem, and
  // on a held card, shrunk to the switch, its font still reaches 11 pt.
  Fill(textObj->transform(), {-kCostPad, -kCostPad}, {1 + kCostPad, 1 + kCostPad});
  auto* text = textObj->AddComponent<eng::Text>();
  text->bold = true;
  text->alignment = eng::TextAnchor::MiddleCenter;
  text->wrap = false;
  text->autoSize = true;
  text->fontSizeMin = 10;
  text->fontSizeMax = 64;
  text->fontSize = 40;
  text->color = eng::Color::White();
  textObj->SetActive(false);

  auto* card = go->AddComponent<SkillCard>();
  card->CardBack = back;
  card->CardGlow = glow;
  card->GreyEffect = grey;
  card->ManaText = text;
  BuildCardTouchArea(*card);
  return go;
}

eng::Template SkillCardTemplate() {
  return [](eng::Transform* parent) { return BuildSkillCard(parent); };
}

}  // namespace ember
