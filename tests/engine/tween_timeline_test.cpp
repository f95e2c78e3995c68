// When every callback of a sequence fires, frame by frame. Each case builds
// its tweens before frame 1, may act before given frames (hooks run before
// that frame's tween step, like game code in Update), and lists the events as
// "name@frame" in firing order.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/tween/tween.h"

using namespace eng;
using namespace eng::tween;

namespace {

// Plays a table of scripted tween sequences and compares the log of fired callbacks with one
// expected string. Play builds a case's tweens on a fresh Script, then for each frame stores the
// frame number, runs that frame's hooks and calls UpdateAll, in that order; callbacks made by the
// Script append to its log as they fire. At the default step, frame f leaves a playhead that
// started at 0 on f/60 s, so an event at 0.75 s is expected at frame 45. UpdateAll takes no handle
// and steps whatever tweens exist, so the fixture calls ResetAll before and after each case.
constexpr float kDt = 1.0f / 60.0f;

// The callbacks handed out below capture this, so a Script must stay at one address for as long as
// its tweens are being stepped. Play keeps it as a local and passes it by reference.
struct Script {
  std::vector<std::string> log;
  int frame = 0;
  // Frame number to the functions due on it. Functions given for the same frame run in the order
  // they were added, which the kill case relies on.
  std::map<int, std::vector<std::function<void()>>> hooks;
  // Step length for a given frame. A case replaces this function to get a long step or a frozen
  // clock.
  std::function<float(int)> scaledDt = [](int) { return kDt; };
  std::function<float(int)> unscaledDt = [](int) { return kDt; };
  // Targets for the tweens made by T. Slot 7 is the default and may be shared by several tweens at
  // once, since no case logs it; a case that checks a value takes another slot.
  float values[8] = {};

  std::function<void()> Cb(const std::string& name) {
    // The name is copied into the callback, but the frame is read when it fires, so one callback
    // that fires twice logs two different frames.
    return [this, name] { log.push_back(name + "@" + std::to_string(frame)); };
  }
  // Logs a value as "name=v@frame".
  std::function<void()> Val(const std::string& name, const float* v) {
    // Reads the value through the pointer when the callback fires, not when it is made. %g drops
    // trailing zeros, so 4.0f logs as "start=4@30".
    return [this, name, v] {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", *v);
      log.push_back(name + "=" + buf + "@" + std::to_string(frame));
    };
  }
  void At(int f, std::function<void()> fn) { hooks[f].push_back(std::move(fn)); }
  // A linear float tween on one of the script's values.
  Tween T(float duration, int slot = 7, float end = 1) {
    // The lambdas capture this pointer by value; capturing the local by reference would leave them
    // dangling once T returns.
    float* v = &values[slot];
    return To([v] { return *v; }, [v](float x) { *v = x; }, end, duration).SetEase(Ease::Linear);
  }
};

struct Case {
  const char* name;
  int frames;
  // Runs with frame still 0, so anything that fired while building would show up in the log as
  // "@0".
  std::function<void(Script&)> build;
  const char* expected;
};

// Returns the log joined by single spaces. The Script dies on return, so callbacks of tweens that
// are still unfinished must not run after that.
std::string Play(const Case& c) {
  Script sc;
  c.build(sc);
  for (int f = 1; f <= c.frames; ++f) {
    sc.frame = f;
    // find instead of operator[] keeps frames without hooks from adding empty entries to the map.
    if (auto it = sc.hooks.find(f); it != sc.hooks.end())
      for (auto& fn : it->second) fn();
    // Comes after the hooks, so a sequence built or restarted by a hook on frame 20 gets its first
    // step on frame 20 too.
    UpdateAll(sc.scaledDt(f), sc.unscaledDt(f));
  }
  std::string out;
  for (auto& e : sc.log) out += (out.empty() ? "" : " ") + e;
  return out;
}

const Case kCases[] = {
    {"appends, intervals and completion", 60,
     [](Script& sc) {
       // The tween fills 0 to 0.5 s and the interval ends at 0.75 s, which gives frames 30 and 45.
       // On shared frames the sequence's own start comes before its first callback, a tween's end
       // before the callback appended after it, and the sequence's end last.
       Sequence s = NewSequence();
       s.AppendCallback(sc.Cb("a"))
           .Append(sc.T(0.5f).OnStart(sc.Cb("t.start")).OnComplete(sc.Cb("t.end")))
           .AppendCallback(sc.Cb("b"))
           .AppendInterval(0.25f)
           .AppendCallback(sc.Cb("c"))
           .OnStart(sc.Cb("s.start"))
           .OnComplete(sc.Cb("s.end"));
     },
     "s.start@1 a@1 t.start@1 t.end@30 b@30 c@45 s.end@45"},

    {"join runs beside the last tween; insert places at a time", 70,
     [](Script& sc) {
       // t1 and t2 both start at 0 and the sequence is 1.0 s long, so the appended callback lands
       // at 60 and not after t1. t3 runs from 0.75 to 0.85 s, ending on frame 51. t4 runs from
       // 0.75 to 0.95 s, ending on frame 57.
       Sequence s = NewSequence();
       s.Append(sc.T(0.5f).OnComplete(sc.Cb("t1")))
           .Join(sc.T(1.0f).OnComplete(sc.Cb("t2")))
           .Insert(0.75f, sc.T(0.1f).OnStart(sc.Cb("t3.start")).OnComplete(sc.Cb("t3.end")))
           .InsertCallback(0.25f, sc.Cb("i"))
           .AppendCallback(sc.Cb("end"))
           .Join(sc.T(0.2f).OnComplete(sc.Cb("t4")));  // beside the inserted one, at 0.75
     },
     "i@15 t1@30 t3.start@45 t3.end@51 t4@57 t2@60 end@60"},

    {"a join after an interval still joins the last tween", 40,
     [](Script& sc) {
       // The join goes back to 0, where the first tween starts, and not to 0.5 s, where the
       // interval ends. The joined tween is therefore over at frame 6 and leaves the length at 0.5
       // s, frame 30.
       Sequence s = NewSequence();
       s.Append(sc.T(0.25f).OnStart(sc.Cb("first")))
           .AppendInterval(0.25f)
           .Join(sc.T(0.1f).OnStart(sc.Cb("joined")).OnComplete(sc.Cb("joined.end")))
           .OnComplete(sc.Cb("end"));
     },
     "first@1 joined@1 joined.end@6 end@30"},

    {"prepends push what is there later", 60,
     [](Script& sc) {
       // After the last prepend p sits at 0.1 s, x at 0.35 s and y at 0.85 s: frames 6, 21 and 51.
       // The prepended tween ends exactly where p now is, and its completion is expected first.
       Sequence s = NewSequence();
       s.AppendCallback(sc.Cb("x"))
           .AppendInterval(0.5f)
           .AppendCallback(sc.Cb("y"))
           .PrependInterval(0.25f)         // x 0.25, y 0.75
           .PrependCallback(sc.Cb("p"))    // at 0
           .Prepend(sc.T(0.1f).OnComplete(sc.Cb("pt")));  // everything 0.1 later
     },
     "pt@6 p@6 x@21 y@51"},

    {"nested sequences keep timeline order", 30,
     [](Script& sc) {
       // The inner sequence is 0.4 s long with callbacks at 0.2 and 0.4 s. The outer callback
       // inserted at 0.3 s has to fire between them, although it was added last. At 0.4 s the
       // inner part finishes, its OnComplete included, before o1 fires.
       Sequence inner = NewSequence();
       inner.AppendInterval(0.2f).AppendCallback(sc.Cb("i1")).AppendInterval(0.2f).AppendCallback(sc.Cb("i2"));
       inner.OnComplete(sc.Cb("inner.end"));
       Sequence outer = NewSequence();
       outer.AppendCallback(sc.Cb("o0")).Append(inner).AppendCallback(sc.Cb("o1")).InsertCallback(0.3f, sc.Cb("o2"));
     },
     "o0@1 i1@12 o2@18 i2@24 inner.end@24 o1@24"},

    {"one long step fires everything it jumps over in timeline order", 2,
     [](Script& sc) {
       // A single 1 s step covers the whole 0.4 s timeline. Expected order by time: o0 at 0,
       // t.start at 0.1, i1 at 0.2, t.end at 0.25, o2 at 0.3, then i2 and o1 at 0.4. Running the
       // nested sequence in one go would put i2 ahead of t.end and o2.
       sc.scaledDt = [](int) { return 1.0f; };
       Sequence inner = NewSequence();
       inner.AppendInterval(0.2f).AppendCallback(sc.Cb("i1")).AppendInterval(0.2f).AppendCallback(sc.Cb("i2"));
       Sequence outer = NewSequence();
       outer.AppendCallback(sc.Cb("o0"))
           .Append(inner)
           .AppendCallback(sc.Cb("o1"))
           .InsertCallback(0.3f, sc.Cb("o2"))
           .Insert(0.1f, sc.T(0.15f).OnStart(sc.Cb("t.start")).OnComplete(sc.Cb("t.end")))
           .OnComplete(sc.Cb("end"));
     },
     "o0@1 t.start@1 i1@1 t.end@1 o2@1 i2@1 o1@1 end@1"},

    {"counter steps inserted at an offset, beside a longer part", 150,
     [](Script& sc) {
       // Both parts start at 1.0 s. The counter's steps fall at 2.1, 2.2 and 2.3 s, frames 126,
       // 132 and 138. The other part lasts 1.4 s, so the end comes at 2.4 s, frame 144, after the
       // last step.
       Sequence counter = NewSequence();
       counter.AppendInterval(1.0f);
       for (int k = 1; k <= 3; ++k) counter.AppendInterval(0.1f).AppendCallback(sc.Cb("step" + std::to_string(k)));
       Sequence vanish = NewSequence();
       vanish.Append(sc.T(1.0f)).AppendCallback(sc.Cb("destroy")).AppendInterval(0.4f);
       Sequence s = NewSequence();
       s.Insert(1.0f, vanish).Insert(1.0f, counter).OnComplete(sc.Cb("end"));
     },
     "destroy@120 step1@126 step2@132 step3@138 end@144"},

    {"restart loops run every callback each loop", 20,
     [](Script& sc) {
       // One loop is 0.1 s, or 6 frames. The callback at time 0 of the next loop does not fire on
       // the frame that lands on the boundary but on the one after it: b and step at 6, a at 7.
       Sequence s = NewSequence();
       s.AppendCallback(sc.Cb("a")).AppendInterval(0.1f).AppendCallback(sc.Cb("b"));
       s.SetLoops(3).OnStepComplete(sc.Cb("step")).OnComplete(sc.Cb("end"));
     },
     "a@1 b@6 step@6 a@7 b@12 step@12 a@13 b@18 step@18 end@18"},

    {"yoyo loops: callbacks on the forward halves only, nested ones too", 40,
     [](Script& sc) {
       // A half lasts 0.2 s, or 12 frames: forward to 12, back to 24, forward to 36. Frames 13 to
       // 24 log nothing but the step. The third half repeats the first one 24 frames later, so n0
       // moves from 3 to 27.
       Sequence inner = NewSequence();
       inner.AppendCallback(sc.Cb("n0")).AppendInterval(0.05f).AppendCallback(sc.Cb("n1"));
       Sequence s = NewSequence();
       s.AppendCallback(sc.Cb("a")).AppendInterval(0.1f).AppendCallback(sc.Cb("b")).AppendInterval(0.1f);
       s.Insert(0.05f, inner);
       s.SetLoops(3, LoopType::Yoyo).OnStepComplete(sc.Cb("step")).OnComplete(sc.Cb("end"));
     },
     "a@1 n0@3 b@6 n1@6 step@12 step@24 a@25 n0@27 b@30 n1@30 step@36 end@36"},

    {"nested tween loops and completes each time its sequence loops", 30,
     [](Script& sc) {
       // The tween's two loops take 6 frames and the interval another 6, so the second round
       // starts after frame 12 and gives 15 and 18. Steps and completion come again in that round,
       // but t.start is expected once.
       Sequence s = NewSequence();
       s.Append(sc.T(0.05f).SetLoops(2).OnStart(sc.Cb("t.start")).OnStepComplete(sc.Cb("t.step"))
                    .OnComplete(sc.Cb("t.end")))
           .AppendInterval(0.1f)
           .SetLoops(2);
     },
     "t.start@1 t.step@3 t.step@6 t.end@6 t.step@15 t.step@18 t.end@18"},

    {"restart from outside, then from its own callback", 60,
     [](Script& sc) {
       // The restart comes before the step of frame 20, which then counts as the first of 30
       // steps, so b moves to frame 49. The b that was due on frame 30 never fires.
       Sequence s = NewSequence();
       s.AppendCallback(sc.Cb("a")).AppendInterval(0.5f).AppendCallback(sc.Cb("b")).OnComplete(sc.Cb("end"));
       sc.At(20, [s]() mutable { s.Restart(); });
     },
     "a@1 a@20 b@49 end@49"},

    {"a sequence restarted by its own last callback plays again", 60,
     [](Script& sc) {
       Sequence s = NewSequence();
       // Shared through a pointer, so copies of the callback see the same flag. Without it the
       // callback would restart the sequence on each pass and the end would never be reached.
       auto once = std::make_shared<bool>(false);
       s.AppendCallback(sc.Cb("a"))
           .AppendInterval(0.5f)
           .AppendCallback([s, once, b = sc.Cb("b")]() mutable {
             b();
             // Restarting inside the last callback cancels the completion that was due on the same
             // frame: no end at 30, and a plays again at 31.
             if (!*once) *once = true, s.Restart();
           })
           .OnComplete(sc.Cb("end"));
     },
     "a@1 b@30 a@31 b@60 end@60"},

    {"kill stops everything; kill(complete) runs the rest first", 40,
     [](Script& sc) {
       // Both sequences are killed by hooks on frame 10, the plain kill first because its hook was
       // added first. The plain one logs just its kill; the completing one still fires b and its
       // end before the kill, without waiting for the tween step.
       for (bool complete : {false, true}) {
         std::string p = complete ? "k2." : "k1.";
         Sequence s = NewSequence();
         s.AppendCallback(sc.Cb(p + "a")).AppendInterval(0.5f).AppendCallback(sc.Cb(p + "b"));
         s.OnComplete(sc.Cb(p + "end")).OnKill(sc.Cb(p + "kill"));
         sc.At(10, [s, complete]() mutable { s.Kill(complete); });
       }
     },
     "k1.a@1 k2.a@1 k1.kill@10 k2.b@10 k2.end@10 k2.kill@10"},

    {"time scale 0 freezes scaled tweens; unscaled ones go on", 40,
     [](Script& sc) {
       // Frames 7 to 30 have a zero step. s2 needs 12 moving steps: it gets 6 before the freeze
       // and 6 more from frame 31, so it fires at 36, while the unscaled u2 fires at 12.
       sc.scaledDt = [](int f) { return f >= 7 && f <= 30 ? 0.0f : kDt; };
       NewSequence().InsertCallback(0.1f, sc.Cb("s1")).InsertCallback(0.2f, sc.Cb("s2"));
       NewSequence().InsertCallback(0.1f, sc.Cb("u1")).InsertCallback(0.2f, sc.Cb("u2")).SetUpdate(true);
       // Made while frozen: nothing of it runs, not even what sits at time 0.
       sc.At(10, [&sc] { NewSequence().AppendCallback(sc.Cb("f0")); });
     },
     "s1@6 u1@6 u2@12 f0@31 s2@36"},

    {"a zero-length sequence runs all its callbacks on its first update", 3,
     [](Script& sc) {
       // Entries at the same time fire in the order they were added, so c, inserted at 0, still
       // follows the two appended ones.
       NewSequence()
           .AppendCallback(sc.Cb("a"))
           .AppendCallback(sc.Cb("b"))
           .InsertCallback(0, sc.Cb("c"))
           .OnComplete(sc.Cb("end"));
       NewSequence().AppendInterval(0).OnComplete(sc.Cb("empty.end"));
       // Both loops of a zero-length sequence are used up in one update, so x fires twice on frame
       // 1. The two further frames show that nothing fires again.
       NewSequence().AppendCallback(sc.Cb("x")).SetLoops(2).OnComplete(sc.Cb("x.end"));
     },
     "a@1 b@1 c@1 end@1 empty.end@1 x@1 x@1 x.end@1"},

    {"delays, and a delayed call", 40,
     [](Script& sc) {
       // OnStart waits for the delay to pass, then fires ahead of the callback at time 0, both on
       // frame 15. The plain tween runs from 0.1 to 0.2 s, frames 6 to 12.
       Sequence s = NewSequence();
       s.AppendCallback(sc.Cb("a")).SetDelay(0.25f).OnStart(sc.Cb("start"));
       DelayedCall(0.5f, sc.Cb("dc"));
       sc.T(0.1f).SetDelay(0.1f).OnStart(sc.Cb("t.start")).OnComplete(sc.Cb("t.end"));
     },
     "t.start@6 t.end@12 start@15 a@15 dc@30"},

    {"made during the tween step: first advance on the next frame", 12,
     [](Script& sc) {
       // The inner sequence is made while frame 6 is being stepped and waits until 7. The one made
       // by a hook on frame 10 exists before that frame's step, so it fires on 10. The handles are
       // dropped here, which does not stop the sequences.
       NewSequence().InsertCallback(0.1f, [&sc, outer = sc.Cb("outer")] {
         outer();
         NewSequence().AppendCallback(sc.Cb("inner"));
       });
       sc.At(10, [&sc] { NewSequence().AppendCallback(sc.Cb("hook")); });
     },
     "outer@6 inner@7 hook@10"},

    {"a nested tween reads its start value when the playhead reaches it", 60,
     [](Script& sc) {
       // The tween runs from 4 to 10 between 0.5 and 1.0 s, so it is at 7 halfway, on frame 45.
       // Had it read its start while being built, the log would show 0 and 5.
       float* v = &sc.values[0];
       Sequence s = NewSequence();
       s.AppendInterval(0.5f)
           .Append(sc.T(0.5f, 0, 10).OnStart(sc.Val("start", v)))
           .InsertCallback(0.75f, sc.Val("v", v));
       sc.At(10, [v] { *v = 4; });  // after building, before the tween starts
     },
     "start=4@30 v=7@45"},

    {"pause holds the playhead; play resumes it", 60,
     [](Script& sc) {
       // Nine steps are taken before the pause on frame 10. b needs 18, and the remaining nine run
       // from frame 30 to 38.
       Sequence s = NewSequence();
       s.InsertCallback(0.1f, sc.Cb("a")).InsertCallback(0.3f, sc.Cb("b"));
       sc.At(10, [s]() mutable { s.Pause(); });
       sc.At(30, [s]() mutable { s.Play(); });
     },
     "a@6 b@38"},

    {"a tween put into a sequence stops playing on its own", 40,
     [](Script& sc) {
       // Alone, this tween would start on frame 1. Inside the sequence it covers 0.25 to 0.35 s,
       // and each event is expected once, so it must not be stepped a second time by itself.
       Tween t = sc.T(0.1f).OnStart(sc.Cb("t.start")).OnComplete(sc.Cb("t.end"));
       NewSequence().AppendInterval(0.25f).Append(t);
     },
     "t.start@15 t.end@21"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would print the parameter as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TweenTimeline : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
};

TEST_P(TweenTimeline, CallbacksFireOnTheirFrames) { EXPECT_EQ(Play(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Cases, TweenTimeline, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n;
  // GoogleTest accepts just letters, digits and underscores here and needs unique names, so two
  // case names that differ in punctuation alone would clash. The cast matters because isalnum is
  // undefined for negative char values.
  for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
});

}  // namespace
