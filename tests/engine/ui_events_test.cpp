// Press, release, click and drag routing, through the same touches a finger makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input_driver.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

using namespace eng;

namespace {

// Queues touches and mouse events, steps the engine and compares what the components received with
// an expected sequence of strings. Button listeners, probes and press handlers append to one
// shared log, so the log also shows the order of events across objects. Queued input is routed by
// the next step, so a test steps between press and release unless it wants both in one frame.
// Objects made after SetUp are stepped once before they are touched.
constexpr Vec2 kCentre{1125 / 2.0f, 2436 / 2.0f};

// Outlives the fixture, so SetUp empties it before each test, and a test that checks several
// rounds empties it again itself.
std::vector<std::string> g_log;

// Records every pointer event it gets.
class Probe : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
              public IDragHandler {
 public:
  void OnPointerDown(const PointerEventData& d) override { g_log.push_back(name() + ".down"); }
  void OnPointerUp(const PointerEventData& d) override { g_log.push_back(name() + ".up"); }
  void OnPointerClick(const PointerEventData& d) override { g_log.push_back(name() + ".click"); }
  void OnDrag(const PointerEventData& d) override {
    g_log.push_back(name() + ".drag");
    // Keeps a copy so that a test can look at the positions and the target after the step that
    // delivered the drag.
    lastDrag = d;
  }
  PointerEventData lastDrag;
};

class EventsTest : public ::testing::Test {
 protected:
  // Makes only the canvas; each test adds its own objects under it.
  void SetUp() override {
    g_log.clear();
    h.Build([&] {
      canvas = &GameObject::CreateUI("Canvas")->transform();
      canvas->gameObject().AddComponent<Canvas>();
    });
  }
  // A button of 200 x 200 at `pos` from the screen centre.
  Button* MakeButton(const std::string& name, Vec2 pos, Transform* parent = nullptr) {
    auto* go = GameObject::CreateUI(name, parent ? parent : canvas);
    go->transform().SetAnchoredPosition(pos);
    go->transform().SetSizeDelta({200, 200});
    go->AddComponent<UIImage>();
    auto* b = go->AddComponent<Button>();
    // Registered before any listener a test adds, so the button's onClick entry comes first in the
    // log for its click.
    b->AddListener([b] { g_log.push_back(b->name() + ".onClick"); });
    return b;
  }
  // Static so that the mouse test can call it from a lambda that captures nothing.
  static Vec2 At(Vec2 offset) { return kCentre + offset; }
  test::Harness h;
  Transform* canvas = nullptr;
};

TEST_F(EventsTest, ATapClicksAndARelease) {
  MakeButton("ok", {0, 0});
  h.Step();
  InputDriver::TouchDown(At({10, 10}));
  h.Step();
  // The press alone must not click; the button counts as pressed until the finger lifts.
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(EventSystem::PressedObject(0), h.engine().Find("ok"));
  InputDriver::TouchUp(At({-20, 5}));  // moved, but still over the button
  h.Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"ok.onClick"}));
  EXPECT_EQ(EventSystem::PressedObject(0), nullptr);
}

TEST_F(EventsTest, ReleasingElsewhereIsNoClick) {
  MakeButton("a", {0, 0});
  MakeButton("b", {0, 400});
  h.Step();
  // Button b covers y from 300 to 500, so the first release lands on it and the second lands on
  // empty canvas. Neither the pressed button nor the one under the release may click.
  for (Vec2 end : {Vec2{0, 400}, Vec2{0, -400}}) {  // over another button, over nothing
    InputDriver::TouchDown(At({0, 0}));
    h.Step();
    InputDriver::TouchUp(At(end));
    h.Step();
  }
  EXPECT_TRUE(g_log.empty());
}

TEST_F(EventsTest, AStillFingerTapsWhatMovedFromUnderIt) {
  struct Case {
    const char* what;
    Vec2 lift;       // where the finger comes up, from the centre
    bool otherThere;  // another button has come under the finger
    bool clicks;
  } cases[] = {
      {"stayed, nothing there now", {0, 0}, false, true},
      {"drifted a little", {12, -8}, false, true},
      {"moved away", {0, -400}, false, false},
      {"stayed, another button there", {0, 0}, true, false},
  };
  // A drift of (12, -8) is about 14.4 pixels and still counts as a finger that stayed, while 400
  // does not. A second button under the finger stops the click even without any movement.
  for (const Case& c : cases) {
    g_log.clear();
    Button* moving = MakeButton("moving", {0, 0});
    Button* other = MakeButton("other", {0, 1000});
    h.Step();
    InputDriver::TouchDown(At({0, 0}));
    h.Step();
    // The button now covers x from 500 to 700. It moves before the release is routed, so the
    // release finds it gone from the centre.
    moving->transform().SetAnchoredPosition({600, 0});  // gone from under the finger
    if (c.otherThere) other->transform().SetAnchoredPosition({0, 0});
    InputDriver::TouchUp(At(c.lift));
    h.Step();
    EXPECT_EQ(g_log, c.clicks ? std::vector<std::string>{"moving.onClick"} : std::vector<std::string>{}) << c.what;
    // Both buttons go, and the step after it completes the removal, so the next case does not find
    // old buttons under its finger.
    Destroy(&moving->gameObject());
    Destroy(&other->gameObject());
    h.Step();
  }
}

TEST_F(EventsTest, DownAndUpInOneFrameAreATap) {
  MakeButton("ok", {0, 0});
  h.Step();
  InputDriver::TouchDown(At({0, 0}));
  InputDriver::TouchUp(At({0, 0}));
  h.Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"ok.onClick"}));
  // A further step without input must not repeat the click.
  h.Step();
  EXPECT_EQ(g_log.size(), 1u);
}

TEST_F(EventsTest, HandlersOrderAndTheChainUpTheParents) {
  auto* parent = GameObject::CreateUI("parent", canvas);
  // The parent has no graphic to be hit, so the touch lands on the child and the events climb to
  // the first object with handlers.
  parent->transform().SetSizeDelta({300, 300});
  parent->AddComponent<Probe>();
  auto* child = GameObject::CreateUI("child", &parent->transform());
  child->transform().SetSizeDelta({100, 100});
  child->AddComponent<UIImage>();  // the target: has no handlers of its own
  h.Step();

  InputDriver::TouchDown(At({0, 0}));
  h.Step();
  InputDriver::TouchMove(At({30, 0}));
  h.Step();
  InputDriver::TouchUp(At({30, 0}));
  h.Step();
  // The click comes after the release. The move of 30 stays inside the child, which reaches 50
  // from the centre, so the drag does not cost the click.
  EXPECT_EQ(g_log, (std::vector<std::string>{"parent.down", "parent.drag", "parent.up", "parent.click"}));
  auto* probe = parent->GetComponent<Probe>();
  EXPECT_EQ(probe->lastDrag.position, At({30, 0}));
  EXPECT_EQ(probe->lastDrag.pressPosition, At({0, 0}));
  // pressTarget names the object that was hit, not the parent that handled the event.
  EXPECT_EQ(probe->lastDrag.pressTarget, child);

  // A disabled handler is skipped.
  g_log.clear();
  probe->SetEnabled(false);
  h.TapAt(At({0, 0}));
  EXPECT_TRUE(g_log.empty());
}

TEST_F(EventsTest, PressHandlersFireOnPressAndOnRelease) {
  auto* go = GameObject::CreateUI("hold", canvas);
  go->AddComponent<UIImage>();
  auto* ph = go->AddComponent<PressHandler>();
  int frame = -1;
  // Notes the frame in which it runs, to show that the press arrives in the same step that routes
  // the touch.
  ph->onPress.push_back([&] {
    g_log.push_back("press");
    frame = Time::frameCount();
  });
  ph->onRelease.push_back([&] { g_log.push_back("release"); });
  h.Step();
  InputDriver::TouchDown(At({0, 0}));
  h.Step();
  EXPECT_EQ(frame, Time::frameCount());
  // Holding for five more frames must not fire the press again.
  h.Step(5);
  EXPECT_EQ(g_log, (std::vector<std::string>{"press"}));
  InputDriver::TouchUp(At({500, 0}));  // release anywhere
  h.Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"press", "release"}));
}

TEST_F(EventsTest, ANonInteractableButtonNeitherClicksNorShowsAPress) {
  Button* b = MakeButton("ok", {0, 0});
  UIImage* img = b->GetComponent<UIImage>();
  img->color = Color(0.4f, 0.4f, 0.4f, 1);  // the game's own tint must survive
  h.Step();

  InputDriver::TouchDown(At({0, 0}));
  h.Step();
  // The press shows in the tint and not in the colour, which is why the game's grey is still there
  // after the release.
  EXPECT_EQ(img->tintColor, b->pressedColor);
  InputDriver::TouchUp(At({0, 0}));
  h.Step();
  EXPECT_EQ(img->tintColor, b->normalColor);
  EXPECT_EQ(img->color, Color(0.4f, 0.4f, 0.4f, 1));
  // One click from the enabled press. The count must still be 1 after both disabled rounds below.
  ASSERT_EQ(g_log.size(), 1u);

  auto* group = b->gameObject().AddComponent<UIGroup>();
  struct Case {
    bool own, group;
  };
  // Either flag alone is enough to block the button: first its own is off, then that of the group.
  for (Case c : {Case{false, true}, Case{true, false}}) {
    b->interactable = c.own;
    group->interactable = c.group;
    InputDriver::TouchDown(At({0, 0}));
    h.Step();
    // The disabled tint also stays during the touch, so no press is shown.
    EXPECT_EQ(img->tintColor, b->disabledColor);
    EXPECT_FALSE(b->pressed());
    InputDriver::TouchUp(At({0, 0}));
    h.Step();
  }
  EXPECT_EQ(g_log.size(), 1u);
  b->interactable = true;
  group->interactable = true;
  // The tint is checked after a step, which gives the button a frame to take up its new state.
  h.Step();
  EXPECT_EQ(img->tintColor, b->normalColor);
}

TEST_F(EventsTest, AClickThatDestroysItsButtonRunsTheRestAndLeavesNoTrace) {
  Button* b = MakeButton("once", {0, 0});
  // Turns false once the button is gone, which a raw pointer could not tell.
  Ref<Button> ref(b);
  int later = 0;
  b->AddListener([b, &later] {
    // The button is used again on the next line and its remaining listeners still have to run, so
    // Destroy must leave it alive until the click is done.
    Destroy(&b->gameObject());
    b->AddListener([&later] { ++later; });  // added during the click: not this click
  });
  b->AddListener([] { g_log.push_back("third"); });
  // Put first among the siblings, so it lies under the button that destroys itself and gets no
  // click while that one is there.
  MakeButton("below", {0, 0})->transform().SetAsFirstSibling();
  h.Step();
  h.TapAt(At({0, 0}));
  EXPECT_EQ(g_log, (std::vector<std::string>{"once.onClick", "third"}));
  EXPECT_FALSE(ref);
  // The added listener went with its button and never ran.
  EXPECT_EQ(later, 0);
  // The next tap reaches what lay under it.
  h.TapAt(At({0, 0}));
  EXPECT_EQ(g_log.back(), "below.onClick");
}

TEST_F(EventsTest, AReceiverDestroyedWhileHeldGetsNothingMore) {
  auto* go = GameObject::CreateUI("probe", canvas);
  go->AddComponent<UIImage>();
  go->AddComponent<Probe>();
  h.Step();
  InputDriver::TouchDown(At({0, 0}));
  h.Step();
  Destroy(go);
  // This step lets the destruction take effect while the finger is still down.
  h.Step();
  InputDriver::TouchMove(At({5, 0}));
  h.Step();
  InputDriver::TouchUp(At({5, 0}));
  h.Step();
  // The release would otherwise bring an up and a click; a receiver that is gone gets neither, and
  // no other object gets them in its place.
  EXPECT_EQ(g_log, (std::vector<std::string>{"probe.down"}));
  EXPECT_EQ(EventSystem::PressedObject(0), nullptr);
}

TEST_F(EventsTest, FingersAreIndependent) {
  MakeButton("left", {-300, 0});
  MakeButton("right", {300, 0});
  h.Step();
  InputDriver::TouchDown(At({-300, 0}), 0);
  InputDriver::TouchDown(At({300, 0}), 1);
  h.Step();
  InputDriver::TouchUp(At({300, 0}), 1);
  h.Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"right.onClick"}));
  // Lifting finger 1 leaves the press of finger 0 as it was.
  EXPECT_EQ(EventSystem::PressedObject(0), h.engine().Find("left"));
  InputDriver::TouchUp(At({-300, 0}), 0);
  h.Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"right.onClick", "left.onClick"}));
}

TEST_F(EventsTest, TheMouseActsAsFingerZero) {
  MakeButton("ok", {0, 0});
  h.Step();
  // Goes to Input::Queue directly, because the event must be of a mouse kind and not a touch.
  auto mouse = [](InputEvent::Kind k) {
    InputEvent e{};
    e.kind = k;
    e.position = At({0, 0});
    Input::Queue(e);
  };
  mouse(InputEvent::Kind::MouseDown);
  h.Step();
  mouse(InputEvent::Kind::MouseUp);
  h.Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"ok.onClick"}));
}

}  // namespace
