// Tweens and their targets, handles, memory, and callbacks that change the
// tweens under way. Meant to run under the sanitizers too: a write through a
// dead target or a recycled tween shows there even when a check passes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/tween/bind.h"
#include "engine/tween/tween.h"
#include "support/tween_frames.h"

using namespace eng;
using namespace eng::tween;

namespace {

constexpr float kDt = test::kTweenFrame;
using test::TweenFrames;

struct Obj : std::enable_shared_from_this<Obj> {
  float v = 0;
};

Tween Fade(Obj* o, float end, float d) {
  return ToOn<float>(o, [](Obj& x) { return x.v; }, [](Obj& x, float v) { x.v = v; }, end, d).SetEase(Ease::Linear);
}

float* Counter() {
  static float c = 0;
  return &c;
}
Tween Idle(float d) {
  float* v = Counter();
  return To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, d).SetTarget(v);
}

class TweenLife : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  std::vector<std::string> log;
  std::function<void()> Cb(const std::string& s) {
    return [this, s] { log.push_back(s); };
  }
};

// ---- targets

TEST_F(TweenLife, AnExpiredTargetEndsItsTweensSilently) {
  auto o = std::make_shared<Obj>();
  Tween t = Fade(o.get(), 1, 1).OnComplete(Cb("complete")).OnKill(Cb("kill"));
  auto paused = std::make_shared<Obj>();
  Tween p = Fade(paused.get(), 1, 1).OnKill(Cb("paused.kill"));
  p.Pause();
  TweenFrames(10);
  EXPECT_GT(o->v, 0);
  o.reset();  // the setter would now write into freed memory
  paused.reset();
  TweenFrames(1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(p.IsActive());  // paused ones too
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenLife, AnExpiredTargetInsideASequenceLeavesTheRestPlaying) {
  auto card = std::make_shared<Obj>();
  auto other = std::make_shared<Obj>();
  Sequence s = NewSequence();
  s.Append(Fade(card.get(), 1, 0.5f).OnComplete(Cb("card.complete")))
      .Join(Fade(other.get(), 1, 0.5f))
      .AppendCallback(Cb("after"))
      .OnComplete(Cb("seq.complete"));
  TweenFrames(10);
  card.reset();
  TweenFrames(30);
  EXPECT_EQ(other->v, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"after", "seq.complete"}));

  // A sequence bound to a target goes with it, callbacks and all.
  auto owner = std::make_shared<Obj>();
  Sequence bound = NewSequence();
  bound.AppendInterval(0.1f).AppendCallback(Cb("bound.cb")).SetTarget(owner.get(), owner->weak_from_this());
  owner.reset();
  TweenFrames(10);
  EXPECT_FALSE(bound.IsActive());
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TweenLife, AnEndlessSequenceOfOnlyDeadTweensEndsAtItsNextLoop) {
  // Loops over tweens of objects that died: nothing is left to move, so it goes
  // (a backdrop's endless cross-fade once its scene is gone).
  auto a = std::make_shared<Obj>(), b = std::make_shared<Obj>();
  Sequence fade = NewSequence();
  fade.PrependInterval(0.1f).Insert(0.1f, Fade(a.get(), 1, 0.2f)).Insert(0.1f, Fade(b.get(), 1, 0.2f));
  fade.SetLoops(-1, LoopType::Yoyo);
  // The same with a callback in it stays: the callback may be what it loops for.
  auto c = std::make_shared<Obj>();
  Sequence ticking = NewSequence();
  ticking.Append(Fade(c.get(), 1, 0.2f)).AppendCallback(Cb("tick")).SetLoops(-1);
  TweenFrames(30);
  EXPECT_TRUE(fade.IsActive());
  a.reset();
  TweenFrames(30);
  EXPECT_TRUE(fade.IsActive()) << "one of its tweens still moves";
  b.reset();
  c.reset();
  TweenFrames(30);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_TRUE(ticking.IsActive());
  EXPECT_EQ(ActiveCount(), 1);
}

TEST_F(TweenLife, IsTweeningAndKillByKey) {
  auto a = std::make_shared<Obj>(), b = std::make_shared<Obj>();
  Fade(a.get(), 1, 1).OnKill(Cb("a1.kill"));
  Fade(a.get(), 2, 1).OnComplete(Cb("a2.complete"));
  Tween tb = Fade(b.get(), 1, 1);
  EXPECT_TRUE(IsTweening(a.get()));
  EXPECT_FALSE(IsTweening(&log));
  TweenFrames(5);
  EXPECT_EQ(Kill(a.get()), 2);
  EXPECT_FALSE(IsTweening(a.get()));
  EXPECT_TRUE(IsTweening(b.get()));
  EXPECT_EQ(log, (std::vector<std::string>{"a1.kill"}));
  EXPECT_EQ(Kill(a.get()), 0);

  // complete=true lands on the end and reports completion.
  EXPECT_EQ(Kill(b.get(), true), 1);
  EXPECT_EQ(b->v, 1);
  EXPECT_FALSE(tb.IsActive());
}

TEST_F(TweenLife, KeysOfNestedTweensCountWhileTheyRun) {
  auto card = std::make_shared<Obj>();
  Sequence s = NewSequence();
  s.AppendInterval(0.2f).Append(Fade(card.get(), 1, 0.2f).OnKill(Cb("nested.kill"))).AppendInterval(0.2f);
  s.AppendCallback(Cb("end"));
  TweenFrames(5);
  EXPECT_FALSE(IsTweening(card.get()));  // not started yet
  TweenFrames(10);
  EXPECT_TRUE(IsTweening(card.get()));
  const float frozen = card->v;
  EXPECT_EQ(Kill(card.get()), 1);  // leaves the sequence's play; the sequence goes on
  EXPECT_EQ(log, (std::vector<std::string>{"nested.kill"}));
  TweenFrames(30);
  EXPECT_EQ(card->v, frozen);
  EXPECT_EQ(log.back(), "end");
  EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenLife, ObjectShortcutHelpersBindKeyAndLife) {
  struct Thing : std::enable_shared_from_this<Thing> {
    Vec3 pos{1, 2, 3};
    Quat rot;
  };
  auto t = std::make_shared<Thing>();
  auto get = [](Thing& x) { return x.pos; };
  auto set = [](Thing& x, Vec3 p) { x.pos = p; };
  PunchOn<Vec3>(t.get(), get, set, Vec3{5, 0, 0}, 0.3f);
  ShakeOn<Vec3>(t.get(), get, set, 0.3f, Vec3{5, 5, 0});
  RotateOn(t.get(), [](Thing& x) { return x.rot; }, [](Thing& x, Quat q) { x.rot = q; }, {0, 90, 0}, 0.3f);
  EXPECT_TRUE(IsTweening(t.get()));
  TweenFrames(5);
  t.reset();
  TweenFrames(1);
  EXPECT_EQ(ActiveCount(), 0);
}

// ---- handles and memory

TEST_F(TweenLife, HandlesOfFinishedTweensAreInertEvenWhenTheirSlotIsReused) {
  Tween old = Idle(0.05f);
  TweenFrames(5);
  EXPECT_FALSE(old.IsActive());
  Tween fresh = Idle(1);  // likely the same pooled slot
  old.Kill();
  old.Complete();
  old.Restart();
  old.Pause();
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_FALSE(old == fresh);
  Sequence none;
  none.Append(fresh).AppendCallback([] {}).Restart().Kill();
  EXPECT_FALSE(none.IsActive());
  EXPECT_FALSE(static_cast<bool>(none));
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_FALSE(fresh.IsNested());
}

TEST_F(TweenLife, QueriesReportPlayback) {
  Tween t = Idle(0.5f).SetLoops(2).SetDelay(0.25f);
  EXPECT_EQ(t.Duration(), 1.0f);
  EXPECT_EQ(t.Duration(false), 0.5f);
  TweenFrames(14);
  EXPECT_EQ(t.Elapsed(), 0);  // the delay is not counted
  TweenFrames(46);
  EXPECT_NEAR(t.Elapsed(), 0.75f, 1e-4f);
  EXPECT_NEAR(t.Elapsed(false), 0.25f, 1e-4f);
  EXPECT_EQ(t.CompletedLoops(), 1);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  t.Play();
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(Idle(1).SetLoops(-1).Duration(), std::numeric_limits<float>::infinity());
}

TEST_F(TweenLife, CompletingAnEndlessLoopEndsTheCurrentLoop) {
  float v = 0;
  Tween t = To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 0.5f)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo)
                .OnComplete(Cb("complete"));
  TweenFrames(40);  // in the backward second loop
  t.Complete();
  EXPECT_EQ(v, 0);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
}

TEST_F(TweenLife, FinishedTweensAreRecycled) {
  for (int frame = 0; frame < 600; ++frame) {
    for (int i = 0; i < 20; ++i) {
      Sequence s = NewSequence();
      s.Append(Idle(0.05f)).AppendCallback([] {}).Join(Idle(0.02f));
    }
    TweenFrames(1);
  }
  TweenFrames(10);
  EXPECT_EQ(ActiveCount(), 0);
  EXPECT_LT(PoolSize(), 20 * 3 * 6);  // bounded by what is alive at once, not by what was made
}

TEST_F(TweenLife, SequencesRefuseWhatTheyCannotHold) {
  Log::Clear();
  Tween running = Idle(1);
  TweenFrames(1);
  Sequence s = NewSequence();
  s.Append(running);
  EXPECT_FALSE(running.IsNested());
  s.Append(s);
  Sequence inner = NewSequence();
  s.Append(inner);
  inner.Append(s);  // a loop through its parent
  Sequence other = NewSequence();
  other.Append(inner);  // already in a sequence
  EXPECT_TRUE(inner.IsNested());
  EXPECT_EQ(Log::Count("tween: Sequence.Append ignored: the tween has already started running"), 1);
  EXPECT_EQ(Log::Count("tween: Sequence.Append ignored: a sequence cannot contain itself"), 2);
  EXPECT_EQ(Log::Count("tween: Sequence.Append ignored: the tween is already in a sequence"), 1);

  // An endless part plays once; timing set on a nested tween is refused.
  Tween endless = Idle(0.1f).SetLoops(-1);
  other.Append(endless);
  endless.SetLoops(5).SetDelay(1);
  EXPECT_EQ(other.Duration(), 0.1f);
  EXPECT_TRUE(Log::Contains("SetLoops ignored on a tween inside a sequence"));

  // Once playing, a sequence takes no prepends (they would renumber what it walks)
  // and its callbacks cannot run the tween step themselves.
  Sequence playing = NewSequence();
  playing.AppendInterval(0.1f).AppendCallback([&] {
    UpdateAll(1, 1);
    log.push_back("cb");
  });
  TweenFrames(1);
  playing.PrependCallback(Cb("never")).PrependInterval(1);
  EXPECT_EQ(Log::Count("tween: Sequence.PrependCallback ignored: the sequence has already started"), 1);
  EXPECT_EQ(Log::Count("tween: Sequence.PrependInterval ignored: the sequence has already started"), 1);
  TweenFrames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"cb"}));
  EXPECT_TRUE(Log::Contains("tween: UpdateAll called from inside a tween callback; ignored"));
}

TEST_F(TweenLife, ANestedSequenceThatGrowsLaterExtendsItsParent) {
  Sequence inner = NewSequence();
  inner.AppendInterval(0.1f);
  Sequence outer = NewSequence();
  outer.Append(inner).AppendCallback(Cb("outer.end"));  // placed at 0.1
  inner.AppendInterval(0.3f).AppendCallback(Cb("inner.end"));
  EXPECT_NEAR(outer.Duration(), 0.4f, 1e-6f);
  TweenFrames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"outer.end", "inner.end"}));
  EXPECT_FALSE(outer.IsActive());
}

// ---- callbacks that change tweens under way

TEST_F(TweenLife, CallbacksMayKillRestartOrCompleteWhatFiresThem) {
  // Kills its own sequence from a nested tween's completion: nothing after it runs.
  Sequence a = NewSequence();
  a.Append(Idle(0.1f).OnComplete([&] { log.push_back("a.nested"), a.Kill(); }))
      .AppendCallback(Cb("a.after"))
      .OnKill(Cb("a.kill"));

  // Completes its own sequence: the rest runs at once, in order, once.
  Sequence b = NewSequence();
  b.InsertCallback(0.1f, [&] { log.push_back("b.1"), b.Complete(); })
      .InsertCallback(0.1f, Cb("b.2"))
      .InsertCallback(0.5f, Cb("b.3"))
      .OnComplete(Cb("b.complete"));

  // A tween restarting itself from OnComplete plays again.
  auto runs = std::make_shared<int>(0);
  Tween c = Idle(0.1f);
  c.OnComplete([c, runs, this]() mutable {
    log.push_back("c.complete");
    if (++*runs < 2) c.Restart();
  });

  TweenFrames(30);
  // b completes right after the advance that asked for it, before c's turn in the same frame.
  EXPECT_EQ(log, (std::vector<std::string>{"a.nested", "a.kill", "b.1", "b.2", "b.3", "b.complete", "c.complete",
                                           "c.complete"}));
  EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenLife, ANestedCallbackMayRestartItsRootSequence) {
  auto restarts = std::make_shared<int>(0);
  Sequence s = NewSequence();
  Sequence inner = NewSequence();
  inner.InsertCallback(0.05f, [&, restarts]() {
    log.push_back("inner");
    if (++*restarts < 3) s.Restart();
  });
  s.AppendCallback(Cb("start")).Append(inner).AppendCallback(Cb("end"));
  TweenFrames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "inner", "start", "inner", "start", "inner", "end"}));
}

TEST_F(TweenLife, CallbacksMayMakeManyTweensAndKillOthers) {
  std::vector<Tween> made;
  Tween victim = Idle(1).OnKill(Cb("victim.kill"));
  Sequence s = NewSequence();
  s.InsertCallback(0.05f, [&] {
    for (int i = 0; i < 300; ++i) made.push_back(Idle(0.05f));
    victim.Kill();
    Kill(Counter());  // every tween on that value, including the ones just made
  });
  s.InsertCallback(0.05f, Cb("second"));
  Idle(1).OnKill(Cb("later.kill"));  // after the sequence in update order
  TweenFrames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"victim.kill", "later.kill", "second"}));
  for (auto& t : made) EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenLife, ResetAllFromACallbackEndsEverythingButWhatIsMadeAfterIt) {
  Idle(1).OnKill(Cb("never"));
  Sequence s = NewSequence();
  s.InsertCallback(0.05f, [&] {
    ResetAll();
    NewSequence().AppendCallback(Cb("new"));
  });
  s.InsertCallback(0.05f, Cb("never2"));
  TweenFrames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"new"}));
  EXPECT_EQ(ActiveCount(), 0);
}

TEST_F(TweenLife, CallbacksMayReplaceThemselvesAndGrowTheirSequence) {
  Sequence s = NewSequence();
  s.InsertCallback(0.05f, [&] {
    log.push_back("first");
    s.AppendCallback(Cb("appended"));          // placed at the end, still ahead
    s.OnComplete([&] { log.push_back("new.complete"); });
  });
  s.AppendInterval(0.2f).OnComplete(Cb("old.complete"));
  Tween t = Idle(0.05f);
  t.OnKill([&, t]() mutable {
    log.push_back("kill");
    Idle(0.05f).OnComplete(Cb("made.in.kill"));
    t.Restart();  // too late: it is already dead
  });
  TweenFrames(30);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "kill", "made.in.kill", "appended", "new.complete"}));
}

TEST_F(TweenLife, DestructorsOfCapturedStateMayCallBackIn) {
  struct Noisy {
    std::vector<std::string>* log = nullptr;
    ~Noisy() {
      Kill(Counter());
      Idle(0.1f);
      log->push_back("destroyed");
    }
  };
  auto n = std::make_shared<Noisy>();
  n->log = &log;
  NewSequence().AppendCallback([n] {});
  n.reset();
  Idle(1);
  TweenFrames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"destroyed"}));
  EXPECT_EQ(ActiveCount(), 1);  // the one made by the destructor
}

}  // namespace
