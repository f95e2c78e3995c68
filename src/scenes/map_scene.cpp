// The star map in portrait: the region's name at the top, the planet's map
// of orbiting nodes in the middle with the player's ship and the stat box,
// the player's health, mana and the fight button at the bottom; over it, at
// first, the overview of the solar system that zooms into the planet.
#include "scenes/map_scene.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "battle/characters/mana_orbs_manager.h"
#include "battle/record/player_info.h"
#include "assets/game_assets.h"
#include "scenes/game_setup.h"
#include "procgen/paths.h"
#include "procgen/procgen.h"
#include "scenes/scenes.h"
#include "scenes/services.h"
#include "scenes/menu_widgets.h"
#include "scenes/settings_ui.h"
#include "scenes/tutorial_content.h"
#include "core/audio_manager.h"
#include "core/game_data.h"
#include "core/game_names.h"
#include "engine/log.h"
#include "devtools/autoplay/map_autoplayer.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_build.h"
#include "engine/ui/ui_tweens.h"
#include "map/follow_target.h"
#include "map/map_graph.h"
#include "map/map_layout.h"
#include "map/map_manager.h"
#include "map/map_node.h"
#include "map/map_ui.h"
#include "map/node_touch_area.h"
#include "map/shrine_node.h"
#include "map/solar_system.h"

namespace ember {

namespace {

using eng::build::Picture;
using eng::build::Rect;

constexpr float kLayoutWidth = 960;    // the outer orbit's width; its height follows the ellipse ratio
// Taller than wide: a portrait screen has the room, and the inner ring keeps
// clear of the boss.
constexpr float kEllipseRatio = 1.2f;
constexpr float kNodeSize = 140;       // tappable at phone size
constexpr float kBossSize = 210;
constexpr float kMapCentreY = 100;     // the orbits sit a little above the screen's middle
// A node's level badge, and the label of its kind under it.
constexpr eng::Vec2 kBadgeSize{136, 52};
constexpr eng::Vec2 kKindSize{156, 46};
constexpr float kShipRestY = 4;      // the ship over its node, at rest
constexpr float kShipBob = 14;       // and how far up it bobs from there
// Where the ship's hull lies in its picture, as shares of it.
constexpr float kShipHullSide = 0.2f, kShipHullBottom = 0.27f, kShipHullTop = 0.15f;
const eng::Color kGold = eng::Color::Bytes(242, 192, 99);
const eng::Color kPale = eng::Color::Bytes(205, 210, 235);

eng::Text* Words(eng::Transform& t, const std::string& text, float size, eng::Color c = eng::Color::White(),
                 eng::TextAnchor align = eng::TextAnchor::MiddleCenter, bool bold = false) {
  return eng::build::TextOn(t, text, {size, c, align, bold});
}

eng::Button* ButtonOn(eng::Transform& t, const std::string& sprite, const std::string& label, float fontSize) {
  eng::UIImage* img = Picture(t, sprite, eng::Color::White(), true);
  img->type = eng::ImageType::Sliced;
  eng::Transform* text = Rect(t.gameObject().name() + "Label", &t, {0, 0}, {0, 0});
  text->Stretch();
  Words(*text, label, fontSize, eng::Color::White(), eng::TextAnchor::MiddleCenter, true);
  return t.gameObject().AddComponent<eng::Button>();
}

// Places every node's badge level and by its node: under it, else over it,
// else beside it, at a corner or out away from the middle, wherever it covers no badge already placed (nodes on
// different rings pass each other as the map turns) and not the player's
// ship, over the whole of its bob. Open nodes are placed first after the
// boss's, and a badge keeps its side while that side is free, so nothing
// flickers.
class BadgePlacer : public eng::Component {
 public:
  enum class Side { Below, Above, Right, Left, BelowRight, BelowLeft, AboveRight, AboveLeft, Outward, FarOutward };
  struct Entry {
    eng::Ref<eng::Transform> badge;
    eng::Ref<eng::GameObject> kind;  // the label under the badge, when shown
    eng::Ref<MapNode> node;
    float nodeSize = 0;
    Side side = Side::Below;
  };
  std::vector<Entry> entries;
  // The ship bobs `shipBob` layout units up from where it rests.
  eng::Ref<eng::Transform> ship;
  float shipBob = 0;

  void LateUpdate() override {
    const eng::Vec3 s = transform().lossyScale();
    std::vector<eng::Rect> placed;
    if (const eng::Transform* sh = ship.get(); sh && sh->gameObject().activeInHierarchy()) {
      // Where it rests and where it rises to: a badge placed clear of both is
      // never under it.
      // The hull only: the glow and flame around it are see-through.
      const eng::Rect now = eng::rect_util::ScreenRect(*sh);
      const float lift = shipBob * sh->lossyScale().y;
      const float rest = std::max(0.0f, sh->anchoredPosition().y - kShipRestY) * sh->lossyScale().y;
      const float x = now.x + now.width * kShipHullSide, y = now.y - rest + now.height * kShipHullBottom;
      placed.push_back({x, y, now.width * (1 - 2 * kShipHullSide), now.height * (1 - kShipHullBottom - kShipHullTop) + lift});
    }
    auto overlap = [&](const eng::Rect& r) {
      float area = 0;
      for (const eng::Rect& o : placed) {
        const float w = std::min(r.xMax(), o.xMax()) - std::max(r.x, o.x);
        const float h = std::min(r.yMax(), o.yMax()) - std::max(r.y, o.y);
        if (w > 0 && h > 0) area += w * h;
      }
      return area;
    };
    auto place = [&](Entry& e) {
      eng::Transform* badge = e.badge.get();
      const MapNode* n = e.node.get();
      if (!badge || !n) return;
      const bool kind = e.kind && e.kind->activeSelf();
      const float halfWidth = 0.5f * (kind ? std::max(kBadgeSize.x, kKindSize.x) : kBadgeSize.x);
      const float top = kBadgeSize.y * 0.5f, bottom = top + (kind ? kKindSize.y : 0.0f);
      const float ring = e.nodeSize * 0.56f + 2;
      const eng::Vec3 at = n->transform().position();
      const eng::Vec3 middle = transform().position();
      eng::Vec2 outward{at.x - middle.x, at.y - middle.y};
      outward = outward.Length() > 1e-3f ? outward / outward.Length() : eng::Vec2{0, -1};
      // The badge's centre for a side, in layout units from the node's centre.
      auto offset = [&](Side side) -> eng::Vec2 {
        switch (side) {
          case Side::Below: return {0, -e.nodeSize * 0.52f};
          case Side::Above: return {0, ring + bottom};
          case Side::Right: return {ring + halfWidth, (bottom - top) * 0.5f};
          case Side::Left: return {-ring - halfWidth, (bottom - top) * 0.5f};
          case Side::BelowRight: return {ring * 0.7f + halfWidth, -ring * 0.7f - top};
          case Side::BelowLeft: return {-ring * 0.7f - halfWidth, -ring * 0.7f - top};
          case Side::AboveRight: return {ring * 0.7f + halfWidth, ring * 0.7f + bottom};
          case Side::AboveLeft: return {-ring * 0.7f - halfWidth, ring * 0.7f + bottom};
          case Side::Outward:
          case Side::FarOutward: {
            // Away from the middle of the map, where the inner ring crowds the boss.
            const float reach = (side == Side::Outward ? 1.0f : 1.8f) * (ring + std::max(halfWidth, bottom));
            return {outward.x * reach, outward.y * reach + (bottom - top) * 0.5f};
          }
        }
        return {};
      };
      auto spot = [&](Side side) {
        const eng::Vec2 o = offset(side);
        return eng::Vec3{at.x + o.x * s.x, at.y + o.y * s.y, 0};
      };
      auto box = [&](eng::Vec3 c) {
        return eng::Rect{c.x - halfWidth * s.x, c.y - bottom * s.y, 2 * halfWidth * s.x, (top + bottom) * s.y};
      };
      Side best = e.side;
      float bestOverlap = overlap(box(spot(best)));
      for (Side side : {Side::Below, Side::Above, Side::Right, Side::Left, Side::BelowRight, Side::BelowLeft,
                        Side::AboveRight, Side::AboveLeft, Side::Outward, Side::FarOutward}) {
        if (bestOverlap <= 0) break;
        const float o = overlap(box(spot(side)));
        if (o < bestOverlap) best = side, bestOverlap = o;
      }
      e.side = best;
      badge->SetRotation(eng::Quat());
      badge->SetPosition(spot(best));
      placed.push_back(box(spot(best)));
    };
    // The boss's first: it stands still at the centre, where the inner
    // ring's nodes pass close by; then the nodes that can be chosen.
    auto rank = [](const MapNode& n) { return n.ringNum == MapGraph::kBossRing ? 0 : n.Available() ? 1 : 2; };
    for (int r = 0; r < 3; ++r)
      for (Entry& e : entries)
        if (e.node && rank(*e.node) == r) place(e);
  }
  std::string TypeName() const override { return "BadgePlacer"; }
};

// Keeps a picture on a node from another layer (the node orbits).
class StayOn : public eng::Component {
 public:
  eng::Ref<eng::Transform> target;
  void LateUpdate() override {
    if (eng::Transform* t = target.get()) transform().SetPosition(t->position());
  }
  std::string TypeName() const override { return "StayOn"; }
};

// The stat box's caption under the name: the level of an enemy, the heal of
// a shrine (or that there is nothing to heal).
class StatBoxCaption : public eng::Component {
 public:
  eng::Ref<eng::Text> level, caption;
  eng::Ref<MapManager> map;
  void LateUpdate() override {
    eng::Text* c = caption.get();
    MapManager* m = map.get();
    if (!c || !m) return;
    // A shrine has no level beside its caption: the caption takes the middle.
    auto* shrine = dynamic_cast<ShrineNode*>(m->selectedNode.get());
    const PlayerInfo* record = PlayerInfo::Instance();
    const bool full = record && record->currentHealth >= record->totalHealth;
    const std::string text = !shrine ? "LEVEL" : full ? "Your health is full" : "Heals " + std::to_string(shrine->Heal()) + " health";
    if (c->text != text) c->text = text;
    c->transform().SetAnchoredPosition({shrine ? 0.0f : -60.0f, 35});
    c->transform().SetSizeDelta({shrine ? 560.0f : 300.0f, 64});
  }
  std::string TypeName() const override { return "StatBoxCaption"; }
};

const eng::Color kCometBlue = eng::Color::Bytes(120, 225, 255);
const eng::Color kShrineGreen = eng::Color::Bytes(140, 240, 175);
// Of a node beaten or behind: still readable, plainly spent.
const eng::Color kSpentText = eng::Color::Bytes(185, 188, 200);
// At least 44 pt on a 390 pt wide phone, in the 1125 wide layout.
constexpr float kMinTouch = 130;
// A node's touch area reaches a little past its picture.
constexpr float kNodeTouch = 190;

// The badge under a node: its generated level as "Lv N" (a shrine's heal as
// "+N"), and under it what kind of node it is when that is not an ordinary
// enemy. Spent nodes read grey.
class NodeBadge : public eng::Component {
 public:
  eng::Ref<MapNode> node;
  eng::Ref<MapManager> map;
  eng::Ref<eng::Text> text;
  eng::Ref<eng::Text> kindLabel;
  eng::Color colour = eng::Color::White();
  void LateUpdate() override {
    MapNode* n = node.get();
    eng::Text* t = text.get();
    if (!n || !t) return;
    // A badge the open stat box would cut in part is left out: the box covers it.
    if (auto* group = GetComponent<eng::UIGroup>()) group->alpha = UnderOpenBox() ? 0.0f : 1.0f;
    const bool spent = n->disabled && n->Tint() <= MapNode::kBeatenTint;
    const auto* shrine = dynamic_cast<ShrineNode*>(n);
    const int number = shrine ? shrine->Heal() : n->EnemyLevel;
    if (number != shown_) {
      shown_ = number;
      t->text = shrine ? "+" + std::to_string(number) : number > 0 ? "Lv " + std::to_string(number) : "";
    }
    t->color = spent ? kSpentText : n->isComet ? kCometBlue : colour;
    eng::Text* k = kindLabel.get();
    if (!k) return;
    const char* kind = shrine ? "SHRINE" : n->isComet ? "COMET" : n->isBoss ? "BOSS" : "";
    if (k->text != kind) k->text = kind;
    k->color = spent ? kSpentText : shrine ? kShrineGreen : n->isComet ? kCometBlue : kGold;
    eng::GameObject& panel = k->transform().parent()->gameObject();
    if (panel.activeSelf() != !k->text.empty()) panel.SetActive(!k->text.empty());
  }
  std::string TypeName() const override { return "NodeBadge"; }

 private:
  bool UnderOpenBox() const {
    const MapManager* m = map.get();
    const FollowTarget* box = m ? m->statBox.get() : nullptr;
    if (!box || !box->gameObject().activeInHierarchy()) return false;
    auto bounds = [](const eng::Transform& t) {
      eng::Vec3 c[4];
      t.GetWorldCorners(c);
      float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
      for (const eng::Vec3& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
      return eng::Rect{x0, y0, x1 - x0, y1 - y0};
    };
    eng::Rect a = bounds(transform()), b = bounds(box->transform());
    if (const eng::Transform* kind = transform().childCount() > 1 ? transform().GetChild(1) : nullptr;
        kind && kind->gameObject().activeSelf()) {
      const eng::Rect k = bounds(*kind);
      const float bottom = std::min(a.y, k.y);
      a.height = a.y + a.height - bottom;
      a.y = bottom;
    }
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
  int shown_ = -1;
};

// A light ring around every node, so that it stands out on any planet's sky;
// its colour tells the node's state: gold open, white where the ship is,
// pale out of reach, grey beaten or behind. A line, not a picture: the
// node's tint leaves it alone.
class NodeRing : public eng::Component {
 public:
  eng::Ref<MapNode> node;
  eng::Ref<MapManager> map;
  eng::Ref<eng::Polyline> line;
  void LateUpdate() override {
    MapNode* n = node.get();
    eng::Polyline* l = line.get();
    if (!n || !l) return;
    const MapManager* m = map.get();
    if (n->Available()) {
      l->color = kGold;
      l->thickness = 10;
    } else if (m && m->Current() == n) {
      l->color = eng::Color::White();
      l->thickness = 8;
    } else if (n->disabled && n->Tint() <= MapNode::kBeatenTint) {
      l->color = eng::Color(0.62f, 0.64f, 0.72f, 0.8f);
      l->thickness = 5;
    } else {
      l->color = eng::Color(0.86f, 0.89f, 1.0f, 0.95f);
      l->thickness = 6;
    }
  }
  std::string TypeName() const override { return "NodeRing"; }
};

std::vector<eng::Vec2> Circle(float radius) {
  std::vector<eng::Vec2> points;
  constexpr int kSteps = 40;
  for (int i = 0; i < kSteps; ++i) {
    const float a = 2 * eng::kPi * float(i) / kSteps;
    points.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return points;
}

// A node: its glow, its picture (which the comet's replaces), a rim and a
// sparkle (hidden on comet nodes further in), its ring, its badge and the
// area that takes its taps.
MapNode* BuildNode(const MapGraphNode& data, eng::Transform* parent, eng::Transform* backings, eng::Transform* labels,
                   MapManager* map, const MapGraph& graph) {
  const bool boss = data.ring == MapGraph::kBossRing;
  const float size = boss ? kBossSize : kNodeSize;
  eng::Transform* root = Rect("MapNode" + std::to_string(data.enemyIndex), parent, {0, 0}, {size, size});
  if (!data.tags.empty()) root->gameObject().SetTag(data.tags.front());

  if (!boss) {
    // A dark disc under the node, over the edges: the picture stands on its
    // own ground whatever the sky, and no edge runs through it.
    eng::Transform* disc = Rect("NodeBacking" + std::to_string(data.enemyIndex), backings, {0, 0}, {size * 1.3f, size * 1.3f});
    Picture(*disc, procgen::kManaOrbEmpty);
    disc->gameObject().AddComponent<StayOn>()->target = root;
  }
  eng::Transform* glow = Rect("Glow", root, {0, 0}, {size * 1.7f, size * 1.7f});
  eng::UIImage* glowImage = Picture(*glow, procgen::kMapNodeGlow, eng::Color::White());
  // Shrine pictures carry a lot of air around the building.
  const float pictureSize = data.shrine ? size * 1.35f : size;
  eng::Transform* picture = Rect("Picture", root, {0, 0}, {pictureSize, pictureSize});
  eng::UIImage* pictureImage = Picture(*picture, boss ? procgen::kMapBossHalo : "", eng::Color::White());
  pictureImage->preserveAspect = true;
  eng::Transform* rim = Rect("Rim", root, {0, 0}, {size * 1.12f, size * 1.12f});
  Picture(*rim, procgen::kMapOrbit, eng::Color(1, 1, 1, boss ? 0.0f : 0.35f));
  eng::Transform* sparkle = Rect("Sparkle", root, {size * 0.32f, size * 0.32f}, {size * 0.3f, size * 0.3f});
  Picture(*sparkle, procgen::kParticleStar, eng::Color(1, 1, 1, data.shrine ? 0.9f : 0.5f));

  MapNode* node = data.shrine ? root->gameObject().AddComponent<ShrineNode>() : root->gameObject().AddComponent<MapNode>();
  node->enemyIndex = data.enemyIndex;
  node->ringNum = data.ring;
  node->nodeIndex = data.nodeIndex;
  node->NodeImage = pictureImage;
  node->GlowEffect = glowImage;
  if (boss) {
    // The planet itself, with its boss, sits at the centre of the orbits.
    eng::Transform* planet = Rect("Planet", picture, {0, 0}, {size * 0.86f, size * 0.86f});
    eng::UIImage* planetImage = Picture(*planet, "", eng::Color::White());
    planetImage->preserveAspect = true;
    map->PlanetImage = planetImage;
  }
  if (auto* shrine = dynamic_cast<ShrineNode*>(node)) {
    shrine->mapManager = map;
    std::vector<int> heal;
    for (const MapPlanetEntry& p : graph.planets) heal.push_back(p.shrineHeal);
    shrine->AddedHealth = heal;
    map->ShrineImages.emplace_back(pictureImage);
  }

  eng::Transform* ring = Rect("NodeRing", root, {0, 0}, {size, size});
  auto* ringLine = ring->gameObject().AddComponent<eng::Polyline>();
  ringLine->points = Circle(size * (boss ? 0.5f : 0.56f));
  ringLine->closed = true;
  auto* ringLook = ring->gameObject().AddComponent<NodeRing>();
  ringLook->node = node;
  ringLook->map = map;
  ringLook->line = ringLine;

  // Above every node's pictures (an orbit may carry one node's glow over
  // another's badge), level and under its node.
  eng::Transform* badge = Rect("LevelBadge" + std::to_string(data.enemyIndex), labels, {0, 0}, {kBadgeSize.x, kBadgeSize.y});
  badge->gameObject().AddComponent<eng::UIGroup>();
  eng::UIImage* back = Picture(*badge, procgen::kPanel, eng::Color(1, 1, 1, 0.95f));
  back->type = eng::ImageType::Sliced;
  eng::Transform* label = Rect("LevelBadgeText", badge, {0, 0}, {0, 0});
  label->Stretch();
  const eng::Color badgeColour = boss ? kGold : data.shrine ? kShrineGreen : eng::Color::White();
  eng::Text* text = Words(*label, "", 36, badgeColour, eng::TextAnchor::MiddleCenter, true);
  text->autoSize = true;
  text->fontSizeMin = 32;
  text->fontSizeMax = 36;
  text->wrap = false;
  // What kind of node, on a backing of its own so that it reads on any sky.
  eng::Transform* kind = Rect("NodeKind", badge, {0, -(kBadgeSize.y + kKindSize.y) * 0.5f}, {kKindSize.x, kKindSize.y});
  Picture(*kind, procgen::kPanel, eng::Color(1, 1, 1, 0.95f))->type = eng::ImageType::Sliced;
  eng::Transform* kindLabel = Rect("NodeKindLabel", kind, {0, 0}, {0, 0});
  kindLabel->Stretch();
  eng::Text* kindText = Words(*kindLabel, "", 32, kCometBlue, eng::TextAnchor::MiddleCenter, true);
  kindText->autoSize = true;
  kindText->fontSizeMin = 32;
  kindText->fontSizeMax = 32;
  kindText->wrap = false;
  kind->gameObject().SetActive(false);
  if (auto* placer = labels->gameObject().GetComponent<BadgePlacer>())
    placer->entries.push_back({badge, &kind->gameObject(), node, size});
  auto* look = badge->gameObject().AddComponent<NodeBadge>();
  look->node = node;
  look->map = map;
  look->text = text;
  look->colour = badgeColour;
  look->kindLabel = kindText;

  auto* button = root->gameObject().AddComponent<eng::Button>();
  button->targetGraphic = pictureImage;
  eng::Ref<MapManager> m(map);
  eng::Ref<MapNode> self(node);
  button->AddListener([m, self] {
    if (m && self) m->OnNodeClick(self.get());
  });
  // Last, so it is tested before the pictures under it.
  const float reach = std::max(kNodeTouch, size * 1.3f);
  eng::Transform* area = Rect("TouchArea", root, {0, 0}, {reach, reach});
  auto* touch = area->gameObject().AddComponent<NodeTouchArea>();
  touch->button = button;
  touch->picture = boss ? map->PlanetImage.get() : pictureImage;
  return node;
}

eng::GameObject* MapManaOrb(eng::Transform* row) {
  constexpr float kSize = 54, kGap = 8;
  const int index = row ? row->childCount() : 0;
  eng::Transform* socket = Rect("ManaOrb" + std::to_string(index), row, {float(index) * (kSize + kGap), 0}, {kSize, kSize});
  socket->SetAnchors({0, 0.5f}, {0, 0.5f});
  socket->SetPivot({0, 0.5f});
  Picture(*socket, procgen::kManaOrbEmpty);
  eng::Transform* orb = Rect("Fill", socket, {0, 0}, {0, 0});
  orb->Stretch();
  eng::UIImage* fill = Picture(*orb, procgen::kManaOrb);
  fill->type = eng::ImageType::Filled;
  fill->fillMethod = eng::FillMethod::Vertical;
  return &socket->gameObject();
}

// The shrine panel says what the heal would do, and that there is nothing
// to heal at full health, where its heal button rests.
class ShrinePanelLook : public eng::Component {
 public:
  eng::Ref<eng::Button> use;
  eng::Ref<eng::Text> useLabel;
  eng::Ref<eng::Text> state;
  void LateUpdate() override {
    const PlayerInfo* record = PlayerInfo::Instance();
    const MapManager* m = MapManager::Instance();
    const auto* shrine = m ? dynamic_cast<const ShrineNode*>(m->Current()) : nullptr;
    if (!record || !shrine) return;
    const int now = record->currentHealth, max = record->totalHealth;
    const bool full = now >= max;
    const std::string health = std::to_string(now) + " / " + std::to_string(max);
    const std::string words = full ? "Your health is full,\nnothing to heal: " + health
                                   : "Your health: " + health + "\nafter: " +
                                         std::to_string(ShrineNode::HealedHealth(now, max, shrine->Heal())) + " / " +
                                         std::to_string(max);
    if (eng::Text* t = state.get(); t && t->text != words) t->text = words;
    if (eng::Button* b = use.get()) b->interactable = !full;
    if (eng::Text* t = useLabel.get()) t->color = full ? kPale : eng::Color::White();
  }
  std::string TypeName() const override { return "ShrinePanelLook"; }
};

// The region, the player's health and mana, the fight button and the shrine panel.
void BuildHud(eng::Transform* canvas, MapManager* map) {
  eng::Transform* hud = Rect("MapHud", canvas, {0, 0}, {0, 0});
  hud->Stretch();

  // Top left; the top right corner is the settings button's.
  eng::Transform* header = Rect("MapHeader", hud, {40, -60}, {820, 190});
  header->SetAnchors({0, 1}, {0, 1});
  header->SetPivot({0, 1});
  eng::Transform* region = Rect("RegionText", header, {0, 40}, {820, 100});
  eng::Text* regionText = Words(*region, "", 76, kGold, eng::TextAnchor::MiddleLeft, true);
  regionText->wrap = false;
  eng::Transform* distance = Rect("DistanceToSun", header, {0, -50}, {820, 70});
  Words(*distance, "", 46, kPale, eng::TextAnchor::MiddleLeft);
  auto* texts = header->gameObject().AddComponent<MapUIText>();
  texts->RegionText = regionText;
  texts->DistanceToSun = distance->gameObject().GetComponent<eng::Text>();

  // The player's health and mana above the fight button.
  eng::Transform* status = Rect("PlayerStatus", hud, {0, 520}, {900, 150});
  status->SetAnchors({0.5f, 0}, {0.5f, 0});
  eng::Transform* heart = Rect("HealthIcon", status, {-400, 36}, {76, 76});
  Picture(*heart, procgen::kIconHeart);
  eng::Transform* barBack = Rect("PlayerHealthBarBack", status, {20, 36}, {700, 58});
  Picture(*barBack, procgen::kBarFrame)->type = eng::ImageType::Sliced;
  eng::Transform* barFill = Rect("PlayerHealthBar", barBack, {0, 0}, {-14, -14});
  barFill->SetAnchors({0, 0}, {1, 1});
  // A shade darker than the picture: the white numbers on it must read.
  eng::UIImage* bar = Picture(*barFill, procgen::kBarFillHealth, eng::Color(0.72f, 0.72f, 0.72f));
  bar->type = eng::ImageType::Filled;
  bar->fillMethod = eng::FillMethod::Horizontal;
  eng::Transform* healthLabel = Rect("PlayerHealthText", barBack, {0, 0}, {0, 0});
  healthLabel->Stretch();
  eng::Text* healthText = Words(*healthLabel, "", 42, eng::Color::White(), eng::TextAnchor::MiddleCenter, true);
  eng::Transform* manaIcon = Rect("ManaIcon", status, {-400, -40}, {64, 64});
  Picture(*manaIcon, procgen::kIconMana);
  eng::Transform* orbs = Rect("PlayerManaOrbs", status, {-330, -40}, {760, 60});
  orbs->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  orbs->SetPivot({0, 0.5f});
  auto* orbBar = orbs->gameObject().AddComponent<ManaOrbsManager>();
  orbBar->ManaOrbTemplate = [](eng::Transform* parent) { return MapManaOrb(parent); };
  auto* info = status->gameObject().AddComponent<SetPlayerInfoMap>();
  info->healthText = healthText;
  info->healthBar = bar;
  info->manaOrbBar = orbBar;

  eng::Ref<MapManager> m(map);
  eng::Transform* fight = Rect("FightButton", hud, {0, 190}, {560, 170});
  fight->SetAnchors({0.5f, 0}, {0.5f, 0});
  ButtonOn(*fight, procgen::kButton, "FIGHT", 76)->AddListener([m] {
    if (m) m->OnFightClick();
  });
  map->FightButton = &fight->gameObject();

  // In the fight button's place, under the player's health it heals.
  eng::Transform* shrine = Rect("ShrineUI", hud, {0, 245}, {980, 390});
  shrine->SetAnchors({0.5f, 0}, {0.5f, 0});
  Picture(*shrine, procgen::kPanel, eng::Color(1, 1, 1, 0.97f), true)->type = eng::ImageType::Sliced;
  eng::Transform* greeting = Rect("ShrineText", shrine, {0, 140}, {900, 76});
  eng::Text* greetingText = Words(*greeting, "", 46, kGold, eng::TextAnchor::MiddleCenter, true);
  greetingText->autoSize = true;
  greetingText->fontSizeMin = 34;
  greetingText->fontSizeMax = 46;
  greetingText->wrap = false;
  eng::Transform* use = Rect("UseShrineButton", shrine, {0, 30}, {900, 130});
  eng::Button* useButton = ButtonOn(*use, procgen::kButtonBlue, "", 44);
  useButton->AddListener([m] {
    if (m) m->UseCurrentShrine();
  });
  eng::Text* useText = use->Find("UseShrineButtonLabel")->gameObject().GetComponent<eng::Text>();
  useText->autoSize = true;
  useText->fontSizeMin = 34;
  useText->fontSizeMax = 44;
  useText->wrap = false;
  eng::Transform* state = Rect("ShrineHealthText", shrine, {-175, -115}, {520, 110});
  eng::Text* stateText = Words(*state, "", 38, kPale, eng::TextAnchor::MiddleLeft);
  eng::Transform* leave = Rect("LeaveShrineButton", shrine, {290, -115}, {370, 130});
  // Large enough (18 pt) to read on the bright button.
  ButtonOn(*leave, procgen::kButton, "MOVE ON", 54)->AddListener([m] {
    if (m) m->LeaveCurrentShrine();
  });
  auto* panelLook = shrine->gameObject().AddComponent<ShrinePanelLook>();
  panelLook->use = useButton;
  panelLook->useLabel = useText;
  panelLook->state = stateText;
  if (eng::Transform* nodes = map->NodeParent.get())
    for (ShrineNode* s : nodes->gameObject().GetComponentsInChildren<ShrineNode>(true)) {
      s->shrineText = greetingText;
      s->shrineButtonText = useText;
    }
  shrine->gameObject().SetActive(false);
  map->shrineUI = &shrine->gameObject();
}

// A line from the held stat box to its node, which orbits on.
class StatBoxTether : public eng::Component {
 public:
  eng::Ref<eng::Transform> box;
  eng::Ref<MapManager> map;
  eng::Ref<eng::Polyline> line;
  void LateUpdate() override {
    eng::Polyline* l = line.get();
    eng::Transform* b = box.get();
    const MapManager* m = map.get();
    const MapNode* n = m ? m->selectedNode.get() : nullptr;
    if (!l) return;
    l->points.clear();
    if (!b || !n || !b->gameObject().activeInHierarchy()) return;
    const eng::Rect r = b->rect();
    const eng::Vec3 from = b->TransformPoint({r.x + r.width * 0.5f, r.y, 0});
    const eng::Vec3 to = n->transform().position();
    const eng::Mat4 toLocal = transform().WorldToLocal();
    const eng::Vec3 a = toLocal.MultiplyPoint(from), c = toLocal.MultiplyPoint(to);
    const eng::Vec2 d = c.xy() - a.xy();
    const float length = d.Length();
    // Stops at the node's ring rather than crossing its picture.
    const float stop = kNodeSize * 0.6f;
    if (length <= stop) return;
    l->points = {a.xy(), a.xy() + d * ((length - stop) / length)};
  }
  std::string TypeName() const override { return "StatBoxTether"; }
};

eng::Button* CloseButton(eng::Transform* parent, const std::string& name, eng::Vec2 at) {
  // The cross is drawn small; the area that takes the tap is not.
  eng::Transform* close = Rect(name, parent, at, {kMinTouch, kMinTouch});
  Picture(*close, "", eng::Color(1, 1, 1, 0), true);
  eng::Transform* cross = Rect(name + "Icon", close, {0, 0}, {84, 84});
  Picture(*cross, procgen::kIconClose);
  return close->gameObject().AddComponent<eng::Button>();
}

// The stat box: the chosen node's enemy, its level and the travel control.
// It opens above its node and stays there while the node orbits on.
FollowTarget* BuildStatBox(eng::Transform* parent, MapManager* map) {
  eng::Transform* tether = Rect("StatBoxTether", parent, {0, 0}, {0, 0});
  tether->Stretch();
  auto* tetherLine = tether->gameObject().AddComponent<eng::Polyline>();
  tetherLine->thickness = 5;
  tetherLine->color = eng::Color(kGold.r, kGold.g, kGold.b, 0.9f);

  eng::Transform* box = Rect("StatBox", parent, {0, 0}, {640, 420});
  // Floats above the node it points at.
  box->SetPivot({0.5f, -0.3f});
  box->gameObject().AddComponent<eng::UIGroup>();
  Picture(*box, "", eng::Color(1, 1, 1, 0), true);  // takes the taps the box's buttons do not
  // Opaque, inside the frame's rounded corners: no node's badge may read
  // through the box.
  eng::Transform* back = Rect("StatBoxBack", box, {0, 0}, {-24, -24});
  back->SetAnchors({0, 0}, {1, 1});
  Picture(*back, "", eng::Color::Bytes(12, 16, 38));
  eng::Transform* frame = Rect("StatBoxFrame", box, {0, 0}, {0, 0});
  frame->Stretch();
  Picture(*frame, procgen::kStatBox)->type = eng::ImageType::Sliced;
  eng::Transform* name = Rect("StatBoxEnemyName", box, {-55, 130}, {450, 80});
  eng::Text* nameText = Words(*name, "", 48, eng::Color::White(), eng::TextAnchor::MiddleCenter, true);
  nameText->autoSize = true;
  nameText->fontSizeMin = 32;
  nameText->fontSizeMax = 48;
  eng::Transform* caption = Rect("StatBoxCaption", box, {-60, 35}, {300, 64});
  eng::Text* captionText = Words(*caption, "LEVEL", 40, kPale, eng::TextAnchor::MiddleCenter);
  eng::Transform* level = Rect("StatBoxLevel", box, {120, 35}, {140, 64});
  eng::Text* levelText = Words(*level, "", 54, kGold, eng::TextAnchor::MiddleCenter, true);
  eng::Transform* travel = Rect("TravelButton", box, {0, -110}, {440, 150});
  eng::Ref<MapManager> m(map);
  ButtonOn(*travel, procgen::kButton, "TRAVEL", 58)->AddListener([m] {
    if (m) m->MoveToNode();
  });
  eng::Button* closeButton = CloseButton(box, "StatBoxClose", {245, 135});
  auto* disable = closeButton->gameObject().AddComponent<StatBoxDisable>();
  disable->StatBox = &box->gameObject();
  eng::Ref<StatBoxDisable> d(disable);
  closeButton->AddListener([m, d] {
    if (d) d->OnClick();
    if (m) m->selectedNode.reset();
  });
  auto* captionLook = box->gameObject().AddComponent<StatBoxCaption>();
  captionLook->level = levelText;
  captionLook->caption = captionText;
  captionLook->map = map;

  auto* follow = box->gameObject().AddComponent<FollowTarget>();
  follow->ConfineToScreen = true;
  follow->HoldStill = true;
  // Clear of the region's name above and of the player's health below.
  follow->ScreenMargins = {30, 30, 620, 280};
  auto* tie = tether->gameObject().AddComponent<StatBoxTether>();
  tie->box = box;
  tie->map = map;
  tie->line = tetherLine;
  map->enemyNameText = nameText;
  map->enemyLevelText = levelText;
  box->gameObject().SetActive(false);
  return follow;
}

// The player's ship, bobbing on the node it stands on.
FollowTarget* BuildPlayerIcon(eng::Transform* parent) {
  eng::Transform* icon = Rect("PlayerIcon", parent, {0, 0}, {10, 10});
  icon->gameObject().AddComponent<eng::UIGroup>();
  eng::Transform* ship = Rect("PlayerShip", icon, {0, kShipRestY}, {112, 112});
  Picture(*ship, procgen::kMapPlayerIcon);
  eng::tween::AnchorPosY(*ship, kShipRestY + kShipBob, 1.2f).SetEase(eng::tween::Ease::InOutSine).SetLoops(-1, eng::tween::LoopType::Yoyo);
  return icon->gameObject().AddComponent<FollowTarget>();
}

// The planet's map: three drawn rings, edges, nodes, the player's ship and the stat box.
eng::Transform* BuildZoneOrbit(eng::Transform* canvas, MapManager* map, const MapGraph& graph) {
  eng::Transform* zone = Rect("ZoneOrbit", canvas, {0, kMapCentreY}, {1125, 1400});
  zone->SetLocalScale({0, 0, 1});
  eng::Transform* layoutRect = Rect("MapLayout", zone, {0, 0}, {kLayoutWidth, kLayoutWidth});
  // Added after the nodes, so its first frame comes after theirs and the
  // comet keeps the layout's tilt.
  std::vector<eng::Transform*> rings;
  auto ring = [&](const std::string& name, float alpha) {
    eng::Transform* t = Rect(name, layoutRect, {0, 0}, {kLayoutWidth, kLayoutWidth});
    Picture(*t, procgen::kMapOrbit, eng::Color(1, 1, 1, alpha));
    auto* keep = t->gameObject().AddComponent<eng::AspectRatioKeeper>();
    keep->mode = eng::AspectRatioKeeper::Mode::WidthControlsHeight;
    keep->aspectRatio = 1;
    return t;
  };
  rings = {ring("OuterRing", 0.55f), ring("MiddleRing", 0.55f), ring("InnerRing", 0.55f)};

  eng::Transform* edges = Rect("Edges", layoutRect, {0, 0}, {0, 0});
  edges->Stretch();
  eng::Transform* backings = Rect("NodeBackings", layoutRect, {0, 0}, {0, 0});
  backings->Stretch();
  eng::Transform* nodes = Rect("Nodes", layoutRect, {0, 0}, {0, 0});
  nodes->Stretch();
  map->NodeParent = nodes;
  std::map<int, MapNode*> byIndex;
  eng::Transform* labels = Rect("NodeLabels", layoutRect, {0, 0}, {0, 0});
  labels->Stretch();
  labels->gameObject().AddComponent<BadgePlacer>();
  for (const MapGraphNode& n : graph.nodes) byIndex[n.enemyIndex] = BuildNode(n, nodes, backings, labels, map, graph);
  for (const MapGraphNode& n : graph.nodes)
    for (int a : n.adjacent) byIndex[n.enemyIndex]->AdjacentNodes.emplace_back(byIndex[a]);
  for (auto [a, b] : graph.Edges()) {
    eng::Transform* e = Rect("Edge" + std::to_string(a) + "-" + std::to_string(b), edges, {0, 0}, {0, 0});
    e->Stretch();
    auto* line = e->gameObject().AddComponent<eng::Polyline>();
    line->thickness = 5;
    auto* edge = e->gameObject().AddComponent<MapEdge>();
    edge->NodeA = byIndex[a];
    edge->NodeB = byIndex[b];
    edge->opacity = 0.4f;
  }
  map->CurNode = byIndex[graph.startNode];
  auto* layout = layoutRect->gameObject().AddComponent<MapLayout>();
  layout->Map = map;
  layout->EllipseRatio = kEllipseRatio;
  layout->OuterRing = rings[0];
  layout->MiddleRing = rings[1];
  layout->InnerRing = rings[2];

  map->PlayerIcon = BuildPlayerIcon(zone);
  if (auto* placer = labels->gameObject().GetComponent<BadgePlacer>()) {
    placer->ship = map->PlayerIcon->transform().GetChild(0);
    placer->shipBob = kShipBob;
  }
  map->statBox = BuildStatBox(zone, map);
  auto* pinch = zone->gameObject().AddComponent<PinchZoom>();
  pinch->Statbox = &map->statBox->gameObject();
  return zone;
}

// The overview: a column of the ten planets, Pluto at the top and the Sun at
// the bottom, with the pointer at the player's.
SolarSystem* BuildOverview(eng::Transform* canvas, eng::Transform* zone, const MapGraph& graph) {
  eng::Transform* sky = Rect("OverviewBackground", canvas, {0, 0}, {0, 0});
  sky->Stretch();
  eng::UIImage* skyImage = Picture(*sky, procgen::kSkyDeep, eng::Color::White(), true);
  eng::Transform* overview = Rect("SolarSystem", canvas, {0, 0}, {1125, 2436});
  overview->gameObject().AddComponent<eng::UIGroup>();
  eng::Transform* stars = Rect("OverviewStars", overview, {0, 0}, {0, 0});
  stars->Stretch();
  Picture(*stars, procgen::kSkyStars, eng::Color(1, 1, 1, 0.8f));
  eng::Transform* title = Rect("OverviewTitle", overview, {0, -130}, {800, 90});
  title->SetAnchors({0.5f, 1}, {0.5f, 1});
  Words(*title, "THE WAY TO THE SUN", 58, kGold, eng::TextAnchor::MiddleCenter, true);

  auto* solar = overview->gameObject().AddComponent<SolarSystem>();
  for (int p = 0; p < int(graph.planets.size()); ++p) {
    const MapPlanetEntry& e = graph.planets[size_t(p)];
    const float size = p == 9 ? 300 : (p == 3 || p == 4) ? 230 : 170;
    eng::Transform* planet = Rect("OverviewPlanet" + std::to_string(p), overview, {0, e.pointerY}, {size, size});
    planet->SetAnchors({0.5f, 0}, {0.5f, 0});
    Picture(*planet, graph.planetSpriteFolder + "/" + e.planetSprite)->preserveAspect = true;
    eng::Transform* name = Rect("OverviewPlanetName" + std::to_string(p), overview, {-200, e.pointerY}, {340, 60});
    name->SetAnchors({0.5f, 0}, {0.5f, 0});
    name->SetPivot({1, 0.5f});
    Words(*name, procgen::PlanetName(p), 40, kPale, eng::TextAnchor::MiddleRight);
    solar->planetPivots.push_back(e.overviewPivot);
    solar->playerPointerPivots.push_back(e.pointerY);
  }
  // Beside the column, pointing at the player's planet.
  eng::Transform* pointer = Rect("PlayerPointer", overview, {50, 0}, {150, 120});
  pointer->SetAnchors({0.68f, 0}, {0.68f, 0});
  pointer->SetPivot({0, 0.5f});
  pointer->SetLocalScale({-1, 1, 1});
  Picture(*pointer, procgen::kMapPointer)->preserveAspect = true;
  eng::Transform* ship = Rect("PlayerPointerShip", pointer, {-120, 0}, {110, 110});
  ship->SetLocalEulerAngles({0, 0, 90});
  Picture(*ship, procgen::kMapPlayerIcon);
  solar->zoneOrbit = &zone->gameObject();
  solar->solarSystem = &overview->gameObject();
  solar->playerPointer = pointer;
  solar->background = skyImage;
  return solar;
}

class MapMusic : public eng::Component {
 public:
  void Start() override { PlayMusic(music::kMapTheme); }
  std::string TypeName() const override { return "MapMusic"; }
};

}  // namespace

void BuildMapScene() {
  BuildPersistentServices();
  const MapGraph& graph = MapGraph::Shipped();
  GameAssets& assets = GameAssets::Get();

  auto* canvasObject = eng::GameObject::CreateUI("MapCanvas");
  canvasObject->AddComponent<eng::Canvas>();
  eng::Transform* canvas = &canvasObject->transform();
  eng::Transform* backdrop = Rect("MapBackground", canvas, {0, 0}, {0, 0});
  backdrop->Stretch();
  eng::UIImage* backdropImage = Picture(*backdrop, "");
  eng::Transform* vignette = Rect("MapVignette", canvas, {0, 0}, {0, 0});
  vignette->Stretch();
  Picture(*vignette, procgen::kVignette, eng::Color(1, 1, 1, 0.7f));

  auto* map = eng::GameObject::Create("MapManager")->AddComponent<MapManager>();
  map->BackgroundFolder = graph.backgroundFolder;
  map->PlanetSpriteFolder = graph.planetSpriteFolder;
  map->ShrineSpriteFolder = graph.shrineSpriteFolder;
  for (const MapPlanetEntry& p : graph.planets) {
    map->backgrounds.push_back(p.background);
    map->planetSprites.push_back(p.planetSprite);
    map->ShrineSprites.push_back(p.shrine);
  }
  map->BackgroundImage = backdropImage;
  map->playerLevel = &assets.playerLevel;
  map->cometImage = eng::Resources::Get().LoadSprite(procgen::kMapComet);
  map->planetLevelUpEvent = &assets.planetLevelUpEvent;
  map->PreparePlanetArt = [](int planet) { procgen::EnsureBackground(planet); };

  eng::Transform* zone = BuildZoneOrbit(canvas, map, graph);
  BuildHud(canvas, map);
  BuildOverview(canvas, zone, graph);
  BuildSettingsControl({.cometPopup = true});
  menu::AddClickSoundsToControls();
  BuildMapTutorial();
  eng::GameObject::Create("MapMusic")->AddComponent<MapMusic>();
  if (CurrentGameConfig().autoplay) eng::GameObject::Create("MapAutoplayer")->AddComponent<MapAutoplayer>();
}

}  // namespace ember

namespace ember {

void CheckMapContent() {
  const MapGraph& graph = MapGraph::Shipped();
  for (int p = 0; p < procgen::kPlanetCount; ++p) {
    const int enemies = int(procgen::Roster(p).size());
    for (size_t i = 0; i < graph.nodes.size(); ++i) {
      const MapGraphNode& n = graph.nodes[i];
      if (!n.shrine && n.enemyIndex >= enemies)
        eng::Log::Error(GameData::Describe(MapGraph::kFileName, "nodes[" + std::to_string(i) + "]",
                                           "enemyIndex " + std::to_string(n.enemyIndex) + " has no enemy in the roster of planet " +
                                               std::to_string(p) + " (" + std::to_string(enemies) + " enemies)"));
    }
  }
}

}  // namespace ember
