/*
 * Turns calls on handles into changes to pooled nodes. A handle holds a node pointer and a
 * generation, and Live gives the node back while both still match a living tween, so calls on a
 * finished one do nothing. Factories take a node from NewNode, fill it in and wrap it through
 * Access; sequence calls first adopt a child and then place it. UpdateAll starts the frame's walk
 * over the roots, and the calls by key search the whole store, so they reach nested tweens too.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/tween/interval.h"
#include "engine/tween/library.h"
#include "engine/tween/punch.h"
#include "engine/tween/sequence_node.h"
#include "engine/tween/shake.h"
#include "engine/tween/timeline.h"
#include "engine/tween/value_tween.h"

namespace eng::tween {
namespace detail {

// The way between handles and nodes for code outside the handle classes, whose constructors from a
// node are not public. The generation is copied when the handle is made, which ties the handle to
// the node's present use.
struct Access {
  static Tween MakeTween(Node* n) { return Tween(n, n->gen); }
  static Sequence MakeSequence(Node* n) { return Sequence(n, n->gen); }
  static Node* NodeOf(const Handle& h) { return h.Live(); }
};

}  // namespace detail

using detail::Access;
using detail::AsSequence;
using detail::BusyScope;
using detail::Node;
using detail::SequenceNode;
using detail::TweenNode;

namespace {

// The cast is unchecked, so the node must have been reached through a Tween handle, not a Sequence
// or a plain Handle.
TweenNode* AsTween(Node* n) { return static_cast<TweenNode*>(n); }

void WarnNested(const char* what) {
  Log::Warning(std::string("tween: ") + what + " ignored on a tween inside a sequence");
}

// Kill(complete) of one tween or sequence, nested or not.
void KillOne(Node* n, bool complete) {
  // Nested nodes are sorted out first because CompleteRoot returns at once for a node with a
  // parent.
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

}  // namespace

// ---- Handle ----------------------------------------------------------------------

Node* Handle::Live() const {
  // A handle of generation 4 whose node now has generation 5 gets null, so it cannot touch the
  // tween that took its place. The node is read even after its tween has ended, so its memory must
  // stay allocated for as long as handles may point to it.
  if (!node_ || !node_->inUse || node_->gen != gen_ || node_->killed) return nullptr;
  return node_;
}

bool Handle::IsActive() const { return Live() != nullptr; }

bool Handle::IsPlaying() const {
  Node* n = Live();
  if (!n) return false;
  // A nested tween's own playing flag is not consulted, since its root decides whether time
  // passes. A root still waiting out its delay counts as playing.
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
  // Needed because a yoyo that ends on a backward loop stops at position 0, which says nothing
  // about the time played.
  if (n->done) return static_cast<float>(n->duration);
  // In a backward loop position falls as time passes: with a duration of 2, position 1.5 means 0.5
  // seconds played.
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
  // cycle is the index of the current loop, so loop 2 gives 2 while it runs and 3 once it has
  // ended but the next has not begun.
  return static_cast<int>(n->cycle + (n->cycleEnded ? 1 : 0));
}

// Changes the flag and nothing else, so a paused root goes on from the same position and the same
// point of its delay.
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
  // Drops a Complete or Kill asked for earlier in the interrupted advance. UpdateRoot returns
  // before reading these when its guard fails, so they would otherwise end the new run on a later
  // frame.
  n->completeRequested = n->killRequested = false;
}

void Handle::KillImpl(bool complete) const {
  Node* n = Live();
  if (!n) return;
  BusyScope busy;
  KillOne(n, complete);
}

void Handle::CompleteImpl() const {
  Node* n = Live();
  if (!n || n->parent) return;
  BusyScope busy;
  // Completing now would sweep the node inside its own sweep; the advance under way reads this
  // flag when it finishes.
  if (n->sweeping > 0) n->completeRequested = true;
  else detail::CompleteRoot(n, false);
}

void Handle::SetDelayImpl(float seconds) const {
  Node* n = Live();
  if (!n) return;
  if (n->parent) return WarnNested("SetDelay");
  n->delay = detail::Sane(seconds);
  // Time already waited counts. After 0.3 seconds, a new delay of 0.2 is over at once, while 0.5
  // leaves 0.2 to go. Once the run has been entered, the new delay matters from the next Restart.
  if (!n->entered) n->delayDone = n->delay <= 0 || n->elapsedDelay >= n->delay;
}

void Handle::SetLoopsImpl(int loops, LoopType type) const {
  Node* n = Live();
  if (!n) return;
  if (n->parent) return WarnNested("SetLoops");
  // Any negative count becomes -1, the endless mark, and 0 becomes 1, so loops is never 0.
  n->loops = loops < 0 ? -1 : std::max(loops, 1);
  n->loopType = type;
}

void Handle::SetUpdateImpl(bool unscaled) const {
  // Accepted on nested nodes as well, but AdvanceRoots reads the flag of the root alone.
  if (Node* n = Live()) n->unscaled = unscaled;
}

void Handle::SetAutoKillImpl(bool autoKill) const {
  if (Node* n = Live()) n->autoKill = autoKill;
}

void Handle::SetTargetImpl(const void* key, std::weak_ptr<const void> life, bool bindLife) const {
  Node* n = Live();
  if (!n) return;
  n->key = key;
  // Kept apart from life because an empty weak_ptr also reports itself expired; without the flag,
  // a tween bound to a key alone would look as if its target were gone.
  n->hasLife = bindLife;
  n->life = std::move(life);
}

void Handle::SetCallbackImpl(Event which, std::function<void()> fn) const {
  Node* n = Live();
  if (!n) return;
  if (which == Event::Update) {
    n->onUpdate = std::move(fn);
    return;
  }
  // The block for the rarer callbacks is allocated when the first of them is set; onUpdate lives
  // on the node itself and returned above.
  if (!n->events) n->events = std::make_unique<Node::Events>();
  switch (which) {
    case Event::Start: n->events->start = std::move(fn); break;
    case Event::StepComplete: n->events->step = std::move(fn); break;
    case Event::Complete: n->events->complete = std::move(fn); break;
    case Event::Kill: n->events->kill = std::move(fn); break;
    case Event::Update: break;
  }
}

// ---- Tween -----------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (Node* n = Live()) {
    TweenNode* t = AsTween(n);
    t->ease = ease;
    t->overshoot = std::isfinite(overshoot) ? overshoot : kDefaultOvershoot;
    // Drops a custom curve set earlier, so that the latest SetEase call is the one that counts.
    t->curve = nullptr;
  }
  return *this;
}

Tween& Tween::SetEase(std::function<float(float)> curve) {
  if (Node* n = Live()) AsTween(n)->curve = std::move(curve);
  return *this;
}

Tween& Tween::SetSnapping(bool snap) {
  if (Node* n = Live()) AsTween(n)->snapping = snap;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  if (Node* n = Live()) AsTween(n)->SetRelative(relative);
  return *this;
}

// ---- Sequence ----------------------------------------------------------------------

Sequence& Sequence::Append(const Handle& t) {
  Node* c = Access::NodeOf(t);
  // Nothing is placed unless Adopt accepts the child. The place is the present duration: after
  // items taking 1 and 2 seconds, the next starts at 3.
  if (Node* n = Live(); n && AsSequence(n)->Adopt(c, "Append")) AsSequence(n)->PlaceNode(c, n->duration, false);
  return *this;
}

Sequence& Sequence::Join(const Handle& t) {
  Node* c = Access::NodeOf(t);
  if (Node* n = Live(); n && AsSequence(n)->Adopt(c, "Join")) {
    SequenceNode* s = AsSequence(n);
    s->PlaceNode(c, s->lastPlaced, false);
  }
  return *this;
}

Sequence& Sequence::Insert(float time, const Handle& t) {
  Node* c = Access::NodeOf(t);
  if (Node* n = Live(); n && AsSequence(n)->Adopt(c, "Insert")) AsSequence(n)->PlaceNode(c, detail::Sane(time), false);
  return *this;
}

Sequence& Sequence::Prepend(const Handle& t) {
  Node* c = Access::NodeOf(t);
  if (Node* n = Live()) {
    SequenceNode* s = AsSequence(n);
    // CanPrepend is asked before Adopt, so a refused call does not take the child out of
    // independent play.
    if (s->CanPrepend("Prepend") && s->Adopt(c, "Prepend")) {
      // Shifts before placing, or the new child would be pushed along with the others. Prepending
      // a child with a footprint of 1 moves an item at 0.5 to 1.5.
      s->Shift(SequenceNode::Footprint(c));
      s->PlaceNode(c, 0, true);
    }
  }
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (Node* n = Live()) detail::Interval(seconds).AppendTo(*AsSequence(n));
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (Node* n = Live()) detail::Interval(seconds).PrependTo(*AsSequence(n));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (Node* n = Live()) AsSequence(n)->PlaceCallback(n->duration, std::move(fn), false);
  return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
  if (Node* n = Live()) {
    const double at = detail::Sane(time);
    AsSequence(n)->PlaceCallback(at, std::move(fn), false);
    // Placing the callback is followed by stretching the sequence to it: a callback at 3 in a
    // sequence of 2 seconds makes it 3 long, so the playhead can get there.
    AsSequence(n)->Extend(at);
  }
  return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
  if (Node* n = Live(); n && AsSequence(n)->CanPrepend("PrependCallback"))
    AsSequence(n)->PlaceCallback(0, std::move(fn), true);
  return *this;
}

// ---- factories -------------------------------------------------------------------

namespace {

using detail::PunchTween;
using detail::ShakeTween;
using detail::Unpack;
using detail::ValueTween;

// Steps shared by value tweens, punches and shakes. The default ease is copied now, so a later
// SetDefaultEase leaves existing tweens alone.
template <class K, class T>
K* NewTween(Getter<T> get, Setter<T> set, float duration) {
  K* n = detail::NewNode<K>();
  n->ease = detail::S().defaultEase;
  n->duration = detail::Sane(duration);
  n->channel.Bind(std::move(get), std::move(set));
  return n;
}

// T is what the getter and setter handle and V is what the caller gives; they differ for
// rotations, where a Quat is driven by Euler angles in a Vec3.
template <class T, class V>
Tween NewValue(Getter<T> get, Setter<T> set, V given, float duration, bool from) {
  ValueTween* n = NewTween<ValueTween>(std::move(get), std::move(set), duration);
  n->from = from;
  Unpack(given, n->given);
  return Access::MakeTween(n);
}

template <class T, class V>
Tween NewPunch(Getter<T> get, Setter<T> set, V amount, float duration, int vibrato, float elasticity) {
  PunchTween* n = NewTween<PunchTween>(std::move(get), std::move(set), duration);
  Unpack(amount, n->amount);
  n->vibrato = static_cast<float>(std::max(vibrato, 1));
  // NaN or infinity becomes 1, since clamp would let NaN through; other values are held to 0..1.
  n->elasticity = std::clamp(std::isfinite(elasticity) ? elasticity : 1.0f, 0.0f, 1.0f);
  // Replaces the library default that NewTween has just put in.
  n->ease = Ease::Linear;
  return Access::MakeTween(n);
}

template <class T>
Tween NewShake(Getter<T> get, Setter<T> set, float duration, Vec3 strength, int vibrato, float randomness,
               bool snapping, bool fadeOut) {
  ShakeTween* n = NewTween<ShakeTween>(std::move(get), std::move(set), duration);
  n->strength[0] = strength.x, n->strength[1] = strength.y, n->strength[2] = strength.z;
  n->vibrato = static_cast<float>(std::max(vibrato, 1));
  n->randomness = std::clamp(std::isfinite(randomness) ? randomness : 0.0f, 0.0f, 180.0f);
  n->snapping = snapping;
  n->fadeOut = fadeOut;
  n->ease = Ease::Linear;
  return Access::MakeTween(n);
}

}  // namespace

Tween ToFloat(Getter<float> g, Setter<float> s, float end, float d) { return NewValue(std::move(g), std::move(s), end, d, false); }
Tween ToVec2(Getter<Vec2> g, Setter<Vec2> s, Vec2 end, float d) { return NewValue(std::move(g), std::move(s), end, d, false); }
Tween ToVec3(Getter<Vec3> g, Setter<Vec3> s, Vec3 end, float d) { return NewValue(std::move(g), std::move(s), end, d, false); }
Tween ToColor(Getter<Color> g, Setter<Color> s, Color end, float d) { return NewValue(std::move(g), std::move(s), end, d, false); }
Tween FromFloat(Getter<float> g, Setter<float> s, float start, float d) { return NewValue(std::move(g), std::move(s), start, d, true); }
Tween FromVec2(Getter<Vec2> g, Setter<Vec2> s, Vec2 start, float d) { return NewValue(std::move(g), std::move(s), start, d, true); }
Tween FromVec3(Getter<Vec3> g, Setter<Vec3> s, Vec3 start, float d) { return NewValue(std::move(g), std::move(s), start, d, true); }
Tween FromColor(Getter<Color> g, Setter<Color> s, Color start, float d) { return NewValue(std::move(g), std::move(s), start, d, true); }

Tween ToRotation(Getter<Quat> g, Setter<Quat> s, Vec3 endEuler, float d, RotateMode mode) {
  Tween t = NewValue(std::move(g), std::move(s), endEuler, d, false);
  // The cast holds because NewValue makes a ValueTween, and the node is live because it was made
  // one line above.
  static_cast<ValueTween*>(Access::NodeOf(t))->rotateMode = mode;
  return t;
}

Tween Punch(Getter<Vec3> g, Setter<Vec3> s, Vec3 punch, float d, int vibrato, float elasticity) {
  return NewPunch(std::move(g), std::move(s), punch, d, vibrato, elasticity);
}
Tween Punch(Getter<Vec2> g, Setter<Vec2> s, Vec2 punch, float d, int vibrato, float elasticity) {
  return NewPunch(std::move(g), std::move(s), punch, d, vibrato, elasticity);
}
Tween Punch(Getter<float> g, Setter<float> s, float punch, float d, int vibrato, float elasticity) {
  return NewPunch(std::move(g), std::move(s), punch, d, vibrato, elasticity);
}
Tween PunchRotation(Getter<Quat> g, Setter<Quat> s, Vec3 punchEuler, float d, int vibrato, float elasticity) {
  return NewPunch(std::move(g), std::move(s), punchEuler, d, vibrato, elasticity);
}

Tween Shake(Getter<Vec3> g, Setter<Vec3> s, float d, Vec3 strength, int vibrato, float randomness,
            bool snapping, bool fadeOut) {
  return NewShake(std::move(g), std::move(s), d, strength, vibrato, randomness, snapping, fadeOut);
}
Tween Shake(Getter<Vec2> g, Setter<Vec2> s, float d, Vec2 strength, int vibrato, float randomness,
            bool snapping, bool fadeOut) {
  // Shakes keep three strengths whatever the value type, so the third axis gets 0 here.
  return NewShake(std::move(g), std::move(s), d, Vec3{strength, 0}, vibrato, randomness, snapping, fadeOut);
}
Tween ShakeRotation(Getter<Quat> g, Setter<Quat> s, float d, Vec3 strengthEuler, int vibrato,
                    float randomness, bool fadeOut) {
  return NewShake(std::move(g), std::move(s), d, strengthEuler, vibrato, randomness, false, fadeOut);
}

Sequence NewSequence() { return Access::MakeSequence(detail::NewNode<SequenceNode>()); }

Sequence DelayedCall(float delay, std::function<void()> fn, bool unscaled) {
  Sequence s = NewSequence();
  s.AppendInterval(delay).AppendCallback(std::move(fn)).SetUpdate(unscaled);
  return s;
}

// ---- library-wide ------------------------------------------------------------------

void UpdateAll(float scaledDt, float unscaledDt) {
  auto& s = detail::S();
  // A second walk started from a callback would advance roots twice in one frame, so it is
  // refused.
  if (s.updating) {
    Log::Error("tween: UpdateAll called from inside a tween callback; ignored");
    return;
  }
  BusyScope busy;
  s.updating = true;
  // Tweens made by callbacks during this step get their first advance next frame.
  detail::AdvanceRoots(s.roots.size(), scaledDt, unscaledDt);
  s.updating = false;
}

void ResetAll() {
  auto& s = detail::S();
  BusyScope busy;
  for (size_t i = 0; i < s.roots.size(); ++i) {
    Node* r = s.roots[i];
    // The list of roots can still hold tweens that have since joined a sequence; those are left to
    // their root.
    if (!r->parent) detail::SilentKill(r);
  }
  s.dirty = true;
}

void SetDefaultEase(Ease ease) { detail::S().defaultEase = ease; }
Ease DefaultEase() { return detail::S().defaultEase; }

void SetRandomSource(std::function<float()> uniform01) { detail::S().random = std::move(uniform01); }

namespace {

// Says whether a node counts as bound to key. One whose target has expired does not, even if it
// has yet to be killed, nor does a nested one whose root has been killed.
bool Matches(Node* n, const void* key) {
  if (!n->inUse || n->killed || n->key != key) return false;
  if (n->hasLife && n->life.expired()) return false;
  return !detail::RootOf(n)->killed;
}

}  // namespace

bool IsTweening(const void* key) {
  if (!key) return false;
  for (Node* n : detail::S().store) {
    if (!Matches(n, key)) continue;
    // A root counts even while delayed or paused. A nested tween counts from its entry until it is
    // done, so one still waiting for the playhead does not.
    if (!n->parent || (n->entered && !n->done)) return true;
  }
  return false;
}

int Kill(const void* key, bool complete) {
  if (!key) return 0;
  BusyScope busy;
  // Matches are gathered before any is killed, because completing one runs callbacks that may
  // create or kill tweens. Those created meanwhile are not on the list and survive, even under the
  // same key.
  std::vector<std::pair<Node*, uint32_t>> found;
  for (Node* n : detail::S().store)
    if (Matches(n, key)) found.emplace_back(n, n->gen);
  int count = 0;
  for (auto [n, gen] : found) {
    // The generation shows whether a node has been reused since the search, so a new tween in the
    // same memory is neither killed nor counted.
    if (!n->inUse || n->gen != gen || n->killed) continue;  // went with an earlier one
    ++count;
    KillOne(n, complete);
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
