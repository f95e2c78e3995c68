/*
 * Reads the current draw list and canvases into a list of texts and tap receivers, then prints it
 * as JSON. CollectUiElements walks the draw items for texts and for what each receiver draws, then
 * the canvas trees for touch areas, and last settles covered texts, button labels and order. Later
 * passes refer to earlier results by index, so elements are dropped and sorted only near the end.
 * Geometry stays in y-up screen pixels until the closing loop flips it. A tagger has to be set
 * before the frame is collected for its kinds to show.
 */
#include "engine/ui/ui_dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/ui/ui_internal.h"

namespace eng {

namespace {

// Built on first use, and returned by reference so that SetUiTagger can replace it. It is empty
// until then, which TagOf checks.
UiTagger& Tagger() {
  static UiTagger t;
  return t;
}

// The axis-aligned box around all four transformed corners, so a turned rectangle gives a box
// larger than itself: a 10 x 10 square turned by 45 degrees comes out about 14.1 wide. Depth is
// dropped.
Rect Bounds(const Mat4& m, const Rect& r) {
  const Vec3 c[4] = {m.MultiplyPoint({r.x, r.y, 0}), m.MultiplyPoint({r.x, r.yMax(), 0}),
                     m.MultiplyPoint({r.xMax(), r.yMax(), 0}), m.MultiplyPoint({r.xMax(), r.y, 0})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec3& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Union(const Rect& a, const Rect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

// Both sides must be positive: for rectangles apart on both axes, two negative numbers would
// multiply into a false overlap. Rectangles that only touch give 0.
float OverlapArea(const Rect& a, const Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

bool OnScreen(const Rect& r, Vec2 screen) { return OverlapArea(r, {0, 0, screen.x, screen.y}) > 0; }

std::string PathOf(const GameObject& go) {
  std::string path = go.name();
  const Transform* t = go.transform().parent();
  // Stops after two parents, which keeps the path to three names.
  for (int i = 0; i < 2 && t; ++i, t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

// The object that receives this object's taps, as the event system finds it.
GameObject* TapReceiver(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components()) {
      // A disabled handler does not end the search: the object's other components and then its
      // parents still get their chance.
      if (c->destroyed() || !c->isActiveAndEnabled()) continue;
      Component* p = c.get();
      if (dynamic_cast<IPointerClickHandler*>(p) || dynamic_cast<IPointerDownHandler*>(p) || dynamic_cast<IDragHandler*>(p))
        return &t->gameObject();
    }
  return nullptr;
}

std::optional<UiTag> TagOf(const GameObject& go) {
  // Calling an empty std::function throws, so no tagger means no tag.
  if (!Tagger()) return std::nullopt;
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (auto tag = Tagger()(t->gameObject())) return tag;
  return std::nullopt;
}

// Whether an image item is opaque at a screen point (its sprite's alpha there).
bool OpaqueAt(const DrawItem& item, Vec2 p) {
  Vec2 local;
  if (!ui_detail::ScreenToLocal(item.toScreen, p, local) || !item.rect.Contains(local)) return false;
  const auto* img = static_cast<const UIImage*>(item.graphic);
  // Without pixels to look up, the whole rectangle counts as opaque; this covers plain coloured
  // rectangles.
  if (!img->sprite || !img->sprite->image || img->sprite->image->pixels.empty()) return true;
  const Image& pic = *img->sprite->image;
  // The floor on the size avoids dividing by zero for a flat rectangle.
  const float u = (local.x - item.rect.x) / std::max(1e-6f, item.rect.width);
  const float v = (local.y - item.rect.y) / std::max(1e-6f, item.rect.height);
  const int px = std::clamp(int(u * float(pic.width)), 0, pic.width - 1);
  // Local y runs up while image rows run down, hence 1 - v. At the very edge the product equals
  // the height, and the clamp brings it back to the last row.
  const int py = std::clamp(int((1 - v) * float(pic.height)), 0, pic.height - 1);
  return (pic.at(px, py) & 0xFF) >= 128;
}

// The share of `area` (screen pixels) that an opaque later image hides,
// sampled on a 4 x 4 grid.
float HiddenShare(const DrawItem& item, const Rect& area) {
  int hidden = 0;
  // Samples sit at cell centres: an area 80 wide is probed at 10, 30, 50 and 70 from its left
  // edge.
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      hidden += OpaqueAt(item, {area.x + area.width * (float(i) + 0.5f) / 4, area.y + area.height * (float(j) + 0.5f) / 4});
  // The share moves in steps of 0.0625, so a limit of 0.9 needs 15 of the 16 samples and 0.125
  // needs two.
  return float(hidden) / 16;
}

// An object counts as under itself, so other graphics on the same object pass too.
bool IsUnder(const GameObject& go, const GameObject& maybeParent) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (&t->gameObject() == &maybeParent) return true;
  return false;
}

std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  // Text of nothing but blanks finds no first character, and substr from npos would throw.
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

void SetUiTagger(UiTagger tagger) { Tagger() = std::move(tagger); }

// The upper edge becomes the new y: on a screen 1080 high, y 100 with height 50 gives 1080 - 150 =
// 930. A second call would flip the rectangle back, so each one is converted exactly once.
Rect ToShotPixels(Rect r, Vec2 screen) { return {r.x, screen.y - r.yMax(), r.width, r.height}; }

UiFrame CollectUiElements(Vec2 screen, const TextMeasurer& measure) {
  UiFrame frame;
  frame.canvas = screen;
  const std::vector<DrawItem>& items = BuildDrawList();
  // Holds indices, not pointers, because frame.elements may move its contents as it grows.
  std::map<const GameObject*, size_t> receivers;  // receiver -> its element
  std::map<const GameObject*, std::pair<Rect, int>> drawnBy;  // receiver -> what it draws, first draw index
  struct TextAt {
    size_t element;
    size_t item;
    Rect ink;  // screen pixels
  };
  std::vector<TextAt> texts;
  // What a text sits on: the picture of its own object, its parent or grandparent.
  std::map<const GameObject*, Rect> backdrops;
  // Pictures fainter than 0.3 do not count as a backdrop. When one object draws several items,
  // try_emplace keeps the first.
  for (const DrawItem& item : items)
    if (item.kind == DrawItem::Kind::Image && item.graphic && item.color.a >= 0.3f)
      backdrops.try_emplace(&item.graphic->gameObject(), Bounds(item.toScreen, item.rect));
  // Looks at the object itself, then its parent, then its grandparent, and the nearest backdrop
  // wins. No value means that the text has nothing it must stay inside.
  auto boxOf = [&](const GameObject& go, const Text& t, const Rect& own) -> std::optional<Rect> {
    const Transform* tr = &go.transform();
    for (int up = 0; up < 3 && tr; ++up, tr = tr->parent())
      if (auto it = backdrops.find(&tr->gameObject()); it != backdrops.end()) return it->second;
    if (t.wrap && own.width > 1 && own.height > 1) return own;
    return std::nullopt;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    if (!item.graphic) continue;
    const GameObject& go = item.graphic->gameObject();
    const Rect drawn = Bounds(item.toScreen, item.rect);
    if (item.kind == DrawItem::Kind::Text) {
      const auto& t = static_cast<const Text&>(*item.graphic);
      const std::string shown = Trimmed(t.text);
      if (shown.empty() || item.color.a < 0.1f) continue;  // a faded leftover is not read
      UiElement e;
      e.kind = "text";
      e.name = go.name();
      e.path = PathOf(go);
      e.text = shown;
      e.color = item.color;
      e.box = boxOf(go, t, drawn);
      e.order = int(i);
      // The length of the transformed up vector is the vertical scale, whatever the rotation. At
      // scale 0.5 a font size of 48 becomes 24 pixels.
      const Vec3 up = item.toScreen.MultiplyVector({0, 1, 0});
      const float pxScale = std::sqrt(up.x * up.x + up.y * up.y + up.z * up.z);
      e.fontPx = (t.autoSize ? t.fontSizeMax : t.fontSize) * pxScale;
      // Stand for the drawn result when there is no measurer; otherwise the measured block and ink
      // replace them.
      e.rect = drawn;
      e.ink = drawn;
      if (measure) {
        std::optional<DrawnText> d = measure(item);
        if (!d) continue;  // too small to draw
        e.fontPx = d->fontPx;
        e.rect = d->block;
        e.ink = d->ink;
        e.glyphs = d->glyphs;
        e.glyphsAt = d->glyphsAt;
      }
      // Empty ink has no overlap area, so a text whose glyphs show nothing is dropped here as
      // well.
      if (!OnScreen(*e.ink, screen)) continue;
      // Only a hint changes what a text is. Under any other tag, such as a card's, it stays a
      // plain text.
      if (auto tag = TagOf(go); tag && tag->kind == "hint") {
        e.kind = "hint";
        e.target = tag->target;
      }
      // The element's index is taken before the push, when the current size is the slot it is
      // about to fill.
      texts.push_back({frame.elements.size(), i, *e.ink});
      frame.elements.push_back(std::move(e));
      continue;
    }
    // What a control draws, by the object that receives its taps.
    if (GameObject* receiver = TapReceiver(go)) {
      // The first picture fixes the draw index and later ones only widen the rectangle. Texts have
      // already left the loop, so a label never stretches its button.
      auto [it, fresh] = drawnBy.try_emplace(receiver, std::make_pair(drawn, int(i)));
      if (!fresh) it->second.first = Union(it->second.first, drawn);
    }
  }

  // What takes taps: every graphic the hit test could find, drawn or not (a
  // see-through touch area), whose receiver a tap at its middle reaches.
  int walked = int(items.size());
  std::vector<const Transform*> stack;
  for (Canvas* c : ui_detail::EnabledCanvases())
    if (c && !c->destroyed() && c->isActiveAndEnabled() && c->isRootCanvas()) stack.push_back(&c->transform());
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    const GameObject& go = t->gameObject();
    // Skipped before its children are pushed, so an inactive object takes its whole subtree with
    // it.
    if (!go.activeInHierarchy()) continue;
    // Pushed in reverse, so that the first child is popped first and the walk follows sibling
    // order.
    for (auto ch = t->children().rbegin(); ch != t->children().rend(); ++ch) stack.push_back(*ch);
    for (const auto& c : go.components()) {
      const auto* g = dynamic_cast<const Graphic*>(c.get());
      if (!g || !g->raycastTarget || !g->enabled() || g->destroyed()) continue;
      const Rect area = rect_util::ScreenRect(*t);
      if (area.width < 1 || area.height < 1 || !OnScreen(area, screen) || !GroupsBlockRaycasts(go)) continue;
      GameObject* receiver = TapReceiver(go);
      if (!receiver) continue;
      // Taps at its middle go to something else: it is under a panel or a shade.
      GameObject* top = RaycastTop(area.center());
      // Compares receivers, not graphics: a tap that lands on a button's own child picture still
      // reaches that button.
      if (!top || TapReceiver(*top) != receiver) continue;
      // One element per receiver. Each further graphic that passes the tests above only widens the
      // hit area, which was set when the element was made.
      auto [it, fresh] = receivers.try_emplace(receiver, frame.elements.size());
      if (!fresh) {
        UiElement& e = frame.elements[it->second];
        e.hit = Union(*e.hit, area);
        continue;
      }
      UiElement e;
      e.kind = receiver->GetComponent<Slider>() ? "slider" : "button";
      // The game's tag overrides the engine's own guess of slider or button.
      if (auto tag = TagOf(*receiver)) e.kind = tag->kind, e.target = tag->target;
      e.name = receiver->name();
      e.path = PathOf(*receiver);
      e.hit = area;
      e.rect = area;
      // A receiver that draws no picture is numbered past the last draw index, so it sorts behind
      // everything drawn: with 40 items the first gets 41.
      e.order = ++walked;
      // With pictures of its own, the element shows their joint rectangle and takes its place in
      // draw order from the first.
      if (auto d = drawnBy.find(receiver); d != drawnBy.end()) e.rect = d->second.first, e.order = d->second.second;
      frame.elements.push_back(std::move(e));
    }
  }

  // Texts hidden by an opaque picture drawn after them are not shown; one cut
  // by such a picture says by which.
  std::vector<bool> keep(frame.elements.size(), true);
  for (const TextAt& t : texts) {
    UiElement& e = frame.elements[t.element];
    const GameObject& own = items[t.item].graphic->gameObject();
    // Only items later in the list can lie on top of this text.
    for (size_t j = t.item + 1; j < items.size(); ++j) {
      const DrawItem& over = items[j];
      // Pictures below 0.25 alpha hide nothing worth noting. From there up to 0.9 they act as a
      // shade, and above that as a solid cover.
      if (over.kind != DrawItem::Kind::Image || over.color.a < 0.25f || !over.graphic) continue;
      if (IsUnder(over.graphic->gameObject(), own)) continue;  // its own decoration
      // A cheap test on bounding boxes that spares most pairs the 16 samples.
      if (OverlapArea(Bounds(over.toScreen, over.rect), t.ink) <= 0) continue;
      const float share = HiddenShare(over, t.ink);
      if (over.color.a < 0.9f) {
        // A see-through shade over it: the screen has put it in the background.
        if (share >= 0.9f && e.shadedBy.empty()) e.shadedBy = PathOf(over.graphic->gameObject());
        continue;
      }
      // One picture has to hide the text alone; two that cover half each do not add up, and the
      // text stays with the first as its coveredBy.
      if (share >= 0.9f) {
        keep[t.element] = false;
        break;
      }
      if (share >= 0.125f && e.coveredBy.empty()) e.coveredBy = PathOf(over.graphic->gameObject());
    }
  }
  // A button's label is its text.
  for (const TextAt& t : texts) {
    if (!keep[t.element]) continue;
    const GameObject* r = TapReceiver(items[t.item].graphic->gameObject());
    auto it = r ? receivers.find(r) : receivers.end();
    // No element exists for a receiver that taps cannot reach, so its label stays a text only.
    if (it == receivers.end()) continue;
    UiElement& b = frame.elements[it->second];
    const UiElement& label = frame.elements[t.element];
    // Texts come in draw order, so several labels join in that order: "Play" and "x2" make "Play
    // x2". The first one gives the font size and colour.
    b.text = b.text.empty() ? label.text : b.text + " " + label.text;
    if (b.fontPx == 0) b.fontPx = label.fontPx, b.color = label.color;
  }
  std::vector<UiElement> kept;
  // Dropping elements shifts the indices held by texts and receivers, so this waits until both are
  // done with.
  for (size_t i = 0; i < frame.elements.size(); ++i)
    if (keep[i]) kept.push_back(std::move(frame.elements[i]));
  std::stable_sort(kept.begin(), kept.end(), [](const UiElement& a, const UiElement& b) { return a.order < b.order; });
  frame.elements = std::move(kept);
  // The one place where rectangles turn y-down. The glyphs' position is left alone because it is
  // already in screenshot pixels.
  for (UiElement& e : frame.elements) {
    e.rect = ToShotPixels(e.rect, screen);
    if (e.hit) e.hit = ToShotPixels(*e.hit, screen);
    if (e.target) e.target = ToShotPixels(*e.target, screen);
    if (e.box) e.box = ToShotPixels(*e.box, screen);
    if (e.ink) e.ink = ToShotPixels(*e.ink, screen);
  }
  return frame;
}

namespace {
nlohmann::ordered_json RectJson(const Rect& r) {
  // Rounds as a double, so that the JSON shows 12.3 and not the long tail of a float.
  auto round1 = [](float v) { return std::round(double(v) * 10) / 10; };
  return nlohmann::ordered_json::array({round1(r.x), round1(r.y), round1(r.width), round1(r.height)});
}
std::string Hex(Color c) {
  // The clamp keeps each channel to two hex digits, which the 8-byte buffer relies on: a hash, six
  // digits and the terminator. A channel of 0.5 gives 127.5, rounded to 128, or 80 in hex.
  auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return buf;
}
}  // namespace

std::string UiDumpJson(const UiFrame& frame) {
  // One element a line: a tester reads it, a page parses it.
  std::string out = "{\"canvas\": [" + std::to_string(int(std::lround(frame.canvas.x))) + ", " +
                    std::to_string(int(std::lround(frame.canvas.y))) + "], \"elements\": [";
  bool first = true;
  for (const UiElement& e : frame.elements) {
    // The ordered type writes keys in the order they are set here; optional ones are left out when
    // they have no value.
    nlohmann::ordered_json j;
    j["kind"] = e.kind;
    j["name"] = e.name;
    j["path"] = e.path;
    j["rect"] = RectJson(e.rect);
    if (e.hit) j["hit"] = RectJson(*e.hit);
    if (!e.text.empty()) {
      j["text"] = e.text;
      j["fontPx"] = std::round(double(e.fontPx) * 10) / 10;
      j["color"] = Hex(e.color);
      if (e.color.a < 0.995f) j["alpha"] = std::round(double(e.color.a) * 100) / 100;
    }
    if (e.box) j["box"] = RectJson(*e.box);
    if (e.ink) j["ink"] = RectJson(*e.ink);
    if (e.target) j["target"] = RectJson(*e.target);
    if (!e.coveredBy.empty()) j["coveredBy"] = e.coveredBy;
    if (!e.shadedBy.empty()) j["shadedBy"] = e.shadedBy;
    // Indent -1 keeps the element on one line. Invalid UTF-8 in a name or text is replaced, where
    // the default handler would throw and lose the whole dump.
    out += (first ? "\n  " : ",\n  ") + j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    first = false;
  }
  return out + "\n]}\n";
}

std::string UiDumpJson(Vec2 screen, const TextMeasurer& measure) {
  return UiDumpJson(CollectUiElements(screen, measure));
}

}  // namespace eng
