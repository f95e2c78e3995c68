#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/log.h"

namespace eng::tween {
namespace detail {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Frame times that land this close to an event are moved onto it, so float
// rounding of 1/60 s steps never shifts a callback by a frame.
constexpr double kSnap = 1e-5;
// Below this two timeline positions are the same moment.
constexpr double kTiny = 1e-9;
// An advance that would cross more loops than this skips ahead instead of freezing.
constexpr int64_t kMaxCyclesPerAdvance = 10000;

}  // namespace

enum class Type : uint8_t { Tween, Sequence };
enum class Kind : uint8_t { None, Float, Vec2, Vec3, Color, Rotation };
enum class Motion : uint8_t { To, From, Punch, Shake };

template <class T>
struct Acc {
  Getter<T> get;
  Setter<T> set;
};
using AccVar = std::variant<std::monostate, Acc<float>, Acc<Vec2>, Acc<Vec3>, Acc<Color>, Acc<Quat>>;

struct Item {
  double start = 0;      // position on the owning sequence's timeline
  Node* node = nullptr;  // a nested tween or sequence; null for a callback
  std::function<void()> fn;
};

struct Node {
  // Hot: what every advance reads, kept together for the cache.
  Type type = Type::Tween;
  Kind kind = Kind::None;
  Motion motion = Motion::To;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Fast;
  bool inUse = false;
  bool killed = false;
  bool hasLife = false;
  // Playback of a root.
  bool playing = true;
  bool autoKill = true;
  bool unscaled = false;
  bool delayDone = false;
  bool completeRequested = false;
  bool killRequested = false;
  // Position flags.
  bool entered = false;     // the start of the current run was processed
  bool started = false;     // start values read, OnStart fired
  bool cycleEnded = false;  // the playhead sits on the end of `cycle`, its step reported
  bool done = false;        // at the end of the last loop
  bool snapping = false;
  bool relative = false;
  bool fadeOut = true;
  int loops = 1;
  int sweeping = 0;  // an advance or completion of this tree is on the stack
  int swings = 2;
  uint32_t gen = 1;
  uint32_t epoch = 0;  // bumped by restart/kill so an interrupted advance stops
  float overshoot = kDefaultOvershoot;
  Node* parent = nullptr;
  // Timing. `duration` is one loop; nested delays are folded into placement.
  double duration = 0;
  // Position: the loop `cycle` and the playhead `pos` inside it (mirrored in
  // the backward loops of a yoyo, so it is always the time on the timeline).
  int64_t cycle = 0;
  double pos = 0;
  double delay = 0;
  double elapsedDelay = 0;
  float start[4] = {}, end[4] = {}, change[4] = {};
  float param[4] = {};  // the end, start, punch or strength as given
  AccVar acc;
  std::function<void()> onUpdate;
  std::function<float(float)> curve;

  // Cold.
  float elasticity = 1, randomness = 90;
  Quat startQuat;
  const void* key = nullptr;
  std::weak_ptr<const void> life;
  std::function<void()> onStart, onStep, onComplete, onKill;
  std::vector<float> keys;  // shake offsets, three per key
  // Sequences.
  std::vector<Item> items;
  double lastPlaced = 0;
};

struct Access {
  static Tween MakeTween(Node* n) { return Tween(n, n->gen); }
  static Sequence MakeSequence(Node* n) { return Sequence(n, n->gen); }
  static Node* NodeOf(const Handle& h) { return h.Live(); }
};

namespace {

struct State {
  std::vector<std::unique_ptr<Node>> store;
  std::vector<Node*> freeList;
  std::vector<Node*> roots;  // creation order; nested and killed ones are dropped at flush
  std::vector<Node*> scratch;
  int busy = 0;
  bool updating = false;
  bool dirty = false;
  Ease defaultEase = Ease::OutQuad;
  std::function<float()> random;
  uint32_t rng = 0x2545F491u;
};

// Never destroyed: handles held by static objects stay safe to query at exit.
State& S() {
  static State* s = new State;
  return *s;
}

float Rand01() {
  auto& s = S();
  if (s.random) return std::clamp(s.random(), 0.0f, 1.0f);
  // xorshift32: a fixed seed keeps shakes reproducible until the engine plugs in its generator.
  s.rng ^= s.rng << 13;
  s.rng ^= s.rng >> 17;
  s.rng ^= s.rng << 5;
  return static_cast<float>(s.rng >> 8) / static_cast<float>(1u << 24);
}

void Flush();

// Callbacks may run only inside a busy scope: killed tweens are recycled when
// the outermost scope ends, never under a running callback.
struct BusyScope {
  BusyScope() { ++S().busy; }
  ~BusyScope() {
    if (--S().busy == 0) Flush();
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

struct Guard {
  Node* root;
  uint32_t epoch;
  explicit Guard(Node* r) : root(r), epoch(r->epoch) {}
  bool ok() const { return !root->killed && root->epoch == epoch; }
};

Node* RootOf(Node* n) {
  while (n->parent) n = n->parent;
  return n;
}

bool Alive(const Node* n, const Guard& g) { return g.ok() && !n->killed; }

bool CycleForward(const Node* n, int64_t k) { return n->loopType != LoopType::Yoyo || (k % 2) == 0; }

double FullLen(const Node* n) {
  if (n->duration <= 0) return 0;
  return n->loops < 0 ? kInf : n->duration * n->loops;
}

double TauOf(const Node* n) {
  if (!n->entered) return 0;
  if (n->done) return FullLen(n);
  double d = n->duration;
  return static_cast<double>(n->cycle) * d + (CycleForward(n, n->cycle) ? n->pos : d - n->pos);
}

float Sane(float v) { return std::isfinite(v) && v > 0 ? v : 0; }

// Runs a stored callback. It is moved out while it runs, so the callback may
// replace itself or grow the vector that holds it without pulling the ground
// from under its own feet.
void Fire(std::function<void()>& slot) {
  if (!slot) return;
  std::function<void()> fn = std::move(slot);
  slot = nullptr;
  fn();
  if (!slot) slot = std::move(fn);
}

void FireItem(Node* seq, size_t i) {
  if (!seq->items[i].fn) return;
  std::function<void()> fn = std::move(seq->items[i].fn);
  seq->items[i].fn = nullptr;
  fn();
  if (i < seq->items.size() && !seq->items[i].fn) seq->items[i].fn = std::move(fn);
}

void MarkKilled(Node* n, std::vector<Node*>* newlyKilled) {
  if (n->type == Type::Sequence)
    for (size_t i = 0; i < n->items.size(); ++i)
      if (Node* c = n->items[i].node) MarkKilled(c, newlyKilled);
  if (!n->killed) {
    n->killed = true;
    ++n->epoch;
    if (newlyKilled) newlyKilled->push_back(n);
  }
}

void SilentKill(Node* n) {
  MarkKilled(n, nullptr);
  S().dirty = true;
}

// Kills a tree; OnKill runs for every part that was alive, inner ones first.
void KillNode(Node* n) {
  if (n->killed) return;
  S().dirty = true;
  if (n->type == Type::Tween) {
    n->killed = true;
    ++n->epoch;
    Fire(n->onKill);
    return;
  }
  std::vector<Node*> killed;
  MarkKilled(n, &killed);
  for (Node* k : killed) Fire(k->onKill);
}

bool LifeOk(Node* n) {
  if (n->hasLife && n->life.expired()) {
    SilentKill(n);
    return false;
  }
  return true;
}

// ---- values ----------------------------------------------------------------

int Dims(Kind k) {
  switch (k) {
    case Kind::Float: return 1;
    case Kind::Vec2: return 2;
    case Kind::Vec3: return 3;
    case Kind::Color: return 4;
    case Kind::Rotation: return 3;
    case Kind::None: break;
  }
  return 0;
}

void Unpack(float v, float* o) { o[0] = v; }
void Unpack(Vec2 v, float* o) { o[0] = v.x, o[1] = v.y; }
void Unpack(Vec3 v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
void Unpack(Color v, float* o) { o[0] = v.r, o[1] = v.g, o[2] = v.b, o[3] = v.a; }
template <class T>
T Pack(const float* v);
template <>
float Pack<float>(const float* v) { return v[0]; }
template <>
Vec2 Pack<Vec2>(const float* v) { return {v[0], v[1]}; }
template <>
Vec3 Pack<Vec3>(const float* v) { return {v[0], v[1], v[2]}; }
template <>
Color Pack<Color>(const float* v) { return {v[0], v[1], v[2], v[3]}; }

// Reads the animated value (rotations as Euler degrees). False: the target is gone.
bool Read(Node* n, float* out) {
  if (n->killed || !LifeOk(n)) return false;
  return std::visit(
      [&](auto& a) -> bool {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, std::monostate>) {
          return false;
        } else if constexpr (std::is_same_v<A, Acc<Quat>>) {
          n->startQuat = a.get ? a.get() : Quat{};
          Unpack(n->startQuat.EulerAngles(), out);
          return true;
        } else {
          using T = std::decay_t<decltype(a.get())>;
          Unpack(a.get ? a.get() : T{}, out);
          return true;
        }
      },
      n->acc);
}

// `exactStart`: the rotation goes back to the very quaternion read at start.
bool Write(Node* n, const float* v, bool exactStart) {
  if (n->killed || !LifeOk(n)) return false;
  std::visit(
      [&](auto& a) {
        using A = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<A, std::monostate>) {
        } else if constexpr (std::is_same_v<A, Acc<Quat>>) {
          if (a.set) a.set(exactStart ? n->startQuat : Quat::Euler({v[0], v[1], v[2]}));
        } else {
          using T = decltype(a.get());
          if (a.set) a.set(Pack<T>(v));
        }
      },
      n->acc);
  return !n->killed;
}

float Wrap180(float d) {
  d = std::fmod(d, 360.0f);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

void MakeShakeKeys(Node* n) {
  int segs = n->swings;
  n->keys.assign(static_cast<size_t>(segs + 1) * 3, 0.0f);
  float ang = Rand01() * 360.0f;
  for (int i = 1; i < segs; ++i) {
    // Each jump lands roughly opposite the last one, within `randomness`.
    if (i > 1) ang += 180.0f + (Rand01() * 2 - 1) * n->randomness;
    float m = n->fadeOut ? static_cast<float>(segs - i) / static_cast<float>(segs) : 1.0f;
    float r = ang * kDeg2Rad;
    float* k = &n->keys[static_cast<size_t>(i) * 3];
    k[0] = std::cos(r) * n->param[0] * m;
    k[1] = std::sin(r) * n->param[1] * m;
    k[2] = n->param[2] * m * (i % 2 ? 1.0f : -1.0f) * (0.5f + 0.5f * Rand01());
  }
}

bool ReadStart(Node* n) {
  float cur[4] = {};
  if (!Read(n, cur)) return false;
  const int d = Dims(n->kind);
  const bool rot = n->kind == Kind::Rotation;
  switch (n->motion) {
    case Motion::To:
      for (int i = 0; i < d; ++i) {
        n->start[i] = cur[i];
        float e = n->relative ? cur[i] + n->param[i] : n->param[i];
        float c = e - cur[i];
        if (rot && n->rotateMode == RotateMode::Fast) c = Wrap180(c), e = cur[i] + c;
        n->end[i] = e, n->change[i] = c;
      }
      break;
    case Motion::From:
      for (int i = 0; i < d; ++i) {
        n->end[i] = cur[i];
        float s = n->relative ? cur[i] + n->param[i] : n->param[i];
        float c = cur[i] - s;
        if (rot && n->rotateMode == RotateMode::Fast) c = Wrap180(c), n->end[i] = s + c;
        n->start[i] = s, n->change[i] = c;
      }
      break;
    case Motion::Punch:
    case Motion::Shake:
      for (int i = 0; i < d; ++i) n->start[i] = cur[i];
      n->swings = std::max(2, static_cast<int>(std::lround(n->param[3] * n->duration)));
      if (n->motion == Motion::Shake) MakeShakeKeys(n);
      break;
  }
  return true;
}

float PunchShape(float x, int swings, float elasticity) {
  if (x <= 0 || x >= 1) return 0;
  float s = std::sin(kPi * static_cast<float>(swings) * x);
  if (s < 0) s *= elasticity;
  return s * (1 - x);
}

// Writes the value for progress `t` of loop `cycle`.
bool ApplyAt(Node* n, float t, int64_t cycle) {
  float e = n->curve ? n->curve(t) : Evaluate(n->ease, t, n->overshoot);
  if (n->killed) return false;
  const int d = Dims(n->kind);
  float v[4] = {};
  bool atStart = false;
  switch (n->motion) {
    case Motion::To:
    case Motion::From: {
      const float* base = e == 0 ? n->start : e == 1 ? n->end : nullptr;
      for (int i = 0; i < d; ++i) v[i] = base ? base[i] : n->start[i] + n->change[i] * e;
      if (n->loopType == LoopType::Incremental && cycle > 0)
        for (int i = 0; i < d; ++i) v[i] += n->change[i] * static_cast<float>(cycle);
      else
        atStart = e == 0 && n->kind == Kind::Rotation;
      break;
    }
    case Motion::Punch: {
      float s = PunchShape(std::clamp(e, 0.0f, 1.0f), n->swings, n->elasticity);
      atStart = s == 0;
      for (int i = 0; i < d; ++i) v[i] = n->start[i] + n->param[i] * s;
      break;
    }
    case Motion::Shake: {
      float x = std::clamp(e, 0.0f, 1.0f);
      atStart = x <= 0 || x >= 1;
      if (atStart) {
        for (int i = 0; i < d; ++i) v[i] = n->start[i];
      } else {
        float f = x * static_cast<float>(n->swings);
        int k = std::min(static_cast<int>(f), n->swings - 1);
        float fr = f - static_cast<float>(k);
        const float* a = &n->keys[static_cast<size_t>(k) * 3];
        const float* b = a + 3;
        for (int i = 0; i < d && i < 3; ++i) v[i] = n->start[i] + a[i] + (b[i] - a[i]) * fr;
      }
      break;
    }
  }
  // Punches and shakes end on the start value itself, even when snapping.
  const bool exact = atStart && (n->motion == Motion::Punch || n->motion == Motion::Shake ||
                                 n->kind == Kind::Rotation);
  if (n->snapping && !exact)
    for (int i = 0; i < d; ++i) v[i] = std::round(v[i]);
  return Write(n, v, exact && n->kind == Kind::Rotation);
}

bool ApplyTween(Node* n) {
  float t;
  if (n->duration > 0) t = static_cast<float>(std::clamp(n->pos / n->duration, 0.0, 1.0));
  else t = CycleForward(n, n->cycle) ? 1.0f : 0.0f;
  return ApplyAt(n, t, n->cycle);
}

// ---- the timeline ------------------------------------------------------------

void Sweep(Node* n, double to, bool silent, Guard& g);
double NextBreakLocal(const Node* n, double a, double b);

// The earliest moment strictly between total times `ta` and `tb` (either
// direction) where something happens inside `n`: a loop boundary, or an event
// of its timeline. `tb` when there is none.
double NextBreakTotal(const Node* n, double ta, double tb) {
  const double D = n->duration;
  if (D <= 0 || ta == tb) return tb;
  const bool fwd = tb > ta;
  int64_t k = static_cast<int64_t>(std::floor(ta / D));
  if (fwd) {
    if (ta >= static_cast<double>(k + 1) * D - kTiny) ++k;
  } else {
    if (ta <= static_cast<double>(k) * D + kTiny) --k;
  }
  k = std::max<int64_t>(k, 0);
  if (n->loops >= 0) k = std::min<int64_t>(k, n->loops - 1);
  const double cs = static_cast<double>(k) * D, ce = cs + D;
  const double segEnd = fwd ? std::min(tb, ce) : std::max(tb, cs);
  if (n->type == Type::Sequence) {
    const bool cf = CycleForward(n, k);
    auto toP = [&](double t) {
      double u = std::clamp(t - cs, 0.0, D);
      return cf ? u : D - u;
    };
    double pa = toP(ta), pe = toP(segEnd);
    if (pa != pe) {
      double pb = NextBreakLocal(n, pa, pe);
      if (pb != pe) return cs + (cf ? pb : D - pb);
    }
  }
  if (fwd ? segEnd < tb - kTiny : segEnd > tb + kTiny) return segEnd;
  return tb;
}

// The same on a sequence's own timeline, between playheads `a` and `b`.
double NextBreakLocal(const Node* n, double a, double b) {
  double best = b;
  const bool fwd = b > a;
  auto consider = [&](double t) {
    if (fwd ? (t > a + kTiny && t < best) : (t < a - kTiny && t > best)) best = t;
  };
  for (const Item& it : n->items) {
    if (!it.node) {
      if (fwd) consider(it.start);
      continue;
    }
    const Node* c = it.node;
    if (c->killed) continue;
    const double s = it.start, len = FullLen(c), e = s + len;
    consider(s);
    consider(e);
    const double lo = std::min(a, best), hi = std::max(a, best);
    if (len > 0 && lo < e && hi > s) {
      double ta = std::clamp(a - s, 0.0, len), tb = std::clamp(best - s, 0.0, len);
      if (ta != tb) consider(NextBreakTotal(c, ta, tb) + s);
    }
  }
  return best;
}

// Moves a sequence's children and fires its callbacks for the playhead going
// from `a` to `b` with no event strictly between. `inclusive`: events at `a`
// itself are due too (the start of a forward loop).
void ApplyPiece(Node* n, double a, double b, bool inclusive, bool cbSilent, Guard& g) {
  if (b >= a) {
    for (size_t i = 0; i < n->items.size(); ++i) {
      const double s = n->items[i].start;
      if (Node* c = n->items[i].node) {
        if (c->killed || b < s - kTiny) continue;
        Sweep(c, std::min(std::max(b - s, 0.0), FullLen(c)), cbSilent, g);
      } else if (!cbSilent && ((s > a + kTiny && s <= b + kTiny) || (inclusive && std::fabs(s - a) <= kTiny))) {
        FireItem(n, i);
      }
      if (!Alive(n, g)) return;
    }
  } else {
    // Backwards the timeline unwinds in reverse order and says nothing.
    for (size_t i = n->items.size(); i-- > 0;) {
      Node* c = n->items[i].node;
      if (!c || c->killed || !c->entered) continue;
      Sweep(c, std::clamp(b - n->items[i].start, 0.0, FullLen(c)), true, g);
      if (!Alive(n, g)) return;
    }
  }
}

void MoveInCycle(Node* n, double p1, bool silent, Guard& g) {
  if (n->type == Type::Tween) {
    n->pos = p1;
    if (!ApplyTween(n)) return;
    Fire(n->onUpdate);
    return;
  }
  double cur = n->pos;
  if (p1 != cur) {
    const bool cbSilent = silent || p1 < cur;
    while (cur != p1) {
      double nb = NextBreakLocal(n, cur, p1);
      n->pos = nb;
      ApplyPiece(n, cur, nb, false, cbSilent, g);
      if (!Alive(n, g)) return;
      cur = nb;
    }
  }
  Fire(n->onUpdate);
}

// The start of a forward loop: values at 0 and everything placed at 0.
void EnterPoint(Node* n, bool silent, Guard& g) {
  n->pos = 0;
  if (n->type == Type::Tween) {
    if (ApplyTween(n)) Fire(n->onUpdate);
    return;
  }
  ApplyPiece(n, 0, 0, true, silent, g);
}

// Back to how it was before its run began: values at their start, silently.
void SilentReset(Node* n) {
  if (n->killed) return;
  if (n->entered) {
    if (n->type == Type::Sequence) {
      for (size_t i = n->items.size(); i-- > 0;)
        if (Node* c = n->items[i].node) SilentReset(c);
    } else if (n->started) {
      ApplyAt(n, 0, 0);
    }
  }
  n->cycle = 0, n->pos = 0;
  n->entered = n->done = n->cycleEnded = false;
}

// To the end of its last loop, silently (a reversing parent crossing back
// over one of its own restart loops).
void SilentToEnd(Node* n) {
  if (n->killed || !n->started) return;
  if (n->type == Type::Sequence)
    for (size_t i = 0; i < n->items.size(); ++i)
      if (Node* c = n->items[i].node) SilentToEnd(c);
  n->entered = true;
  n->cycle = std::max(n->loops, 1) - 1;
  n->pos = CycleForward(n, n->cycle) ? n->duration : 0;
  n->done = n->cycleEnded = true;
  if (n->type == Type::Tween) ApplyTween(n);
}

void RewindChildren(Node* n) {
  if (n->type != Type::Sequence) return;
  for (size_t i = n->items.size(); i-- > 0;)
    if (Node* c = n->items[i].node) SilentReset(c);
}

void EndOfCycle(Node* n, bool silent, Guard& g) {
  n->cycleEnded = true;
  const bool last = n->loops >= 0 && n->cycle + 1 >= n->loops;
  if (last) n->done = true;
  if (silent) return;
  Fire(n->onStep);
  if (last && Alive(n, g)) Fire(n->onComplete);
}

// Runs loops of a zero-length tween or sequence, all at one moment.
void RunZero(Node* n, int64_t count, bool silent, Guard& g) {
  for (int64_t i = 0; i < count; ++i) {
    if (n->cycleEnded) {
      ++n->cycle;
      RewindChildren(n);
    }
    n->cycleEnded = false;
    n->pos = 0;
    if (n->type == Type::Tween) {
      if (ApplyTween(n)) Fire(n->onUpdate);
    } else if (CycleForward(n, n->cycle)) {
      ApplyPiece(n, 0, 0, true, silent, g);
    }
    if (!Alive(n, g)) return;
    EndOfCycle(n, silent, g);
    if (!Alive(n, g) || n->done) return;
  }
}

// Moves `n` to total time `to` (its loops laid end to end), firing what it
// passes in order. Stops as soon as the tree is interrupted.
void Sweep(Node* n, double to, bool silent, Guard& g) {
  if (n->killed || !LifeOk(n)) return;
  const double D = n->duration;
  if (!n->entered) {
    n->entered = true;
    n->done = n->cycleEnded = false;
    n->cycle = 0, n->pos = 0;
    if (!n->started) {
      n->started = true;
      if (n->type == Type::Tween && !ReadStart(n)) return;
      Fire(n->onStart);
      if (!Alive(n, g)) return;
    }
    if (D <= 0) {
      RunZero(n, n->loops < 0 ? 1 : std::max(n->loops, 1), silent, g);
      return;
    }
    EnterPoint(n, silent, g);
    if (!Alive(n, g)) return;
  }
  if (D <= 0) return;
  const double L = FullLen(n);
  to = std::clamp(to, 0.0, L);
  if (n->done && to >= L - kTiny) return;
  const double tau = TauOf(n);
  if (std::fabs(to - tau) <= kTiny) return;

  if (to > tau) {
    int64_t crossed = 0;
    for (;;) {
      const bool fwd = CycleForward(n, n->cycle);
      const double endP = fwd ? D : 0;
      const double cycStart = static_cast<double>(n->cycle) * D, cycEnd = cycStart + D;
      const bool last = n->loops >= 0 && n->cycle + 1 >= n->loops;
      if (last || to <= cycEnd + kTiny) {
        const bool reachesEnd = to >= cycEnd - kTiny;
        const double u = std::clamp(to - cycStart, 0.0, D);
        MoveInCycle(n, reachesEnd ? endP : (fwd ? u : D - u), silent, g);
        if (!Alive(n, g)) return;
        if (reachesEnd && !n->cycleEnded) EndOfCycle(n, silent, g);
        return;
      }
      if (!n->cycleEnded) {
        MoveInCycle(n, endP, silent, g);
        if (!Alive(n, g)) return;
        EndOfCycle(n, silent, g);
        if (!Alive(n, g)) return;
      }
      n->cycleEnded = false;
      if (++crossed > kMaxCyclesPerAdvance) {
        // Far behind (a huge frame on a tiny loop): skip to the target's loop, keeping yoyo parity.
        int64_t k = static_cast<int64_t>(std::floor(to / D));
        if (n->loops >= 0) k = std::min<int64_t>(k, n->loops - 1);
        if (k > n->cycle + 1 && (k - n->cycle) % 2 == 0) --k;
        n->cycle = std::max(n->cycle, k - 1);
        crossed = 0;
      }
      ++n->cycle;
      if (n->loopType != LoopType::Yoyo) {
        RewindChildren(n);
        EnterPoint(n, silent, g);
      } else if (CycleForward(n, n->cycle)) {
        EnterPoint(n, silent, g);
      }
      if (!Alive(n, g)) return;
    }
  }

  // Backwards: only a reversing parent drives a tween this way, and silently.
  n->done = false;
  for (;;) {
    const bool fwd = CycleForward(n, n->cycle);
    const double startP = fwd ? 0 : D;
    const double cycStart = static_cast<double>(n->cycle) * D;
    n->cycleEnded = false;
    if (n->cycle == 0 || to >= cycStart - kTiny) {
      const double u = std::clamp(to - cycStart, 0.0, D);
      MoveInCycle(n, fwd ? u : D - u, true, g);
      // Unwound to its very start: the next forward pass enters it afresh,
      // so what sits at its time 0 runs again like everything else.
      if (Alive(n, g) && n->cycle == 0 && to <= kTiny) n->entered = false;
      return;
    }
    MoveInCycle(n, startP, true, g);
    if (!Alive(n, g)) return;
    --n->cycle;
    if (n->loopType != LoopType::Yoyo) {
      if (n->type == Type::Sequence)
        for (size_t i = 0; i < n->items.size(); ++i)
          if (Node* c = n->items[i].node) SilentToEnd(c);
      n->pos = D;
    }
  }
}

// ---- roots -------------------------------------------------------------------

void CompleteRoot(Node* n, bool thenKill);

void UpdateRoot(Node* n, double dt) {
  if (n->killed || n->parent || !LifeOk(n)) return;
  if (!n->playing || !(dt > 0) || n->done || n->sweeping > 0) return;
  Guard g(n);
  if (!n->delayDone) {
    n->elapsedDelay += dt;
    if (n->elapsedDelay < n->delay - kSnap) return;
    dt = std::max(0.0, n->elapsedDelay - n->delay);
    n->delayDone = true;
  }
  ++n->sweeping;
  if (n->duration <= 0) {
    if (!n->entered) Sweep(n, 0, false, g);
    else if (n->loops < 0) RunZero(n, 1, false, g);
  } else {
    const double tau = TauOf(n), L = FullLen(n);
    double target = tau + dt;
    const double cycEnd = static_cast<double>(n->cycle + 1) * n->duration;
    if (target >= L - kSnap) {
      target = L;
    } else if (n->type == Type::Tween && target < cycEnd + kSnap) {
      // A plain tween's only events are its loop ends.
      if (target > cycEnd - kSnap) target = cycEnd;
    } else {
      const double hi = target + kSnap;
      double nb = NextBreakTotal(n, std::max(tau, target - kSnap), hi);
      if (nb != hi) target = nb;
    }
    Sweep(n, target, false, g);
  }
  --n->sweeping;
  if (!g.ok()) return;
  if (n->completeRequested) {
    CompleteRoot(n, n->killRequested);
    return;
  }
  if (n->done && n->autoKill) KillNode(n);
}

void CompleteRoot(Node* n, bool thenKill) {
  if (n->killed || n->parent) return;
  n->completeRequested = n->killRequested = false;
  Guard g(n);
  n->delayDone = true;
  ++n->sweeping;
  if (!n->done) {
    if (!n->entered) Sweep(n, 0, false, g);
    if (Alive(n, g) && !n->done && n->duration > 0) {
      if (n->loops < 0) {
        // Endless: the current loop is the last one.
        double end = static_cast<double>(n->cycle + 1) * n->duration;
        Sweep(n, end, false, g);
      } else {
        Sweep(n, FullLen(n), false, g);
      }
    }
    if (Alive(n, g) && !n->done) {
      n->done = n->cycleEnded = true;
      Fire(n->onComplete);
    }
  }
  --n->sweeping;
  if (!g.ok()) return;
  if (n->completeRequested) {  // asked again from its own callbacks: already at the end
    thenKill = thenKill || n->killRequested;
    n->completeRequested = n->killRequested = false;
  }
  if (thenKill || n->autoKill) KillNode(n);
}

void NestedKill(Node* n, bool complete) {
  if (complete && !n->done) {
    Guard g(RootOf(n));
    Sweep(n, FullLen(n), false, g);
  }
  KillNode(n);
}

void Recycle(Node* n) {
  auto& s = S();
  for (Item& it : n->items)
    if (it.node) Recycle(it.node);
  // Captured state is destroyed only after the node is back in the pool;
  // destructors that call into the library then see a consistent state.
  Node old = std::move(*n);
  uint32_t gen = n->gen + 1;
  *n = Node{};
  n->gen = gen == 0 ? 1 : gen;
  s.freeList.push_back(n);
}

void Flush() {
  auto& s = S();
  if (s.busy > 0 || !s.dirty) return;
  ++s.busy;
  while (s.dirty) {
    s.dirty = false;
    s.scratch.clear();
    size_t w = 0;
    for (Node* r : s.roots) {
      if (r->parent) continue;  // driven by its sequence now
      if (r->killed) s.scratch.push_back(r);
      else s.roots[w++] = r;
    }
    s.roots.resize(w);
    // Only Flush touches `scratch`, and busy keeps it from running re-entrantly.
    for (size_t i = 0; i < s.scratch.size(); ++i) Recycle(s.scratch[i]);
    s.scratch.clear();
  }
  --s.busy;
}

Node* NewNode(Type t) {
  auto& s = S();
  Node* n;
  if (!s.freeList.empty()) {
    n = s.freeList.back();
    s.freeList.pop_back();
  } else {
    s.store.push_back(std::make_unique<Node>());
    n = s.store.back().get();
  }
  n->inUse = true;
  n->type = t;
  n->ease = s.defaultEase;
  n->delayDone = true;
  s.roots.push_back(n);
  return n;
}

template <class T>
Node* NewValue(Kind kind, Motion motion, Getter<T> get, Setter<T> set, T value, float duration) {
  Node* n = NewNode(Type::Tween);
  n->kind = kind;
  n->motion = motion;
  n->duration = Sane(duration);
  n->acc = Acc<T>{std::move(get), std::move(set)};
  if constexpr (std::is_same_v<T, Quat>) {
    (void)value;
  } else {
    Unpack(value, n->param);
  }
  return n;
}

Node* NewRotation(Motion motion, Getter<Quat> get, Setter<Quat> set, Vec3 euler, float duration) {
  Node* n = NewValue<Quat>(Kind::Rotation, motion, std::move(get), std::move(set), Quat{}, duration);
  Unpack(euler, n->param);
  return n;
}

void SetupPunch(Node* n, int vibrato, float elasticity) {
  n->param[3] = static_cast<float>(std::max(vibrato, 1));
  n->elasticity = std::clamp(std::isfinite(elasticity) ? elasticity : 1.0f, 0.0f, 1.0f);
  n->ease = Ease::Linear;
}

void SetupShake(Node* n, Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
  Unpack(strength, n->param);
  n->param[3] = static_cast<float>(std::max(vibrato, 1));
  n->randomness = std::clamp(std::isfinite(randomness) ? randomness : 0.0f, 0.0f, 180.0f);
  n->snapping = snapping;
  n->fadeOut = fadeOut;
  n->ease = Ease::Linear;
}

bool IsAncestorOrSelf(const Node* maybe, const Node* n) {
  for (; n; n = n->parent)
    if (n == maybe) return true;
  return false;
}

void GrowParents(Node* n) {
  while (Node* p = n->parent) {
    for (const Item& it : p->items)
      if (it.node == n) p->duration = std::max(p->duration, it.start + FullLen(n));
    n = p;
  }
}

// Takes `c` into `seq`; false (and a log line) when it cannot be.
bool Adopt(Node* seq, Node* c, const char* op) {
  const char* why = nullptr;
  if (!c) why = "the tween is not alive";
  else if (c->parent) why = "the tween is already in a sequence";
  else if (IsAncestorOrSelf(c, seq)) why = "a sequence cannot contain itself";
  else if (c->entered || c->started) why = "the tween has already started running";
  if (why) {
    Log::Error(std::string("tween: Sequence.") + op + " ignored: " + why);
    return false;
  }
  c->parent = seq;
  c->playing = true;
  c->elapsedDelay = 0;
  c->delayDone = true;
  if (c->loops < 0) c->loops = 1;  // an endless part would make its sequence endless
  S().dirty = true;                 // leaves the list of independent tweens
  return true;
}

// The room a child takes on its parent's timeline: its delay, then its loops.
double Footprint(const Node* c) { return c->delay + FullLen(c); }

void Place(Node* seq, Node* c, double at, bool front) {
  const double s = at + c->delay;
  c->delay = 0;
  Item it{s, c, {}};
  if (front) seq->items.insert(seq->items.begin(), std::move(it));
  else seq->items.push_back(std::move(it));
  seq->lastPlaced = s;
  seq->duration = std::max(seq->duration, s + FullLen(c));
  GrowParents(seq);
}

void Shift(Node* seq, double by) {
  for (Item& it : seq->items) it.start += by;
  seq->lastPlaced += by;
  seq->duration += by;
  GrowParents(seq);
}

// Prepending renumbers the items, which a running timeline walks by index.
bool CanPrepend(Node* seq, const char* op) {
  if (!seq->started) return true;
  Log::Error(std::string("tween: Sequence.") + op + " ignored: the sequence has already started");
  return false;
}

void WarnNested(const char* what) {
  Log::Warning(std::string("tween: ") + what + " ignored on a tween inside a sequence");
}

}  // namespace
}  // namespace detail

using detail::Access;
using detail::BusyScope;
using detail::Node;
using detail::Type;

// ---- Handle ----------------------------------------------------------------------

Node* Handle::Live() const {
  if (!node_ || !node_->inUse || node_->gen != gen_ || node_->killed) return nullptr;
  return node_;
}

bool Handle::IsActive() const { return Live() != nullptr; }

bool Handle::IsPlaying() const {
  Node* n = Live();
  if (!n) return false;
  Node* r = detail::RootOf(n);
  return r->playing && !r->done && !n->done;
}

bool Handle::IsComplete() const {
  Node* n = Live();
  return n && n->done;
}

bool Handle::IsNested() const {
  Node* n = Live();
  return n && n->parent;
}

float Handle::Elapsed(bool includeLoops) const {
  Node* n = Live();
  if (!n || !n->entered) return 0;
  if (includeLoops) return static_cast<float>(detail::TauOf(n));
  if (n->done) return static_cast<float>(n->duration);
  return static_cast<float>(detail::CycleForward(n, n->cycle) ? n->pos : n->duration - n->pos);
}

float Handle::Duration(bool includeLoops) const {
  Node* n = Live();
  if (!n) return 0;
  if (!includeLoops) return static_cast<float>(n->duration);
  if (n->loops < 0 && n->duration > 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(detail::FullLen(n));
}

int Handle::CompletedLoops() const {
  Node* n = Live();
  if (!n || !n->entered) return 0;
  if (n->done) return std::max(n->loops, 1);
  return static_cast<int>(n->cycle + (n->cycleEnded ? 1 : 0));
}

void Handle::PlayImpl() const {
  if (Node* n = Live(); n && !n->parent) n->playing = true;
}

void Handle::PauseImpl() const {
  if (Node* n = Live(); n && !n->parent) n->playing = false;
}

void Handle::RestartImpl() const {
  Node* n = Live();
  if (!n || n->parent) return;
  BusyScope busy;
  ++n->epoch;  // whatever advance is under way stops where it is
  detail::SilentReset(n);
  if (n->killed) return;
  n->elapsedDelay = 0;
  n->delayDone = n->delay <= 0;
  n->playing = true;
  n->completeRequested = n->killRequested = false;
}

void Handle::KillImpl(bool complete) const {
  Node* n = Live();
  if (!n) return;
  BusyScope busy;
  if (n->parent) {
    detail::NestedKill(n, complete);
  } else if (!complete) {
    detail::KillNode(n);
  } else if (n->sweeping > 0) {
    // Asked from its own callbacks: finish this advance first, then complete.
    n->completeRequested = n->killRequested = true;
  } else {
    detail::CompleteRoot(n, true);
  }
}

void Handle::CompleteImpl() const {
  Node* n = Live();
  if (!n || n->parent) return;
  BusyScope busy;
  if (n->sweeping > 0) n->completeRequested = true;
  else detail::CompleteRoot(n, false);
}

void Handle::SetDelayImpl(float seconds) const {
  Node* n = Live();
  if (!n) return;
  if (n->parent) return detail::WarnNested("SetDelay");
  n->delay = detail::Sane(seconds);
  if (!n->entered) n->delayDone = n->delay <= 0 || n->elapsedDelay >= n->delay;
}

void Handle::SetLoopsImpl(int loops, LoopType type) const {
  Node* n = Live();
  if (!n) return;
  if (n->parent) return detail::WarnNested("SetLoops");
  n->loops = loops < 0 ? -1 : std::max(loops, 1);
  n->loopType = type;
}

void Handle::SetUpdateImpl(bool unscaled) const {
  if (Node* n = Live()) n->unscaled = unscaled;
}

void Handle::SetAutoKillImpl(bool autoKill) const {
  if (Node* n = Live()) n->autoKill = autoKill;
}

void Handle::SetTargetImpl(const void* key, std::weak_ptr<const void> life, bool bindLife) const {
  Node* n = Live();
  if (!n) return;
  n->key = key;
  n->hasLife = bindLife;
  n->life = std::move(life);
}

void Handle::SetCallbackImpl(Event which, std::function<void()> fn) const {
  Node* n = Live();
  if (!n) return;
  switch (which) {
    case Event::Start: n->onStart = std::move(fn); break;
    case Event::Update: n->onUpdate = std::move(fn); break;
    case Event::StepComplete: n->onStep = std::move(fn); break;
    case Event::Complete: n->onComplete = std::move(fn); break;
    case Event::Kill: n->onKill = std::move(fn); break;
  }
}

// ---- Tween -----------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (Node* n = Live()) {
    n->ease = ease;
    n->overshoot = std::isfinite(overshoot) ? overshoot : kDefaultOvershoot;
    n->curve = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
  if (Node* n = Live()) n->curve = std::move(curve);
  return *this;
}

Tween& Tween::SetSnapping(bool snap) {
  if (Node* n = Live()) n->snapping = snap;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (Node* n = Live(); n && !n->started) n->relative = relative;
  return *this;
}

// ---- Sequence ----------------------------------------------------------------------

Sequence& Sequence::Append(const Handle& t) {
  Node* s = Live();
  Node* c = Access::NodeOf(t);
  if (s && detail::Adopt(s, c, "Append")) detail::Place(s, c, s->duration, false);
  return *this;
}

Sequence& Sequence::Join(const Handle& t) {
  Node* s = Live();
  Node* c = Access::NodeOf(t);
  if (s && detail::Adopt(s, c, "Join")) detail::Place(s, c, s->lastPlaced, false);
  return *this;
}

Sequence& Sequence::Insert(float time, const Handle& t) {
  Node* s = Live();
  Node* c = Access::NodeOf(t);
  if (s && detail::Adopt(s, c, "Insert")) detail::Place(s, c, detail::Sane(time), false);
  return *this;
}

Sequence& Sequence::Prepend(const Handle& t) {
  Node* s = Live();
  Node* c = Access::NodeOf(t);
  if (s && detail::CanPrepend(s, "Prepend") && detail::Adopt(s, c, "Prepend")) {
    detail::Shift(s, detail::Footprint(c));
    detail::Place(s, c, 0, true);
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (Node* s = Live()) {
    s->duration += detail::Sane(seconds);
    detail::GrowParents(s);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (Node* s = Live(); s && detail::CanPrepend(s, "PrependInterval")) detail::Shift(s, detail::Sane(seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (Node* s = Live()) s->items.push_back({s->duration, nullptr, std::move(fn)});
  return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
  if (Node* s = Live()) {
    double t = detail::Sane(time);
    s->items.push_back({t, nullptr, std::move(fn)});
    s->duration = std::max(s->duration, t);
    detail::GrowParents(s);
  }
  return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
  if (Node* s = Live(); s && detail::CanPrepend(s, "PrependCallback"))
    s->items.insert(s->items.begin(), detail::Item{0, nullptr, std::move(fn)});
  return *this;
}

// ---- factories -------------------------------------------------------------------

using detail::Kind;
using detail::Motion;

Tween ToFloat(Getter<float> g, Setter<float> s, float end, float d) {
  return Access::MakeTween(detail::NewValue<float>(Kind::Float, Motion::To, std::move(g), std::move(s), end, d));
}
Tween ToVec2(Getter<Vec2> g, Setter<Vec2> s, Vec2 end, float d) {
  return Access::MakeTween(detail::NewValue<Vec2>(Kind::Vec2, Motion::To, std::move(g), std::move(s), end, d));
}
Tween ToVec3(Getter<Vec3> g, Setter<Vec3> s, Vec3 end, float d) {
  return Access::MakeTween(detail::NewValue<Vec3>(Kind::Vec3, Motion::To, std::move(g), std::move(s), end, d));
}
Tween ToColor(Getter<Color> g, Setter<Color> s, Color end, float d) {
  return Access::MakeTween(detail::NewValue<Color>(Kind::Color, Motion::To, std::move(g), std::move(s), end, d));
}
Tween FromFloat(Getter<float> g, Setter<float> s, float start, float d) {
  return Access::MakeTween(detail::NewValue<float>(Kind::Float, Motion::From, std::move(g), std::move(s), start, d));
}
Tween FromVec2(Getter<Vec2> g, Setter<Vec2> s, Vec2 start, float d) {
  return Access::MakeTween(detail::NewValue<Vec2>(Kind::Vec2, Motion::From, std::move(g), std::move(s), start, d));
}
Tween FromVec3(Getter<Vec3> g, Setter<Vec3> s, Vec3 start, float d) {
  return Access::MakeTween(detail::NewValue<Vec3>(Kind::Vec3, Motion::From, std::move(g), std::move(s), start, d));
}
Tween FromColor(Getter<Color> g, Setter<Color> s, Color start, float d) {
  return Access::MakeTween(detail::NewValue<Color>(Kind::Color, Motion::From, std::move(g), std::move(s), start, d));
}

Tween ToRotation(Getter<Quat> g, Setter<Quat> s, Vec3 endEuler, float d, RotateMode mode) {
  Node* n = detail::NewRotation(Motion::To, std::move(g), std::move(s), endEuler, d);
  n->rotateMode = mode;
  return Access::MakeTween(n);
}

Tween Punch(Getter<Vec3> g, Setter<Vec3> s, Vec3 punch, float d, int vibrato, float elasticity) {
  Node* n = detail::NewValue<Vec3>(Kind::Vec3, Motion::Punch, std::move(g), std::move(s), punch, d);
  detail::SetupPunch(n, vibrato, elasticity);
  return Access::MakeTween(n);
}
Tween Punch(Getter<Vec2> g, Setter<Vec2> s, Vec2 punch, float d, int vibrato, float elasticity) {
  Node* n = detail::NewValue<Vec2>(Kind::Vec2, Motion::Punch, std::move(g), std::move(s), punch, d);
  detail::SetupPunch(n, vibrato, elasticity);
  return Access::MakeTween(n);
}
Tween Punch(Getter<float> g, Setter<float> s, float punch, float d, int vibrato, float elasticity) {
  Node* n = detail::NewValue<float>(Kind::Float, Motion::Punch, std::move(g), std::move(s), punch, d);
  detail::SetupPunch(n, vibrato, elasticity);
  return Access::MakeTween(n);
}
Tween PunchRotation(Getter<Quat> g, Setter<Quat> s, Vec3 punchEuler, float d, int vibrato, float elasticity) {
  Node* n = detail::NewRotation(Motion::Punch, std::move(g), std::move(s), punchEuler, d);
  detail::SetupPunch(n, vibrato, elasticity);
  return Access::MakeTween(n);
}

Tween Shake(Getter<Vec3> g, Setter<Vec3> s, float d, Vec3 strength, int vibrato, float randomness,
            bool snapping, bool fadeOut) {
  Node* n = detail::NewValue<Vec3>(Kind::Vec3, Motion::Shake, std::move(g), std::move(s), Vec3{}, d);
  detail::SetupShake(n, strength, vibrato, randomness, snapping, fadeOut);
  return Access::MakeTween(n);
}
Tween Shake(Getter<Vec2> g, Setter<Vec2> s, float d, Vec2 strength, int vibrato, float randomness,
            bool snapping, bool fadeOut) {
  Node* n = detail::NewValue<Vec2>(Kind::Vec2, Motion::Shake, std::move(g), std::move(s), Vec2{}, d);
  detail::SetupShake(n, Vec3{strength, 0}, vibrato, randomness, snapping, fadeOut);
  return Access::MakeTween(n);
}
Tween ShakeRotation(Getter<Quat> g, Setter<Quat> s, float d, Vec3 strengthEuler, int vibrato,
                    float randomness, bool fadeOut) {
  Node* n = detail::NewRotation(Motion::Shake, std::move(g), std::move(s), Vec3{}, d);
  detail::SetupShake(n, strengthEuler, vibrato, randomness, false, fadeOut);
  return Access::MakeTween(n);
}

Sequence NewSequence() { return Access::MakeSequence(detail::NewNode(Type::Sequence)); }

Sequence DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
  Sequence s = NewSequence();
  s.AppendInterval(delay).AppendCallback(std::move(fn)).SetUpdate(unscaled);
  return s;
}

// ---- library-wide ------------------------------------------------------------------

void UpdateAll(float scaledDt, float unscaledDt) {
  auto& s = detail::S();
  if (s.updating) {
    Log::Error("tween: UpdateAll called from inside a tween callback; ignored");
    return;
  }
  BusyScope busy;
  s.updating = true;
  // Tweens made by callbacks during this step get their first advance next frame.
  const size_t count = s.roots.size();
  for (size_t i = 0; i < count; ++i) {
    Node* n = s.roots[i];
    detail::UpdateRoot(n, n->unscaled ? unscaledDt : scaledDt);
  }
  s.updating = false;
}

void ResetAll() {
  auto& s = detail::S();
  BusyScope busy;
  for (size_t i = 0; i < s.roots.size(); ++i) {
    Node* r = s.roots[i];
    if (!r->parent) detail::SilentKill(r);
  }
  s.dirty = true;
}

void SetDefaultEase(Ease ease) { detail::S().defaultEase = ease; }
Ease DefaultEase() { return detail::S().defaultEase; }

void SetRandomSource(std::function<float()> uniform01) { detail::S().random = std::move(uniform01); }

namespace {

bool Matches(Node* n, const void* key) {
  if (!n->inUse || n->killed || n->key != key) return false;
  if (n->hasLife && n->life.expired()) return false;
  return !detail::RootOf(n)->killed;
}

}  // namespace

bool IsTweening(const void* key) {
  if (!key) return false;
  for (auto& up : detail::S().store) {
    Node* n = up.get();
    if (!Matches(n, key)) continue;
    if (!n->parent || (n->entered && !n->done)) return true;
  }
  return false;
}

int Kill(const void* key, bool complete) {
  if (!key) return 0;
  BusyScope busy;
  std::vector<std::pair<Node*, uint32_t>> found;
  for (auto& up : detail::S().store)
    if (Matches(up.get(), key)) found.emplace_back(up.get(), up->gen);
  int count = 0;
  for (auto [n, gen] : found) {
    if (!n->inUse || n->gen != gen || n->killed) continue;  // went with an earlier one
    ++count;
    if (n->parent) detail::NestedKill(n, complete);
    else if (!complete) detail::KillNode(n);
    else if (n->sweeping > 0) n->completeRequested = n->killRequested = true;
    else detail::CompleteRoot(n, true);
  }
  return count;
}

int ActiveCount() {
  int c = 0;
  for (Node* r : detail::S().roots)
    if (!r->killed && !r->parent) ++c;
  return c;
}

int PoolSize() { return static_cast<int>(detail::S().store.size()); }

}  // namespace eng::tween
