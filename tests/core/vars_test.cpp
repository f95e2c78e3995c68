// Shared variables, references, events and sets, and the identifier stamps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/id_setter.h"
#include "core/game_names.h"
#include "core/save_manager.h"
#include "core/save_slot.h"
#include "core/vars.h"
#include "support/harness.h"

using namespace ember;

namespace {

// Checks how shared values and events reach their subscribers, and how sets and identifier stamps
// behave across scenes and restarts. Most tests append what a callback hears to a list or counter
// and compare it at the end, so both the order and the number of calls are pinned. Variables,
// references and plain events work without an engine; tests with components build them in a
// harness, which wakes them after the build function has set their fields.
TEST(VarValueTest, EveryWriteNotifiesInOrderEvenWithTheSameValue) {
  intVar v("level", 3);
  std::vector<std::string> heard;
  v.OnChange.Add([&](int x) { heard.push_back(std::string("a").append(std::to_string(x))); });
  v.OnChange.Add([&](int x) { heard.push_back(std::string("b").append(std::to_string(x))); });
  v.SetValue(4);
  v.SetValue(4);
  // InvokeUpdate announces the current value without a write, which accounts for the third a4, b4
  // pair.
  v.InvokeUpdate();
  EXPECT_EQ(heard, (std::vector<std::string>{"a4", "b4", "a4", "b4", "a4", "b4"}));
}

TEST(VarValueTest, ANotificationCallsTheSubscribersThatStoodWhenItBegan) {
  intVar v;
  std::vector<std::string> heard;
  // The first subscriber captures this by reference and reads it during the notification, so it
  // can be filled in below, once the second subscriber exists.
  int victim = 0;
  // Limits the edit to the first notification. Without it the second write would add one more
  // subscriber.
  bool changeList = true;
  v.OnChange.Add([&](int) {
    heard.push_back("first");
    if (!changeList) return;
    changeList = false;
    v.OnChange.Remove(victim);
    v.OnChange.Add([&](int) { heard.push_back("added"); });
  });
  victim = v.OnChange.Add([&](int) { heard.push_back("removed"); });

  v.SetValue(1);
  // The removed subscriber is still called in the pass that removed it, and the added one waits
  // for the next write.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "removed"}));
  heard.clear();
  v.SetValue(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "added"}));
}

TEST(ReferenceTest, ConstantOrVariable) {
  intVar var("v", 9);
  intReference r(5);
  r.Variable = &var;
  // Setting Variable is not enough: UseConstant decides, so 5 is read while it is true. Once it is
  // false the variable is read live, first 9 and then 11.
  EXPECT_EQ(r.Value(), 5);
  r.UseConstant = false;
  EXPECT_EQ(int(r), 9);
  var.SetValue(11);
  EXPECT_EQ(r.Value(), 11);

  stringReference empty;
  EXPECT_TRUE(empty.UseConstant);
  EXPECT_EQ(empty.Value(), "");
}

TEST(UniteEventTest, RaiseCallsEveryRegistrationAndUnregisterRemovesTheLastOne) {
  UniteEvent e("TurnBegan");
  int calls = 0;
  e.Raise();  // nobody listens: nothing happens
  int first = e.RegisterListener([&] { ++calls; });
  int again = e.RegisterListener([&] { calls += 10; });
  e.Raise(&e);
  EXPECT_EQ(calls, 11);
  // The id returned by RegisterListener picks out one registration. With the +10 listener gone,
  // the next Raise adds 1 to 11.
  e.UnRegisterListener(again);
  e.UnRegisterListener(12345);  // not registered: nothing
  e.Raise();
  EXPECT_EQ(calls, 12);
  e.UnRegisterListener(first);
  EXPECT_EQ(e.listenerCount(), 0u);
}

TEST(UniteEventTest, ListenersReactOnlyWhileEnabled) {
  eng::test::Harness h;
  UniteEvent e("CardDealt");
  UniteEvent other("Other");
  int reactions = 0;
  UniteEventListener* a = nullptr;
  UniteEventListener* b = nullptr;
  h.Build([&] {
    for (auto** l : {&a, &b}) {
      *l = eng::GameObject::Create("Listener")->AddComponent<UniteEventListener>();
      (*l)->Event = &e;
      (*l)->response.push_back([&] { ++reactions; });
    }
  });
  e.Raise();
  EXPECT_EQ(reactions, 2);

  a->SetEnabled(false);
  // Switching off the whole object must unregister the listener just as disabling the component
  // does.
  b->gameObject().SetActive(false);
  e.Raise();
  EXPECT_EQ(reactions, 2);
  EXPECT_EQ(e.listenerCount(), 0u);

  // Re-pointed while enabled: disabling still leaves the first event clean.
  a->SetEnabled(true);
  // The listener has to leave the event it registered with, not the one Event points to now.
  // Otherwise e would keep a listener that is disabled.
  a->Event = &other;
  a->SetEnabled(false);
  EXPECT_EQ(e.listenerCount(), 0u);
}

TEST(UniteSetTest, AddRemoveAndClear) {
  eng::test::Harness h;
  UniteSet<int> set("Cards");
  std::vector<std::string> heard;
  set.OnAdd.Add([&](int x) {
    heard.push_back(std::string("+").append(std::to_string(x)).append("/").append(std::to_string(set.Items.size())));
  });
  set.OnRemove.Add([&](int x) {
    heard.push_back(std::string("-").append(std::to_string(x)).append("/").append(std::to_string(set.Items.size())));
  });

  set.Add(7);
  set.Add(7);  // already there: logged, nothing else
  set.Add(8);
  EXPECT_EQ(h.LogCount("Trying to add7"), 2);
  EXPECT_EQ(set.Items, (std::vector<int>{7, 8}));
  set.Remove(9);
  set.Remove(7);
  EXPECT_EQ(set.Items, (std::vector<int>{8}));
  // Subscribers hear before the change.
  EXPECT_EQ(heard, (std::vector<std::string>{"+7/0", "+8/1", "-7/2"}));

  heard.clear();
  ISet& asSet = set;
  // Clearing goes through the ISet interface, which does not know the item type, and empties the
  // set without calling OnRemove.
  asSet.Clear();
  EXPECT_TRUE(set.Items.empty());
  EXPECT_TRUE(heard.empty());
}

TEST(UniteSetTest, ClearSetOnAwakeEmptiesTheSetForTheNewScene) {
  eng::test::Harness h;
  UniteSet<int> set;
  set.Add(1);
  h.Build([&] { eng::GameObject::Create("Clear")->AddComponent<ClearSetOnAwake>()->set = &set; });
  EXPECT_TRUE(set.Items.empty());
}

TEST(IDSetterTest, TheFirstStartStampsSessionAndRunLaterStartsLoadTheSavedRun) {
  eng::test::Harness h;
  intVar session("sessionID", 0), run("runID", 0);
  auto startApp = [&] {
    h.Build([&] {
      eng::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
      auto* ids = eng::GameObject::Create("IDs")->AddComponent<IDSetter>();
      ids->sessionID = &session;
      ids->runID = &run;
    });
  };
  // The clock counts whole seconds and moves on while the test runs, so the stamp is checked
  // between two readings instead of against one value.
  const int32_t before = IDSetter::NowSeconds();
  startApp();
  EXPECT_GE(session.Value(), before);
  EXPECT_LE(session.Value(), IDSetter::NowSeconds());
  EXPECT_EQ(run.Value(), session.Value());
  EXPECT_EQ(SaveDataGeneric<int32_t>(keys::kRunId).Value(), session.Value());

  const int32_t firstRun = run.Value();
  h.Restart();
  // Both variables are overwritten so that the values checked below must come from the second
  // start: session from the clock, run from the save that outlives the restart.
  session.SetValue(0);
  run.SetValue(-5);
  startApp();
  // Both starts can fall within the same second, so the new session may equal the first run.
  EXPECT_GE(session.Value(), firstRun);
  EXPECT_EQ(run.Value(), firstRun) << "reports after a restart carry the run they belong to";
  EXPECT_EQ(SaveDataGeneric<int32_t>(keys::kRunId).Value(), firstRun);
}

}  // namespace
