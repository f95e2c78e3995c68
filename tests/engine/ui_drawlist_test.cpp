// Draw order and hit testing share one order: what draws on top takes the touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fx/fx.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

using namespace eng;

namespace {

// Builds small scenes of canvases, images, texts, lines and particle systems, then checks two
// readings of the same hierarchy: the list of draw items from back to front, and the object that a
// touch at a given point lands on. Every test builds its scene through the harness and steps one
// frame before asking. The draw tests compare names, colours, matrices and rectangles, while the
// touch tests probe offsets from the screen centre. Changes made to the objects after that step
// must show in the very next query, without another step.
UIImage* MakeImage(const std::string& name, Transform* parent, Vec2 pos = {0, 0}, Vec2 size = {200, 200}) {
  auto* go = GameObject::CreateUI(name, parent);
  go->transform().SetAnchoredPosition(pos);
  go->transform().SetSizeDelta(size);
  return go->AddComponent<UIImage>();
}

Transform* MakeCanvas(const std::string& name, int order = 0) {
  auto* go = GameObject::CreateUI(name);
  go->AddComponent<Canvas>()->sortingOrder = order;
  return &go->transform();
}

// An item without a graphic is taken to be a particle item, so its name comes from the particle
// system. The order of the names is the order of the items, which is what the tests compare.
std::vector<std::string> DrawnNames() {
  std::vector<std::string> out;
  for (const DrawItem& d : BuildDrawList())
    out.push_back(d.graphic ? d.graphic->name() : d.particles->name());
  return out;
}

// Half of the 1125 x 2436 screen, so (562.5, 1218). An image made at position (0, 0) on a canvas
// is centred here, which lets offsets from this point read like anchored positions.
constexpr Vec2 kCentre{1125 / 2.0f, 2436 / 2.0f};

class DrawListTest : public ::testing::Test {
 protected:
  test::Harness h;
};

TEST_F(DrawListTest, CanvasesBySortingOrderThenCreationAndChildrenOverParents) {
  h.Build([&] {
    // Created first but with the highest sorting order, so a list that followed creation order
    // alone would fail the check.
    Transform* top = MakeCanvas("Top", 5);
    Transform* a = MakeCanvas("A", 0);
    Transform* b = MakeCanvas("B", 0);  // same order as A, created later: over A
    MakeImage("top", top);
    UIImage* parent = MakeImage("a.parent", a);
    MakeImage("a.child1", &parent->transform());
    MakeImage("a.child2", &parent->transform());
    MakeImage("a.sibling", a);
    auto* text = GameObject::CreateUI("b.text", b)->AddComponent<Text>();
    text->text = "hi";
    GameObject::CreateUI("b.line", b)->AddComponent<Polyline>()->points = {{0, 0}, {10, 10}};
  });
  h.Step();
  // Within a canvas the walk goes depth first: a.parent, then both of its children, and only then
  // a.sibling.
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"a.parent", "a.child1", "a.child2", "a.sibling", "b.text",
                                                    "b.line", "top"}));
  // BuildDrawList returns a reference to a vector it reuses, so this list is refilled by later
  // calls. Items 4 and 5 are b.text and b.line in the order checked above.
  const auto& list = BuildDrawList();
  EXPECT_EQ(list[4].kind, DrawItem::Kind::Text);
  EXPECT_EQ(list[5].kind, DrawItem::Kind::Polyline);

  // Moving an object in its sibling list moves it in the order.
  h.engine().Find("a.child2")->transform().SetAsFirstSibling();
  // Index 0 is still a.parent, since a child never moves before its parent; a.child2 now comes
  // ahead of a.child1.
  EXPECT_EQ(DrawnNames()[1], "a.child2");
}

TEST_F(DrawListTest, SkipsWhatCannotBeSeenAndCarriesGroupAlphaAndTint) {
  UIImage *faded = nullptr, *inner = nullptr;
  h.Build([&] {
    Transform* c = MakeCanvas("C");
    // The first three images leave the list for separate reasons: an inactive object, a disabled
    // component and a colour with alpha 0.
    MakeImage("inactive", c)->gameObject().SetActive(false);
    MakeImage("disabled", c)->SetEnabled(false);
    MakeImage("clear", c)->color = Color(1, 1, 1, 0);
    UIImage* hidden = MakeImage("hiddenGroup", c);
    // The group sits on the image's own object and hides that image as well as everything below
    // it, except a group that opts out.
    hidden->gameObject().AddComponent<UIGroup>()->alpha = 0;
    MakeImage("underHidden", &hidden->transform());
    // A group that ignores its parents shows under a hidden one.
    inner = MakeImage("ownGroup", &hidden->transform());
    auto* g = inner->gameObject().AddComponent<UIGroup>();
    g->ignoreParentGroups = true;
    g->alpha = 0.8f;
    UIImage* half = MakeImage("half", c);
    half->gameObject().AddComponent<UIGroup>()->alpha = 0.5f;
    faded = MakeImage("faded", &half->transform());
    faded->color = Color(1, 0, 0, 0.5f);
    faded->gameObject().AddComponent<UIGroup>()->alpha = 0.5f;
  });
  h.Step();
  // Of the eight images three are left. ownGroup comes first because its hidden parent was created
  // before half.
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"ownGroup", "half", "faded"}));
  const auto& list = BuildDrawList();
  // The product starts anew at the group that ignores its parents, so the result is 0.8 and not 0
  // * 0.8.
  EXPECT_FLOAT_EQ(list[0].color.a, 0.8f);
  // The image's own alpha, its own group and the group of its parent each give 0.5, so the item
  // carries 0.125.
  EXPECT_FLOAT_EQ(list[2].color.a, 0.5f * 0.5f * 0.5f);
  // EffectiveAlpha takes in the groups only, 0.5 * 0.5, and leaves out the alpha of the image's
  // colour.
  EXPECT_FLOAT_EQ(EffectiveAlpha(faded->gameObject()), 0.25f);
  EXPECT_FLOAT_EQ(EffectiveAlpha(inner->gameObject()), 0.8f);

  // The tint multiplies the colour without replacing it.
  faded->tintColor = Color(0.5f, 1, 1, 1);
  // Red 1 times tint 0.5 gives 0.5 in the item, while the colour stored on the image must stay as
  // it was set.
  EXPECT_FLOAT_EQ(BuildDrawList()[2].color.r, 0.5f);
  EXPECT_EQ(faded->color, Color(1, 0, 0, 0.5f));
}

TEST_F(DrawListTest, ItemsCarryTheScreenMatrixAndRectangle) {
  UIImage* img = nullptr;
  h.Build([&] {
    Transform* c = MakeCanvas("C");
    img = MakeImage("img", c, {100, 50}, {40, 20});
    img->transform().SetLocalEulerAngles({0, 0, 90});
  });
  h.Step();
  // With at(), an empty list throws and fails the test instead of reading past the end.
  const DrawItem& d = BuildDrawList().at(0);
  // The rectangle is in the image's local space, before rotation and position. A 40 x 20 image
  // around its centre starts at (-20, -10).
  EXPECT_EQ(d.rect, Rect(-20, -10, 40, 20));
  // A quarter turn anticlockwise takes (x, y) to (-y, x), so the local corner (20, 10) becomes
  // (-10, 20). Added to the image's position that gives (652.5, 1288) on the screen.
  Vec3 corner = d.toScreen.MultiplyPoint({20, 10, 0});  // top-right turns to top-left
  EXPECT_NEAR(corner.x, kCentre.x + 100 - 10, 1e-3f);
  EXPECT_NEAR(corner.y, kCentre.y + 50 + 20, 1e-3f);
}

// The tree mixes stretched anchors, an off-centre pivot, tilt, uneven scale, depth and an object
// that is no rectangle. The expected values come from each Transform itself, so the list and the
// transforms must agree whatever the numbers are.
TEST_F(DrawListTest, MatricesAndRectanglesMatchTheTransformsOnAMixedTree) {
  h.Build([&] {
    Transform* c = MakeCanvas("C");
    UIImage* panel = MakeImage("panel", c, {30, -40}, {-100, -300});
    panel->transform().SetAnchors({0.1f, 0.2f}, {0.9f, 0.7f});
    panel->transform().SetPivot({0.2f, 0.8f});
    panel->transform().SetLocalEulerAngles({0, 20, 15});
    panel->transform().SetLocalScale({1.2f, 0.8f, 1});
    UIImage* inner = MakeImage("inner", &panel->transform(), {5, 7}, {-10, 40});
    inner->transform().SetAnchors({0, 0.5f}, {1, 0.5f});
    inner->transform().SetAnchoredPosition3D({5, 7, -3});
    auto* plain = GameObject::Create("plain", &inner->transform());  // not a rectangle
    plain->transform().SetLocalPosition({11, -13, 0});
    plain->AddComponent<UIImage>();
    auto* under = MakeImage("underPlain", &plain->transform(), {-20, 4}, {30, 30});
    under->transform().SetAnchors({0, 0}, {1, 1});
  });
  h.Step();
  const auto& list = BuildDrawList();
  // Stops here on a wrong count, because the loop below would pass without noticing a missing
  // item.
  ASSERT_EQ(list.size(), 4u);
  for (const DrawItem& d : list) {
    const Transform& t = d.graphic->transform();
    EXPECT_EQ(d.rect, t.rect()) << t.gameObject().name();
    Mat4 m = t.LocalToWorld();
    // The matrices are compared entry by entry with a small tolerance for float rounding, while
    // the rectangles above must be equal.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(d.toScreen.m[i], m.m[i], 1e-3f) << t.gameObject().name() << " " << i;
  }
}

TEST_F(DrawListTest, ParticlesDrawInHierarchyOrderAndOutsideCanvasesFirst) {
  h.Build([&] {
    auto* loose = GameObject::Create("loose");
    loose->AddComponent<ParticleSystem>()->burstCount = 3;
    Transform* c = MakeCanvas("C");
    MakeImage("below", c);
    auto* fx = GameObject::CreateUI("sparks", c);
    fx->AddComponent<ParticleSystem>()->burstCount = 3;
    MakeImage("above", c);
    auto* empty = GameObject::CreateUI("spent", c);
    empty->AddComponent<ParticleSystem>()->burstCount = 0;  // nothing to draw
  });
  h.Step();
  // loose has no canvas above it and comes before all canvas content. sparks keeps its place
  // between its two siblings, and spent adds no item at all.
  EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"loose", "below", "sparks", "above"}));
  EXPECT_EQ(BuildDrawList()[2].kind, DrawItem::Kind::Particles);
}

TEST_F(DrawListTest, ReusesOneVector) {
  h.Build([&] {
    Transform* c = MakeCanvas("C");
    for (int i = 0; i < 50; ++i) MakeImage(std::string("i").append(std::to_string(i)), c);
  });
  h.Step();
  const auto* first = &BuildDrawList();
  // Taken before the list is built again, to be compared with the storage after the later calls.
  const DrawItem* data = first->data();
  EXPECT_EQ(&BuildDrawList(), first);
  EXPECT_EQ(BuildDrawList().data(), data);
  // The list has been built three times by now, so a size of 50 also shows that each build starts
  // from an empty vector instead of appending.
  EXPECT_EQ(first->size(), 50u);
}

// ---- hit testing -----------------------------------------------------------------

class RaycastTest : public ::testing::Test {
 protected:
  GameObject* Hit(Vec2 offset = {0, 0}) { return RaycastTop(kCentre + offset); }
  // Gives an empty string when nothing is hit, so a miss can be compared like any other name.
  std::string HitName(Vec2 offset = {0, 0}) {
    GameObject* g = Hit(offset);
    return g ? g->name() : "";
  }
  test::Harness h;
};

TEST_F(RaycastTest, TheTopmostTargetWins) {
  UIImage *back = nullptr, *front = nullptr, *child = nullptr, *overlay = nullptr;
  h.Build([&] {
    Transform* low = MakeCanvas("Low", 0);
    Transform* high = MakeCanvas("High", 1);
    overlay = MakeImage("overlay", high, {300, 0});
    back = MakeImage("back", low);
    front = MakeImage("front", low, {50, 0});
    // With the default width of 200, back covers x from -100 to 100 and front from -50 to 150. The
    // child covers -75 to -25, so it overlaps front on its right half only.
    child = MakeImage("child", &back->transform(), {-50, 0}, {50, 50});
  });
  h.Step();
  // At -90 only back is under the point, as the child begins at -75.
  EXPECT_EQ(HitName({-90, 0}), "back");
  EXPECT_EQ(HitName({-60, 0}), "child");  // a child over its parent
  EXPECT_EQ(HitName({-40, 0}), "front");  // a later sibling over the earlier one's child
  EXPECT_EQ(HitName({300, 0}), "overlay");
  EXPECT_EQ(HitName({0, 500}), "");

  overlay->transform().SetAnchoredPosition({0, 0});  // higher canvas over all
  EXPECT_EQ(HitName(), "overlay");
  overlay->raycastTarget = false;                    // draws but lets touches through
  // The child ends at -25 and does not reach the centre, so front and back are the only candidates
  // left there.
  EXPECT_EQ(HitName(), "front");
  front->color.a = 0;                                // invisible still catches
  EXPECT_EQ(HitName(), "front");
  front->SetEnabled(false);
  EXPECT_EQ(HitName(), "back");
  back->gameObject().SetActive(false);  // its child goes with it
  // The point (-60, 0) hit the child before. With back inactive, front disabled and overlay no
  // target, nothing is left to take it.
  EXPECT_EQ(HitName({-60, 0}), "");
}

TEST_F(RaycastTest, GroupsThatDoNotBlockLetTouchesThrough) {
  UIImage *under = nullptr, *panel = nullptr, *button = nullptr, *own = nullptr;
  UIGroup* group = nullptr;
  h.Build([&] {
    Transform* c = MakeCanvas("C");
    under = MakeImage("under", c, {0, 0}, {600, 600});
    panel = MakeImage("panel", c, {0, 0}, {400, 400});
    group = panel->gameObject().AddComponent<UIGroup>();
    button = MakeImage("button", &panel->transform(), {0, 0}, {100, 100});
    own = MakeImage("own", &panel->transform(), {150, 0}, {50, 50});
    auto* g = own->gameObject().AddComponent<UIGroup>();
    g->ignoreParentGroups = true;
  });
  h.Step();
  // All three of under, panel and button cover the centre, and the last one drawn takes the touch.
  EXPECT_EQ(HitName(), "button");
  // Show(false) must stop the group both from blocking touches and from being interactable, as the
  // two checks on the button below show.
  group->Show(false);
  // Neither the panel nor its button takes the touch now, so it falls through to the image behind
  // them.
  EXPECT_EQ(HitName(), "under");
  EXPECT_EQ(HitName({150, 0}), "own");  // ignores the hidden parent
  EXPECT_FALSE(GroupsBlockRaycasts(button->gameObject()));
  EXPECT_FALSE(GroupsInteractable(button->gameObject()));
  EXPECT_TRUE(GroupsBlockRaycasts(own->gameObject()));
  group->Show(true);
  EXPECT_EQ(HitName(), "button");
  group->SetEnabled(false);  // a disabled group has no say
  group->blocksRaycasts = false;
  // If the disabled group still counted, its blocksRaycasts of false would send this touch to
  // under.
  EXPECT_EQ(HitName(), "button");
}

TEST_F(RaycastTest, TextIsNoTargetByDefaultAndRotatedTargetsHitByShape) {
  UIImage* diamond = nullptr;
  h.Build([&] {
    Transform* c = MakeCanvas("C");
    diamond = MakeImage("diamond", c, {0, 0}, {100, 100});
    diamond->transform().SetLocalEulerAngles({0, 0, 45});
    // The label is the later sibling and so drawn over the diamond, yet a touch at the centre must
    // pass through it.
    GameObject::CreateUI("label", c)->AddComponent<Text>()->text = "over the diamond";
  });
  h.Step();
  EXPECT_EQ(HitName(), "diamond");
  EXPECT_EQ(HitName({0, 69}), "diamond");  // the tip reaches 70.7 up
  EXPECT_EQ(HitName({45, 45}), "");        // a square's corner, outside the diamond
  // The diamond holds points where |x| + |y| is at most 70.7. Here the sum is 90, although the
  // point would lie inside the unrotated square, which reaches 50 each way.
  EXPECT_FALSE(diamond->Raycast(kCentre + Vec2{45, 45}));
  EXPECT_TRUE(diamond->Raycast(kCentre + Vec2{0, 69}));
}

}  // namespace
