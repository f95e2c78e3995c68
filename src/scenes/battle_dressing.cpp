#include "scenes/battle_dressing.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "battle/cards/card.h"
#include "battle/skills/skill_switch_button.h"
#include "battle/skills/skill_zone.h"
#include "battle/turn/turn_manager.h"
#include "assets/game_assets.h"
#include "procgen/paths.h"
#include "procgen/procgen.h"
#include "effects/comet_background.h"
#include "effects/constellation_efct.h"
#include "effects/end_screen_reveal.h"
#include "effects/enemy_move_mark.h"
#include "effects/held_card_fit.h"
#include "effects/hit_numbers.h"
#include "effects/instantiate_effects.h"
#include "effects/layout_helpers.h"
#include "effects/level_display.h"
#include "effects/particle_helpers.h"
#include "effects/refusal_note.h"
#include "effects/scrolling_nebula.h"
#include "effects/stat_readout.h"
#include "effects/turn_banner.h"
#include "effects/tween_on_change_text.h"
#include "effects/void_out_vfx.h"
#include "engine/engine.h"
#include "engine/fx/fx.h"
#include "engine/resources.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/ui_tweens.h"

namespace ember {

namespace {

using eng::build::Picture;
using eng::build::Rect;

// The battle screen's rows, in the 1125 x 2436 reference layout (centre origin).
namespace layout {
constexpr float kPortraitX = -400, kPortraitY = 1040;
constexpr float kBadgeX = -262, kBadgeY = 975, kBadgeSize = 150;
constexpr float kBarX = 150, kBarY = 1005, kBarW = 600, kBarH = 58;
constexpr float kNameY = 1088;
constexpr float kEnemyLevelY = 942;
constexpr float kOrbsY = 1060, kPlayerLevelY = 1125;
constexpr float kEnemyHandY = 770, kEnemyHandH = 250;
constexpr float kTableW = 1060, kTableH = 720;
constexpr int kTableCardsPerRow = 5;
constexpr float kStripY = 512;  // between the table and the enemy's hand
// The turn banner: above the table's top row (its selected cards reach 285),
// below the enemy's revealed card (down to about 458).
constexpr float kBannerX = 90, kBannerY = 372, kBannerW = 680, kBannerH = 84;
constexpr float kDeckX = -430;
constexpr float kButtonsY = -460;  // between the table and the player's hand
constexpr float kButtonH = 128;
// The refusal note: the table's lower margin, under its bottom row (whose
// selected cards reach down to -285) and over the buttons.
constexpr float kNoteY = -326, kNoteH = 76;
}  // namespace layout

eng::SpritePtr Sprite(const std::string& path) { return eng::Resources::Get().LoadSprite(path); }

eng::UIImage* Layer(eng::Transform* parent, const std::string& name, const std::string& sprite,
                    eng::Color c = eng::Color::White()) {
  auto* go = eng::GameObject::CreateUI(name, parent);
  go->transform().Stretch();
  auto* img = go->AddComponent<eng::UIImage>();
  img->sprite = Sprite(sprite);
  img->color = c;
  img->raycastTarget = false;
  return img;
}

eng::Text* Words(eng::Transform& t, const std::string& text, float size, eng::TextAnchor align,
                 eng::Color c = eng::Color::White(), bool bold = true) {
  return eng::build::TextOn(t, text, {size, c, align, bold, /*wrap=*/false});
}

// The eight layers of the planet's backdrop on `root`, driven by a
// ConstellationEfct there (which loads the pictures when it wakes).
ConstellationEfct* ConstellationLayers(eng::Transform* root) {
  const char* names[] = {"Gradient", "Stars", "Const1", "Const2", "CloudsFrontTop", "CloudsFrontBottom",
                         "CloudsBackTop", "CloudsBackBottom"};
  eng::UIImage* img[8];
  for (int i = 0; i < 8; ++i) img[i] = Layer(root, names[i], "");
  img[3]->color.a = 0;  // the second constellation fades in
  auto* fx = root->gameObject().AddComponent<ConstellationEfct>();
  fx->PrepareImages = [](int planet) { procgen::EnsureBackground(planet); };
  fx->fadeTime = 6.0f;
  fx->gradient = img[0], fx->stars = img[1], fx->const1 = img[2], fx->const2 = img[3];
  fx->frontTop = img[4], fx->frontBottom = img[5], fx->backTop = img[6], fx->backBottom = img[7];
  return fx;
}

// A one-shot particle object that removes itself and freezes with the game.
eng::ParticleSystem* Particles(eng::GameObject* go, const std::string& sprite) {
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  ps->sprite = Sprite(sprite);
  ps->loop = false;
  go->AddComponent<AutoPauseParticle>();
  return ps;
}

// The burst where captured cards vanish: sparks and a few stars, gold.
eng::GameObject* BuildMatchExplosion(eng::Transform* parent) {
  eng::Transform* root = Rect("MatchExplosion", parent, {0, 0}, {10, 10});
  eng::ParticleSystem* sparks = Particles(&root->gameObject(), procgen::kParticleSpark);
  sparks->duration = 0.2f;
  sparks->burstCount = 46;
  sparks->startSpeed = 720;
  sparks->startSize = 46;
  sparks->startColor = eng::Color::Bytes(255, 226, 140);
  sparks->endColor = eng::Color::Bytes(255, 120, 40, 0);
  sparks->gravity = 500;
  root->gameObject().AddComponent<ParticleSystemAutoDestroy>();
  eng::Transform* ring = Rect("MatchExplosionStars", root, {0, 0}, {10, 10});
  eng::ParticleSystem* stars = Particles(&ring->gameObject(), procgen::kParticleStar);
  stars->duration = 0.2f;
  stars->burstCount = 14;
  stars->startSpeed = 380;
  stars->startSize = 70;
  stars->startColor = eng::Color::Bytes(255, 250, 220);
  stars->endColor = eng::Color::Bytes(255, 200, 90, 0);
  // A flash under the particles, gone within the burst.
  eng::Transform* flash = Rect("MatchExplosionFlash", root, {0, 0}, {360, 360});
  eng::UIImage* glow = Picture(*flash, procgen::kParticleGlow, eng::Color::Bytes(255, 220, 130, 230));
  flash->SetAsFirstSibling();
  flash->SetLocalScale({0.3f, 0.3f, 1});
  eng::tween::Scale(*flash, {1.4f, 1.4f, 1}, 0.45f).SetEase(eng::tween::Ease::OutCubic);
  eng::tween::Fade(*glow, 0, 0.45f).SetEase(eng::tween::Ease::InQuad);
  return &root->gameObject();
}

// The stream that flies to the capturer's counter: a glowing head shedding embers.
eng::GameObject* BuildMatchParticles(eng::Transform* parent) {
  eng::Transform* root = Rect("MatchParticles", parent, {0, 0}, {10, 10});
  eng::ParticleSystem* trail = Particles(&root->gameObject(), procgen::kParticleGlow);
  trail->loop = true;
  trail->duration = 1;
  trail->burstCount = 12;
  trail->emissionRate = 90;
  trail->startSpeed = 90;
  trail->startSize = 60;
  trail->startColor = eng::Color::Bytes(255, 236, 170);
  trail->endColor = eng::Color::Bytes(255, 150, 60, 0);
  eng::Transform* head = Rect("MatchParticlesHead", root, {0, 0}, {90, 90});
  Picture(*head, procgen::kParticleGlow, eng::Color::Bytes(255, 245, 200));
  return &root->gameObject();
}

// What is left on a portrait when its side falls: embers and smoke bursting
// out over a red flash.
eng::GameObject* BuildDeathEffect(eng::Transform* parent) {
  eng::Transform* root = Rect("DeathEffect", parent, {0, 0}, {10, 10});
  eng::Transform* flash = Rect("DeathFlash", root, {0, 0}, {520, 520});
  eng::UIImage* glow = Picture(*flash, procgen::kParticleGlow, eng::Color::Bytes(255, 90, 50, 240));
  flash->SetLocalScale({0.4f, 0.4f, 1});
  eng::tween::Scale(*flash, {1.6f, 1.6f, 1}, 0.8f).SetEase(eng::tween::Ease::OutCubic);
  eng::tween::Fade(*glow, 0, 1.4f).SetEase(eng::tween::Ease::InQuad);
  eng::Transform* wave = Rect("DeathShockwave", root, {0, 0}, {300, 300});
  eng::UIImage* ring = Picture(*wave, procgen::kParticleRing, eng::Color::Bytes(255, 200, 140, 255));
  wave->SetLocalScale({0.3f, 0.3f, 1});
  eng::tween::Scale(*wave, {2.6f, 2.6f, 1}, 0.9f).SetEase(eng::tween::Ease::OutQuad);
  eng::tween::Fade(*ring, 0, 0.9f).SetEase(eng::tween::Ease::InQuad);
  eng::ParticleSystem* embers = Particles(&root->gameObject(), procgen::kParticleEmber);
  embers->duration = 0.3f;
  embers->burstCount = 90;
  embers->startSpeed = 620;
  embers->startSize = 72;
  embers->startLifetime = 1.4f;
  embers->startColor = eng::Color::Bytes(255, 190, 90);
  embers->endColor = eng::Color::Bytes(255, 60, 30, 0);
  embers->gravity = 260;
  eng::Transform* smoke = Rect("DeathSmoke", root, {0, 0}, {10, 10});
  eng::ParticleSystem* puff = Particles(&smoke->gameObject(), procgen::kParticleSmoke);
  puff->duration = 0.3f;
  puff->burstCount = 18;
  puff->startSpeed = 140;
  puff->startSize = 170;
  puff->startLifetime = 2.0f;
  puff->startColor = eng::Color::Bytes(70, 60, 70, 200);
  puff->endColor = eng::Color::Bytes(30, 25, 35, 0);
  puff->gravity = -60;
  // Gone once the slowest particles are: smoke lasts 0.3 + 2.0 s.
  smoke->gameObject().AddComponent<ParticleSystemAutoDestroy>();
  root->gameObject().AddComponent<ParticleSystemAutoDestroy>();
  return &root->gameObject();
}

// The banner on the match manager's object: "VOID" from the left, "OUT!"
// from the right, a burst between them.
void BuildVoidOutBanner(MatchManager& matcher, eng::Transform* canvas) {
  eng::Transform* holder = Rect("VoidOutBanner", canvas, {0, 120}, {1125, 600});
  eng::Transform* centre = Rect("VO3", holder, {0, 100}, {620, 620});
  Picture(*centre, procgen::kVoidOutCentre);
  eng::Transform* left = Rect("VO1", holder, {0, 0}, {760, 230});
  Picture(*left, procgen::kVoidOutLeft);
  eng::Transform* right = Rect("VO2", holder, {0, 0}, {760, 230});
  Picture(*right, procgen::kVoidOutRight);
  auto* banner = matcher.gameObject().AddComponent<VoidOutVFX>();
  banner->VO1 = &left->gameObject();
  banner->VO2 = &right->gameObject();
  banner->VO3 = &centre->gameObject();
}

// A soft glow behind `target`, drawn just before it.
eng::UIImage* GlowBehind(eng::Transform& target, const std::string& name, float size, eng::Color c) {
  eng::Transform* parent = target.parent();
  eng::Transform* t = Rect(name, parent, target.anchoredPosition(), {size, size});
  t->SetSiblingIndex(target.GetSiblingIndex());
  eng::UIImage* img = Picture(*t, procgen::kParticleGlow, c);
  img->color.a = 0;
  return img;
}

// One side's row: portrait, its attack badge, the health bar with "n / max",
// the level, and the glow that says the side is on turn.
eng::UIImage* DressSide(const BattleWiring& b, Character& c, const std::string& side) {
  using namespace layout;
  const bool player = side == "Player";
  eng::GameObject* portraitObject = player ? b.playerPortrait : b.enemyPortrait;
  eng::Transform* portrait = portraitObject ? &portraitObject->transform() : nullptr;
  eng::UIImage* glow = nullptr;
  if (portrait)
    glow = GlowBehind(*portrait, side + "TurnGlow", 420,
                      player ? eng::Color::Bytes(90, 170, 255) : eng::Color::Bytes(255, 90, 80));

  // The attack counter as a badge on the portrait's rim: a bold number on a
  // deep ball of the side's colour.
  if (eng::UIImage* img = player ? b.playerAttackCircle : b.enemyAttackCircle) {
    eng::Transform* badge = &img->transform();
    badge->SetAsLastSibling();
    img->sprite = Sprite(player ? procgen::kAttackBadgeBlue : procgen::kAttackBadgeRed);
    img->color = eng::Color::White();
    if (eng::Text* count = c.CollectedText.get()) {
      count->fontSize = 70;
      count->bold = true;
      count->color = eng::Color::White();
      count->gameObject().AddComponent<TweenOnChangeText>()->textField = count;
    }
    eng::Transform* icon = Rect(side + "AttackIcon", badge, {-kBadgeSize * 0.42f, -kBadgeSize * 0.36f}, {54, 54});
    Picture(*icon, procgen::kIconSword);
  }

  if (eng::UIImage* frame = player ? b.playerHealthBarBack : b.enemyHealthBarBack) {
    eng::Transform* bar = &frame->transform();
    if (eng::Text* number = c.HealthText.get()) {
      eng::Transform& t = number->transform();
      t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      t.SetAnchoredPosition({-70, 0});
      t.SetSizeDelta({220, kBarH});
      number->alignment = eng::TextAnchor::MiddleRight;
      number->fontSize = 44;
      number->bold = true;
    }
    eng::Transform* max = Rect(side + "HealthMaxText", bar, {166, 0}, {220, kBarH});
    Words(*max, "", 44, eng::TextAnchor::MiddleLeft);
    auto* readout = max->gameObject().AddComponent<StatReadout>();
    readout->character = &c;
    readout->shows = StatReadout::Shows::MaxHealth;
  }

  GameAssets& a = GameAssets::Get();
  const float levelY = player ? -kPlayerLevelY : kEnemyLevelY;
  eng::Transform* canvas = b.canvas ? &b.canvas->transform() : nullptr;
  // A dark band under the line keeps its small words readable over the
  // brighter backdrops.
  eng::Transform* backing = Rect(side + "LevelBacking", canvas, {kBarX, levelY}, {kBarW + 24, 58});
  eng::UIImage* shade = Picture(*backing, procgen::kPanel, eng::Color::Bytes(10, 10, 20, 170));
  shade->type = eng::ImageType::Sliced;
  eng::Transform* level = Rect(side + "Level", canvas, {kBarX, levelY}, {kBarW, 50});
  Words(*level, "", 38, eng::TextAnchor::MiddleLeft, eng::Color::Bytes(215, 220, 245));
  if (player) {
    level->gameObject().AddComponent<DisplayPlayerLevel>()->playerLevel = &a.playerLevel;
    // The mana as a number at the end of the orbs' line below.
    eng::Transform* mana = Rect("PlayerManaText", level, {0, 0}, {kBarW, 50});
    Words(*mana, "", 38, eng::TextAnchor::MiddleRight, eng::Color::Bytes(150, 215, 255));
    auto* readout = mana->gameObject().AddComponent<StatReadout>();
    readout->character = &c;
    readout->shows = StatReadout::Shows::Mana;
    eng::Transform* icon = Rect("PlayerManaIcon", level, {kBarW * 0.5f - 150, 0}, {44, 44});
    Picture(*icon, procgen::kIconMana);
  } else {
    level->gameObject().AddComponent<DisplayEnemyLevel>();
  }

  // Attack and defence as numbers beside their icons on the level line: the
  // enemy's at its end, the player's between the level and the mana.
  const float statsX = player ? -100 : 130;
  for (auto [icon, shows, dx] : {std::tuple{procgen::kIconSword, StatReadout::Shows::Attack, 0.0f},
                                 std::tuple{procgen::kIconShield, StatReadout::Shows::Defense, 105.0f}}) {
    const std::string what = shows == StatReadout::Shows::Attack ? "Attack" : "Defense";
    eng::Transform* pic = Rect(side + what + "Icon", level, {statsX + dx, 0}, {44, 44});
    Picture(*pic, icon);
    eng::Transform* number = Rect(side + what + "Text", level, {statsX + dx + 52, 0}, {60, 50});
    Words(*number, "", 38, eng::TextAnchor::MiddleLeft, eng::Color::Bytes(235, 235, 245));
    auto* readout = number->gameObject().AddComponent<StatReadout>();
    readout->character = &c;
    readout->shows = shows;
  }

  if (portrait) {
    // The damage of each hit, where it lands.
    // Left of the attack badge on the portrait's lower right rim.
    eng::Transform* hits =
        Rect(side + "HitNumbers", portrait->parent(), portrait->anchoredPosition() + eng::Vec2{-40, 20}, {10, 10});
    auto* numbers = hits->gameObject().AddComponent<HitNumbers>();
    numbers->character = &c;
    numbers->chipSprite = procgen::kPanel;
    numbers->chipSize = {196, 104};
    auto* death = portrait->gameObject().AddComponent<InstantiateOnDeath>();
    death->WillInstantiate = [](eng::Transform* parent) { return BuildDeathEffect(parent); };
  }
  return glow;
}

// The turn banner over the table's top edge: below the enemy's revealed card
// (which grows over its hand before it vanishes) and above the table's top
// row. It is drawn over the cards, so a card flying past (a deal, the
// revealed card on its way to the table) never hides the words. It gives way
// while the void-out banner holds the middle.
void BuildTurnBanner(const BattleWiring& b, eng::UIImage* playerGlow, eng::UIImage* enemyGlow) {
  using namespace layout;
  eng::Transform* canvas = b.canvas ? &b.canvas->transform() : nullptr;
  eng::Transform* holder = Rect("TurnBanner", canvas, {kBannerX, kBannerY}, {kBannerW, kBannerH});
  eng::UIImage* band = Picture(*holder, procgen::kPanel, eng::Color(1, 1, 1, 0));
  band->type = eng::ImageType::Sliced;
  eng::Transform* text = Rect("TurnBannerText", holder, {0, 0}, {0, 0});
  text->Stretch();
  text->SetSizeDelta({-40, 0});
  eng::Text* label = Words(*text, "", 56, eng::TextAnchor::MiddleCenter);
  label->autoSize = true;
  label->fontSizeMin = 38;
  label->fontSizeMax = 56;
  label->color.a = 0;
  auto* banner = holder->gameObject().AddComponent<TurnBanner>();
  banner->label = label;
  banner->band = band;
  banner->playerGlow = playerGlow;
  banner->enemyGlow = enemyGlow;
  banner->turns = b.turnManager;
  banner->enemy = b.enemy;
  if (b.matcher)
    if (VoidOutVFX* voidOut = b.matcher->GetComponent<VoidOutVFX>()) {
      eng::Ref<VoidOutVFX> vo(voidOut);
      banner->otherBanner = [vo] { return vo && vo->Playing(); };
    }
  if (b.enemy) holder->gameObject().AddComponent<EnemyMoveMark>()->enemy = b.enemy;
}

// The line that says why a tap was refused.
void BuildRefusalNote(const BattleWiring& b) {
  using namespace layout;
  eng::Transform* canvas = b.canvas ? &b.canvas->transform() : nullptr;
  eng::Transform* holder = Rect("RefusalNote", canvas, {0, kNoteY}, {kTableW - 40, kNoteH});
  eng::UIImage* band = Picture(*holder, procgen::kPanel, eng::Color::Bytes(60, 14, 18));
  band->type = eng::ImageType::Sliced;
  band->raycastTarget = false;
  eng::Transform* text = Rect("RefusalNoteText", holder, {0, 0}, {0, 0});
  text->Stretch();
  text->SetSizeDelta({-40, 0});
  eng::Text* words = Words(*text, "", 40, eng::TextAnchor::MiddleCenter, eng::Color::Bytes(255, 236, 230));
  words->autoSize = true;
  words->fontSizeMin = 34;
  words->fontSizeMax = 40;
  auto* note = holder->gameObject().AddComponent<RefusalNote>();
  note->text = words;
  note->band = band;
}

// The card width the table's layout will give, as the deck takes it on the first frame.
float TableCardWidth() {
  using namespace layout;
  const float spacing = 0.05f * kTableH;
  float w = (kTableW - spacing * float(kTableCardsPerRow + 1)) / float(kTableCardsPerRow);
  const float h = w / Card::ASPECT_RATIO;
  if (kTableH < spacing + (spacing + h) * 2) w = Card::ASPECT_RATIO * (kTableH - spacing * 3) / 2;
  return w;
}

}  // namespace

void BuildBattleBackdrop(int planet) {
  procgen::EnsureBackground(planet);
  auto* root = eng::GameObject::CreateUI("BackgroundCanvas");
  root->AddComponent<eng::Canvas>()->sortingOrder = -10;
  eng::Transform* t = &root->transform();
  Layer(t, "Sky", procgen::kSkyDeep, eng::Color::Bytes(8, 10, 24));
  eng::Transform* layers = &eng::GameObject::CreateUI("Backdrop", t)->transform();
  layers->Stretch();
  ConstellationLayers(layers);

  // Coloured by the comet in a comet battle; unseen otherwise.
  eng::Transform* haze = Rect("FightBG", t, {0, 500}, {1700, 1700});
  eng::UIImage* hazeImage = Picture(*haze, procgen::kCometHaze, eng::Color(1, 1, 1, 0));

  eng::Transform* nebula = Rect("ScrollingNebula", t, {-4000, 0}, {512, 256});
  Picture(*nebula, procgen::kNebula, eng::Color(1, 1, 1, 0.55f));
  nebula->gameObject().AddComponent<ScrollingNebula>();

  // Off the top-left corner; it crosses to the mirror point below right.
  eng::Transform* comet = Rect("Comet", t, {-900, 620}, {520, 130});
  comet->SetLocalEulerAngles({0, 0, -34});
  Picture(*comet, procgen::kCombatComet);
  // A white core keeps the comet bright over a backdrop of its own colour.
  eng::Transform* core = Rect("CometCore", comet, {60, 0}, {300, 40});
  Picture(*core, procgen::kCombatComet, eng::Color(1, 1, 1, 0.85f));
  auto* flight = comet->gameObject().AddComponent<CometBackground>();
  flight->fightBG = hazeImage;
  flight->delayTween = 1.5f;
  flight->tweenTime = 4.0f;
  flight->minRestartTime = 10.0f;
  flight->maxRestartTime = 16.0f;

  Layer(t, "Vignette", procgen::kVignette, eng::Color(1, 1, 1, 0.8f));
}

void BuildLoadingBackdrop(eng::Transform& loadingScreen) {
  eng::Transform* t = &eng::GameObject::CreateUI("LoadingBackdrop", &loadingScreen)->transform();
  t->Stretch();
  t->SetAsFirstSibling();
  ConstellationLayers(t);
}

BattleLayout BattleScreenLayout() {
  using namespace layout;
  BattleLayout at;
  // The deck rests above the table's panel at the left, clear of it; the
  // turn's first frame moves it left by one and a half card widths.
  at.deck.position = {kDeckX + 1.5f * TableCardWidth(), kStripY};
  // The enemy's face-down hand is smaller than the player's; the table wider.
  at.table = {{0, 0}, {kTableW, kTableH}};
  at.tableCardsPerRow = kTableCardsPerRow;
  at.enemyHand = {{0, kEnemyHandY}, {1000, kEnemyHandH}};
  // The controls between the table and the hand, side by side.
  // A finger's height (44 pt), filling the strip between the table's panel
  // and a selected hand card's top.
  at.placeButton = {{0, kButtonsY}, {280, kButtonH}};
  at.mulliganButton = {{305, kButtonsY}, {280, kButtonH}};
  // The attack counter as a badge on the portrait's rim; the turn's glow
  // over the side's whole hand.
  for (auto [side, up] : {std::pair{&at.player, -1.0f}, std::pair{&at.enemy, 1.0f}}) {
    side->portrait = {{kPortraitX, up * kPortraitY}, {240, 240}};
    side->healthBar = {{kBarX, up * kBarY + (up < 0 ? 20.0f : 0.0f)}, {kBarW, kBarH}};
    side->attackCircle = {{kBadgeX, up * kBadgeY}, {kBadgeSize, kBadgeSize}};
  }
  at.player.indicator = {{0, at.playerHand.position.y}, {1200, 520}};
  at.enemy.indicator = {{0, kEnemyHandY}, {1200, 520}};
  at.enemyName = BattleBox{{kBarX - 20, kNameY}, {kBarW - 40, 70}};
  return at;
}

eng::Transform* BuildDefeatPanel(const BattleWiring& b) {
  eng::GameObject* lose = b.loseOverlay;
  if (!lose) return nullptr;
  if (b.loseOverlayLabel) b.loseOverlayLabel->SetActive(false);
  eng::Transform* panel = Rect("DefeatPanel", &lose->transform(), {0, 60}, {940, 1100});
  panel->SetAsFirstSibling();
  eng::UIImage* img = Picture(*panel, procgen::kPanel, eng::Color(1, 1, 1, 0.92f));
  img->type = eng::ImageType::Sliced;
  eng::Transform* heading = Rect("DefeatHeading", panel, {0, 360}, {860, 200});
  Words(*heading, "DEFEAT", 130, eng::TextAnchor::MiddleCenter, eng::Color::Bytes(255, 110, 95));
  eng::Transform* message = Rect("DefeatMessage", panel, {0, 60}, {820, 300});
  eng::Text* words = Words(*message, "Your ship falls back to\nyour last checkpoint.\n\nThe map shows where\nyou start again.", 50,
                           eng::TextAnchor::MiddleCenter, eng::Color::Bytes(215, 220, 245), false);
  words->wrap = true;
  return panel;
}

void DressBattleScreen(const BattleWiring& b, const SkillHand& skills, const VictoryScreen& victory,
                       eng::Transform* defeatPanel) {
  using namespace layout;
  if (b.matcher) {
    b.matcher->MatchExplosion = [](eng::Transform* parent) { return BuildMatchExplosion(parent); };
    b.matcher->MatchParticles = [](eng::Transform* parent) { return BuildMatchParticles(parent); };
    BuildVoidOutBanner(*b.matcher, b.canvas ? &b.canvas->transform() : nullptr);
  }
  if (b.damage) {
    // The balls take the size of the counter they leave from.
    for (bool blue : {true, false}) {
      eng::Template ball = blue ? b.damage->AttackBallBlue : b.damage->AttackBallRed;
      (blue ? b.damage->AttackBallBlue : b.damage->AttackBallRed) = [ball](eng::Transform* parent) {
        eng::GameObject* go = ball ? ball(parent) : nullptr;
        // Its glow reaches past the counter, so the core alone matches the coin.
        if (go) go->AddComponent<RelativeDimensionsUI>()->ratio = {1.6f, 1.6f};
        return go;
      };
    }
  }

  eng::UIImage* playerGlow = b.player ? DressSide(b, *b.player, "Player") : nullptr;
  eng::UIImage* enemyGlow = b.enemy ? DressSide(b, *b.enemy, "Enemy") : nullptr;
  BuildTurnBanner(b, playerGlow, enemyGlow);

  // The side's hand glows for a moment when it gets the turn, behind the cards.
  for (auto [img, color] : {std::pair{b.playerIndicator, eng::Color(0.5f, 0.8f, 1.0f, 0)},
                            std::pair{b.enemyIndicator, eng::Color(1.0f, 0.45f, 0.4f, 0)}}) {
    if (!img) continue;
    if (b.playArea) img->transform().SetSiblingIndex(b.playArea->transform().GetSiblingIndex());
    img->sprite = Sprite(procgen::kParticleGlow);
    img->color = color;
  }

  // The table sits on a faint panel so the two rows read as one place. It
  // goes behind the deck, so the deck sliding in to deal is drawn over it,
  // and the dealt cards over the deck.
  if (b.playArea) {
    eng::Transform* panel = Rect("TablePanel", &b.playArea->transform(), {0, 0}, {kTableW + 40, kTableH + 40});
    panel->SetAsFirstSibling();
    eng::UIImage* img = Picture(*panel, procgen::kPanel, eng::Color(1, 1, 1, 0.35f));
    img->type = eng::ImageType::Sliced;
  }

  // A selected skill card waits on the switch; at hand size it would cover
  // the hand and the buttons, so it shrinks to the strip's height there.
  if (skills.skillSwitch && skills.zone) {
    auto* fit = skills.skillSwitch->gameObject().AddComponent<HeldCardFit>();
    fit->zone = skills.zone;
    fit->spot = &skills.skillSwitch->transform();
    // 50 pt wide: still a finger's target to put it back, its cost 11 pt.
    fit->height = 212;
  }

  for (auto [overlay, panel] : {std::pair{b.winOverlay, victory.panel}, std::pair{b.loseOverlay, defeatPanel}}) {
    if (!overlay) continue;
    auto* reveal = overlay->AddComponent<EndScreenReveal>();
    reveal->group = overlay->GetComponent<eng::UIGroup>();
    reveal->cover = overlay->GetComponent<eng::UIImage>();
    if (panel) reveal->panel = panel;
  }
  BuildRefusalNote(b);
  // Over the cards and their flights (see BuildTurnBanner).
  if (eng::Transform* canvas = b.canvas ? &b.canvas->transform() : nullptr)
    if (eng::Transform* banner = canvas->Find("TurnBanner")) banner->SetAsLastSibling();
  // The hit numbers over the portraits and their badges.
  if (eng::Transform* canvas = b.canvas ? &b.canvas->transform() : nullptr)
    for (const char* name : {"PlayerHitNumbers", "EnemyHitNumbers"})
      if (eng::Transform* t = canvas->Find(name)) t->SetAsLastSibling();

  // The end screens stay over everything added here.
  if (b.winOverlay) b.winOverlay->transform().SetAsLastSibling();
  if (b.loseOverlay) b.loseOverlay->transform().SetAsLastSibling();
}

}  // namespace ember
