// The frame order every game component relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app_context.h"
#include "engine/engine.h"
#include "support/harness.h"

using namespace eng;

namespace {

// One list shared by all recorders, so it shows the order between objects and not just within one.
std::vector<std::string> g_events;

// Writes each engine callback to g_events as "id.Callback". Start and Update also carry the frame
// number, which lets a test tell in which frame they ran.
class Recorder : public Component {
 public:
  std::string id;
  // Silences only the three per-frame callbacks; waking, starting and ending are still logged.
  bool logUpdates = true;
  void Awake() override { g_events.push_back(id + ".Awake"); }
  void OnEnable() override { g_events.push_back(id + ".OnEnable"); }
  void Start() override { g_events.push_back(id + ".Start@" + std::to_string(Time::frameCount())); }
  void FixedUpdate() override {
    if (logUpdates) g_events.push_back(id + ".Fixed");
  }
  void Update() override {
    if (logUpdates) g_events.push_back(id + ".Update@" + std::to_string(Time::frameCount()));
  }
  void LateUpdate() override {
    if (logUpdates) g_events.push_back(id + ".Late");
  }
  void OnDisable() override { g_events.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(id + ".OnDestroy"); }
  void OnApplicationPause(bool p) override { g_events.push_back(id + (p ? ".Pause" : ".Resume")); }
  void OnApplicationQuit() override { g_events.push_back(id + ".Quit"); }
};

Recorder* MakeRecorder(const std::string& id, Transform* parent = nullptr) {
  auto* go = GameObject::Create(id, parent);
  auto* r = go->AddComponent<Recorder>();
  // The id is set after AddComponent, which works because waking waits for the end of the build.
  // If Awake ran inside AddComponent it would be logged without a name.
  r->id = id;
  return r;
}

class LifecycleTest : public ::testing::Test {
 protected:
  // Objects of an earlier test may have logged their end after its last check, so each test starts
  // from an empty list.
  void SetUp() override { g_events.clear(); }
  test::Harness h;
};

TEST_F(LifecycleTest, OrderOfCreationFirstFrameAndFrameStepsAcrossTwoObjects) {
  h.Build([] {
    MakeRecorder("A");
    MakeRecorder("B");
    // Nothing wakes while the scene is being built.
    EXPECT_TRUE(g_events.empty());
  });
  h.engine().SetFixedDeltaTime(1.0f / 60.0f);  // one fixed step per frame, to keep the list short
  h.Step();
  // Each phase runs through both objects before the next phase begins: every Start comes before
  // the first FixedUpdate, and every Update before the first LateUpdate.
  std::vector<std::string> expected = {
      "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable",  // at build end
      "A.Start@1", "B.Start@1",                        // first frame
      "A.Fixed", "B.Fixed", "A.Update@1", "B.Update@1", "A.Late", "B.Late",
  };
  EXPECT_EQ(g_events, expected);
}

TEST_F(LifecycleTest, DestructionHappensAtTheEndOfTheFrameAndRefsEmpty) {
  Recorder* a = nullptr;
  h.Build([&] { a = MakeRecorder("A"); });
  h.Step();
  // A Ref does not keep its object alive; it turns empty once the object is destroyed, which is
  // what the checks after the step rely on.
  Ref<Recorder> ref(a);
  Ref<GameObject> goRef(&a->gameObject());
  g_events.clear();

  // Destroys its victim from inside Update and notes whether the Ref still reaches it straight
  // afterwards. On later frames the Ref is empty and the body is skipped.
  struct Killer : Component {
    Ref<GameObject> victim;
    bool sawVictimAfterDestroy = false;
    void Update() override {
      if (victim) {
        Destroy(victim.get());
        sawVictimAfterDestroy = victim.get() != nullptr;  // still there until the frame ends
      }
    }
  };
  Killer* k = nullptr;
  // This build adds K to the running scene, next to A. A was created first, so its Update comes
  // before K's, and the A.Late in the expected list runs after Destroy was called.
  h.engine().Build([&] {
    k = GameObject::Create("K")->AddComponent<Killer>();
    k->victim = goRef;
  });
  h.Step();
  EXPECT_TRUE(k->sawVictimAfterDestroy);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(goRef);
  EXPECT_EQ(h.engine().Find("A"), nullptr);
  // The victim still ran its own per-frame steps in the frame it was destroyed.
  std::vector<std::string> expected = {"A.Update@2", "A.Late", "A.OnDisable", "A.OnDestroy"};
  // A.Fixed is left out because 0.02 s fixed steps do not line up with 1/60 s frames, so whether
  // one falls into this frame is not the point here.
  std::vector<std::string> got;
  for (auto& e : g_events)
    if (e.rfind("A.", 0) == 0 && e != "A.Fixed") got.push_back(e);
  EXPECT_EQ(got, expected);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenAndTheirRefs) {
  Recorder *p = nullptr, *c = nullptr;
  h.Build([&] {
    p = MakeRecorder("P");
    c = MakeRecorder("C", &p->transform());
  });
  h.Step();
  Ref<Recorder> cref(c);
  // Called between frames, so the destruction waits for the next step, and the child's Ref still
  // holds until then.
  Destroy(&p->gameObject());
  EXPECT_TRUE(cref);
  h.Step();
  EXPECT_FALSE(cref);
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivated) {
  Recorder* r = nullptr;
  h.Build([&] {
    r = MakeRecorder("A");
    r->logUpdates = false;
    // Switched off before the build ends, so the object has not woken yet and even Awake is held
    // back.
    r->gameObject().SetActive(false);
  });
  h.Step();
  EXPECT_TRUE(g_events.empty());
  // Activation wakes the object inside this call, without waiting for a frame; Start is not in the
  // list because it needs the next step.
  r->gameObject().SetActive(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  h.Step();
  r->gameObject().SetActive(false);
  EXPECT_EQ(g_events.back(), "A.OnDisable");
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
  struct Counter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  Counter* c = nullptr;
  h.Build([&] { c = GameObject::Create("C")->AddComponent<Counter>(); });
  h.RunFor(1.0f);  // 60 frames of 1/60 s -> 50 steps of 0.02 s
  // 1 s / 0.02 s = 50. The margin of one allows for a remainder that has not yet filled a step.
  EXPECT_NEAR(c->fixed, 50, 1);
  Time::SetTimeScale(-1);
  EXPECT_EQ(Time::timeScale(), 0) << "a negative scale stops time as 0 does";
  Time::SetTimeScale(0);
  float unscaledBefore = Time::unscaledTime();
  float scaledBefore = Time::time();
  // No fixed step may run while time stands still, so this count is also the base for the
  // double-speed check at the end.
  int before = c->fixed;
  h.RunFor(1.0f);
  EXPECT_EQ(c->fixed, before);
  EXPECT_FLOAT_EQ(Time::time(), scaledBefore);
  EXPECT_NEAR(Time::unscaledTime() - unscaledBefore, 1.0f, 1e-3);
  Time::SetTimeScale(2);
  h.RunFor(0.5f);
  // Half a second at scale 2 is 1 s of scaled time, again 50 steps of 0.02 s.
  EXPECT_NEAR(c->fixed - before, 50, 1);
}

TEST_F(LifecycleTest, SceneLoadCompletesOnALaterFrameAndKeepsPersistentObjects) {
  // Registering only stores the builder; the objects are made when the scene is loaded.
  Engine::RegisterScene("First", [] {
    auto* keeper = MakeRecorder("Keeper");
    keeper->logUpdates = false;
    DontDestroyOnLoad(&keeper->gameObject());
    MakeRecorder("Local")->logUpdates = false;
  });
  Engine::RegisterScene("Second", [] { MakeRecorder("Other")->logUpdates = false; });
  h.Load("First");
  h.Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
  auto op = SceneManager::LoadSceneAsync("Second");
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "First");  // not in the frame of the request
  // From here the list holds only the change of scene.
  g_events.clear();
  h.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Second");
  EXPECT_NE(h.engine().Find("Keeper"), nullptr);
  EXPECT_EQ(h.engine().Find("Local"), nullptr);
  EXPECT_NE(h.engine().Find("Other"), nullptr);
  // The old scene's object ends before the new one wakes, and the new one starts in that same
  // frame. Keeper is absent because it was neither ended nor woken again.
  EXPECT_EQ(g_events, (std::vector<std::string>{"Local.OnDisable", "Local.OnDestroy", "Other.Awake", "Other.OnEnable",
                                                "Other.Start@" + std::to_string(Time::frameCount())}));
  // An unknown name gives an empty handle instead of an operation that never finishes, and the
  // name goes to the log.
  EXPECT_FALSE(SceneManager::LoadSceneAsync("NoSuchScene"));
  EXPECT_TRUE(Log::Contains("NoSuchScene"));
}

TEST_F(LifecycleTest, PauseResumeAndQuitReachEveryComponent) {
  h.Build([] {
    MakeRecorder("A")->logUpdates = false;
    MakeRecorder("B")->logUpdates = false;
  });
  h.Step();
  g_events.clear();
  h.PauseApp();
  h.ResumeApp();
  h.Quit();
  // Pause, resume and quit each reach all objects before the next notice is sent. Only after both
  // have had Quit are they taken down, one object at a time, disabled and then destroyed.
  EXPECT_EQ(g_events, (std::vector<std::string>{"A.Pause", "B.Pause", "A.Resume", "B.Resume", "A.Quit", "B.Quit",
                                                "A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy"}));
}

// Keeps the first copy across scene loads and lets any later copy remove itself as it wakes.
struct Only : Component {
  static inline Only* instance = nullptr;
  void Awake() override {
    if (instance && Ref<Only>(instance)) {
      // The return matters: without it the doomed copy would take over `instance` and also be
      // marked to survive the load.
      Destroy(&gameObject());
      return;
    }
    instance = this;
    DontDestroyOnLoad(&gameObject());
  }
};

TEST_F(LifecycleTest, OneInstanceComponentRemovesItsSecondCopy) {
  // The static outlives the harness, so it is cleared before the test, and again at the end so
  // that it does not point at an object of a finished run.
  Only::instance = nullptr;
  Engine::RegisterScene("WithOnly", [] { GameObject::Create("Only")->AddComponent<Only>(); });
  h.Load("WithOnly");
  h.Step();
  Only* first = Only::instance;
  h.engine().LoadSceneAsync("WithOnly");
  // The load completes on a later frame, where the second copy wakes and asks for its own
  // destruction, which takes effect at the end of a frame.
  h.Step(2);
  EXPECT_EQ(Only::instance, first);
  EXPECT_EQ(h.engine().FindObjectsOfType<Only>().size(), 1u);
  Only::instance = nullptr;
}

// ---- routines -----------------------------------------------------------------

struct RoutineHost : Component {
  std::vector<std::string> log;
  void Note(const std::string& s) { log.push_back(s + "@" + std::to_string(Time::frameCount())); }
};

// Passes through each kind of timed wait once, logging the frame on which it resumes. The frames
// are checked in RoutinesResumeAtTheirWaitPoints.
Routine Waits(RoutineHost* h) {
  h->Note("start");
  co_await NextFrame{};
  h->Note("next");
  co_await EndOfFrame{};
  h->Note("end");
  co_await Seconds{0.1f};
  h->Note("0.1s");
  // Four notes are already in the log here, so the condition is true from the start; the wait
  // still costs a frame.
  co_await Until{[h] { return h->log.size() >= 4; }};
  h->Note("until");
}

// State with a destructor lives in the routine's frame; conditions point at it.
Routine WaitsOnShared(RoutineHost* h, std::shared_ptr<int> counter) {
  // Too long for the string's inline buffer, so a routine frame that is lost or destroyed wrongly
  // shows up as a memory error.
  std::string label = "a label long enough to live on the heap";
  // The conditions hold a bare pointer; the shared_ptr parameter, kept in the routine's frame,
  // keeps the number alive across both waits.
  int* c = counter.get();
  co_await Until{[c] { return *c >= 3; }};
  h->Note("shared");
  co_await While{[c] { return *c < 5; }};
  // substr(0, 0) is empty, so the note is just "while"; reading the label here means it must have
  // survived both waits.
  h->Note(label.substr(0, 0) + "while");
}

Routine Inner(RoutineHost* h) {
  h->Note("inner-start");
  co_await NextFrame{};
  h->Note("inner-end");
}

// Awaiting a routine runs it to its end before going on.
Routine Outer(RoutineHost* h) {
  co_await Inner(h);
  h->Note("outer-after");
}

TEST_F(LifecycleTest, RoutinesResumeAtTheirWaitPoints) {
  RoutineHost* host = nullptr;
  h.Build([&] { host = GameObject::Create("H")->AddComponent<RoutineHost>(); });
  h.Step();  // frame 1
  // The routine runs at once up to its first wait, which is why "start" carries the current frame,
  // 1.
  host->StartRoutine(Waits(host));
  h.Step(12);
  // Started outside a frame at frame 1: next frame is 2; the end of that frame; 0.1 s after.
  ASSERT_EQ(host->log.size(), 5u);
  EXPECT_EQ(host->log[0], "start@1");
  EXPECT_EQ(host->log[1], "next@2");
  EXPECT_EQ(host->log[2], "end@2");
  // Counted from the end of frame 2, 0.1 s is six frames of 1/60 s, hence frame 8. The Until that
  // follows is answered one frame later, on 9.
  EXPECT_EQ(host->log[3], "0.1s@8");
  EXPECT_EQ(host->log[4], "until@9");
}

TEST_F(LifecycleTest, WaitConditionsKeepTheirCaptures) {
  RoutineHost* host = nullptr;
  h.Build([&] { host = GameObject::Create("H")->AddComponent<RoutineHost>(); });
  auto counter = std::make_shared<int>(0);
  host->StartRoutine(WaitsOnShared(host, counter));
  for (int i = 0; i < 8; ++i) {
    // Raised before each step, so the values seen are 1 to 8: enough to pass both thresholds, 3
    // and 5, with frames to spare.
    ++*counter;
    h.Step();
  }
  ASSERT_EQ(host->log.size(), 2u);
  // Only the words are compared; the frame number after the @ is not what this test is about.
  EXPECT_EQ(host->log[0].substr(0, 6), "shared");
  EXPECT_EQ(host->log[1].substr(0, 5), "while");
  // The finished routine has freed its frame and with it its copy of the pointer, leaving only the
  // test's own.
  EXPECT_EQ(counter.use_count(), 1);
}

TEST_F(LifecycleTest, NestedRoutinesAndStoppingWithTheOwner) {
  RoutineHost* host = nullptr;
  h.Build([&] { host = GameObject::Create("H")->AddComponent<RoutineHost>(); });
  h.Step();
  host->StartRoutine(Outer(host));
  h.Step(2);
  // The outer routine goes on in the same frame in which the inner one ends, with no extra frame
  // in between.
  EXPECT_EQ(host->log, (std::vector<std::string>{"inner-start@1", "inner-end@2", "outer-after@2"}));

  host->log.clear();
  auto handle = host->StartRoutine(Waits(host));
  EXPECT_TRUE(handle.running());
  host->gameObject().SetActive(false);  // deactivation ends routines
  host->gameObject().SetActive(true);
  // Far more frames than the rest of Waits needs, so a routine that had survived would have logged
  // again. Reactivating the object does not bring it back.
  h.Step(20);
  EXPECT_EQ(host->log, (std::vector<std::string>{"start@3"}));
  EXPECT_FALSE(handle.running());

  auto again = host->StartRoutine(Waits(host));
  Destroy(&host->gameObject());
  h.Step(20);
  // Destroying the owner ends its routine as deactivation does. The host is gone after the step,
  // so only the handle and the engine's count are read.
  EXPECT_FALSE(again.running());
  EXPECT_EQ(h.engine().routineCount(), 0u);
}

TEST_F(LifecycleTest, InvokeRunsAfterScaledSecondsAndFreezesAtTimeScaleZero) {
  RoutineHost* host = nullptr;
  h.Build([&] { host = GameObject::Create("H")->AddComponent<RoutineHost>(); });
  int calls = 0;
  host->Invoke([&] { ++calls; }, 0.5f);
  Time::SetTimeScale(0);
  // Two seconds pass unscaled, four times the delay, yet none of it counts while the scale is 0.
  h.RunFor(2);
  EXPECT_EQ(calls, 0);
  Time::SetTimeScale(1);
  // A little over the 0.5 s, so the result does not hang on rounding at the exact frame.
  h.RunFor(0.55f);
  EXPECT_EQ(calls, 1);
}

TEST_F(LifecycleTest, LookupsByTypeNameTagAndInChildren) {
  // The tree is Parent with children A and C, and B under A. All but Parent carry a RoutineHost,
  // and A and B carry the tag.
  GameObject* parent = nullptr;
  h.Build([&] {
    parent = GameObject::Create("Parent");
    auto* a = GameObject::Create("A", &parent->transform());
    a->SetTag("Card");
    a->AddComponent<RoutineHost>();
    auto* b = GameObject::Create("B", &a->transform());
    b->SetTag("Card");
    b->AddComponent<RoutineHost>();
    GameObject::Create("C", &parent->transform())->AddComponent<RoutineHost>();
  });
  EXPECT_EQ(h.engine().FindObjectsOfType<RoutineHost>().size(), 3u);
  EXPECT_EQ(h.engine().Find("Parent/A/B")->name(), "B");
  EXPECT_EQ(h.engine().FindGameObjectsWithTag("Card").size(), 2u);
  // The search goes below the direct children, as B is a grandchild of Parent. The single lookup
  // on the next line returns A, not the nested B.
  EXPECT_EQ(FindComponentsInChildrenWithTag<RoutineHost>(parent, "Card").size(), 2u);
  EXPECT_EQ(FindComponentInChildWithTag<RoutineHost>(parent, "Card")->name(), "A");
  EXPECT_THROW(FindComponentInChildWithTag<RoutineHost>(nullptr, "Card"), std::invalid_argument);
  EXPECT_THROW(FindComponentsInChildrenWithTag<RoutineHost>(parent, ""), std::invalid_argument);
  auto* b = h.engine().Find("B");
  // The search upwards begins at the object itself, so B gets its own component and not A's.
  EXPECT_EQ(b->GetComponentInParent<RoutineHost>(), b->GetComponent<RoutineHost>());
  // Switching A off hides B with it, leaving C as the only active host. Passing true to the lookup
  // brings the inactive ones back in.
  h.engine().Find("A")->SetActive(false);
  EXPECT_EQ(h.engine().Find("B"), nullptr);
  EXPECT_EQ(h.engine().FindObjectsOfType<RoutineHost>().size(), 1u);
  EXPECT_EQ(h.engine().FindObjectsOfType<RoutineHost>(true).size(), 3u);
}

TEST_F(LifecycleTest, APathFindsARootObjectItselfAndOnlyWhenActive) {
  GameObject* root = nullptr;
  h.Build([&] {
    root = GameObject::Create("Root");
    GameObject::Create("Child", &root->transform());
  });
  // With a leading slash the path starts at a root object, so a single name is already a complete
  // path.
  EXPECT_EQ(h.engine().Find("/Root"), root);
  EXPECT_EQ(h.engine().Find("/Root/Child")->name(), "Child");
  EXPECT_EQ(h.engine().Find("/Nobody"), nullptr);
  root->SetActive(false);
  EXPECT_EQ(h.engine().Find("/Root"), nullptr);
}

TEST_F(LifecycleTest, InstantiateATemplateWithPositionAndParent) {
  GameObject* parent = nullptr;
  h.Build([&] {
    parent = GameObject::Create("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
  });
  Template t = [](Transform* p) {
    auto* go = GameObject::Create("Copy", p);
    // Set after AddComponent, as in MakeRecorder; the expected "Copy.Awake" shows that waking
    // waits until the template has returned.
    go->AddComponent<Recorder>()->id = "Copy";
    return go;
  };
  g_events.clear();
  // The position is in world space. With the parent at x = 10, a world x of 15 becomes a local x
  // of 5.
  GameObject* copy = h.engine().Instantiate(t, {15, 5, 0}, Quat::Euler({0, 0, 90}), &parent->transform());
  EXPECT_EQ(g_events, (std::vector<std::string>{"Copy.Awake", "Copy.OnEnable"}));
  EXPECT_EQ(copy->transform().parent(), &parent->transform());
  EXPECT_NEAR(copy->transform().localPosition().x, 5, 1e-4);
  EXPECT_NEAR(copy->transform().position().y, 5, 1e-4);
  EXPECT_NEAR(copy->transform().localEulerAngles().z, 90, 1e-3);
}

TEST_F(LifecycleTest, RestartStartsANewRunOnTheSameDataFolder) {
  struct Counter {
    int n = 0;
  };
  // Get makes the store on first use and returns the same one afterwards, so the 3 would still be
  // there if the restart kept the context.
  AppContext::Current().Get<Counter>().n = 3;
  const std::string dir = h.dataDir();
  h.Restart();
  EXPECT_EQ(h.dataDir(), dir);
  EXPECT_EQ(AppContext::Current().Get<Counter>().n, 0) << "what the last run kept is gone";
}

// Stores end newest first while their run is still current (one may reach
// another as it ends), and the run that was current before comes back.
std::vector<std::string> g_ended;
struct First {
  bool alive = true;
  ~First() {
    alive = false;
    g_ended.push_back("first");
  }
};
struct Second {
  // Reaches First through the current context while ending, so it covers two things at once: First
  // has not ended yet, and the ending context is still the current one.
  ~Second() { g_ended.push_back(AppContext::Current().Get<First>().alive ? "second, first still there" : "second"); }
};

TEST(AppContextTest, StoresEndNewestFirstAndTheOuterRunComesBack) {
  struct Mark {
    int n = 0;
  };
  AppContext outer;
  outer.Get<Mark>().n = 1;
  g_ended.clear();
  {
    // Becomes the current context on construction and gives the place back to `outer` at the end
    // of this block.
    AppContext inner;
    EXPECT_EQ(&AppContext::Current(), &inner);
    EXPECT_EQ(AppContext::Current().Get<Mark>().n, 0) << "a new run starts empty";
    // The first Get fixes a store's age: First is made before Second, so Second must end first.
    inner.Get<First>();
    inner.Get<Second>();
  }
  EXPECT_EQ(g_ended, (std::vector<std::string>{"second, first still there", "first"}));
  EXPECT_EQ(&AppContext::Current(), &outer);
  EXPECT_EQ(AppContext::Current().Get<Mark>().n, 1);
}

}  // namespace

TEST(ActiveStateTest, HierarchyStateFollowsEveryActivationAndMove) {
  test::Harness h;
  h.Build([] {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", &a->transform());
    GameObject::Create("C", &b->transform());
    GameObject::Create("Other");
  });
  // Fetched while everything is active, because Find passes over inactive objects.
  GameObject* a = h.engine().Find("A");
  GameObject* b = h.engine().Find("B");
  GameObject* c = h.engine().Find("C");
  GameObject* other = h.engine().Find("Other");
  auto states = [&] { return std::vector<bool>{a->activeInHierarchy(), b->activeInHierarchy(), c->activeInHierarchy()}; };
  a->SetActive(false);
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
  // B now has its own flag off besides the inactive parent. When A comes back B stays off, and C
  // with it, though C itself was never switched off.
  b->SetActive(false);
  a->SetActive(true);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
  b->SetActive(true);
  EXPECT_EQ(states(), (std::vector<bool>{true, true, true}));
  other->SetActive(false);
  b->transform().SetParent(&other->transform());  // under an inactive parent
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
  auto* late = GameObject::Create("Late", &c->transform());
  EXPECT_FALSE(late->activeInHierarchy());
  // As a root B no longer depends on Other, so its whole branch becomes active again, including
  // Late, which was created while the branch was inactive.
  b->transform().SetParent(nullptr);
  EXPECT_TRUE(late->activeInHierarchy());
  EXPECT_TRUE(c->activeInHierarchy());
}

