/*
 * Runs the game loop: scenes are built, their objects woken, components stepped and coroutines
 * resumed, and destroyed objects are torn down at the end of the frame. Step drives all this in a
 * fixed order. Components sit in live_ by slot number; destruction leaves a hole there, and
 * CompactLive closes the holes and renumbers the lists that refer to slots. Creation goes through
 * Build, which delays waking until the outermost build is done. Routines record what they wait for
 * in their promise, and ResumeRoutines checks it against the frame count and clocks.
 */
#include "engine/engine.h"

#include <algorithm>
#include <atomic>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/tween/tween.h"

namespace eng {

namespace {
Engine* g_current = nullptr;

// The table is made on first use, so scenes can be registered during static initialization in
// whatever order the files run.
std::map<std::string, SceneBuilder>& SceneTable() {
  static std::map<std::string, SceneBuilder> t;
  return t;
}

// Follows child links to the innermost routine, which holds the wait that decides when the whole
// chain goes on.
Routine::Handle Leaf(Routine::Handle h) {
  while (h && h.promise().child) h = h.promise().child;
  return h;
}
}  // namespace

// ---- routines -----------------------------------------------------------------

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::NextFrame;
  // The frame is noted so that the wait cannot end in the frame it began: ResumeRoutines asks for
  // a smaller number than the current count.
  frame = Engine::Get().frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  wait = WaitKind::EndOfFrame;
  frame = Engine::Get().frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Seconds s) {
  wait = WaitKind::Seconds;
  // Counted in scaled time: a wait of 2 begun at time 10 ends once time reaches 12, and gets no
  // nearer while the time scale is 0.
  until = Engine::Get().time() + s.value;
  frame = Engine::Get().frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(RealSeconds s) {
  wait = WaitKind::RealSeconds;
  // Uses the clock that takes neither the time scale nor the frame time cap.
  until = Engine::Get().realtimeSinceStartup() + s.value;
  frame = Engine::Get().frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(Until&& u) {
  wait = WaitKind::Until;
  condition = std::move(u.condition);
  frame = Engine::Get().frameCount();
  return {};
}

std::suspend_always Routine::promise_type::await_transform(While&& w) {
  wait = WaitKind::Until;
  // Stored as the opposite Until, so ResumeRoutines needs no separate case for it.
  condition = [c = std::move(w.condition)] { return !c(); };
  frame = Engine::Get().frameCount();
  return {};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& r) {
  // The temporary keeps owning the child frame until the co_await finishes.
  return ChildAwaiter{r.handle};
}

RoutineState::~RoutineState() {
  // Destroying the root frame also destroys the child routine temporaries it holds, and so their
  // frames.
  if (root) root.destroy();
}

bool RoutineHandle::running() const {
  // The handle does not keep the state alive; once the engine has swept the routine, the lock
  // fails and this gives false.
  auto s = state_.lock();
  return s && !s->finished;
}

// ---- engine -------------------------------------------------------------------

Engine::Engine(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)), active_(std::make_unique<Scene>("")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
  g_current = this;
  Input::Reset();
}

Engine::~Engine() {
  // Quitting comes before g_current is cleared, so callbacks run during teardown can still reach
  // the engine through Get.
  if (!quitting_) Quit();
  tween::ResetAll();
  routines_.clear();
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Get() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}
bool Engine::Exists() { return g_current != nullptr; }

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { SceneTable()[name] = std::move(builder); }
bool Engine::HasScene(const std::string& name) { return SceneTable().count(name) > 0; }
std::vector<std::string> Engine::SceneNames() {
  std::vector<std::string> out;
  for (const auto& [name, builder] : SceneTable()) out.push_back(name);
  return out;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not a scene of this game");
    return nullptr;
  }
  if (pendingOp_) pendingOp_->progress = 0.9f;  // superseded; the newest request wins
  pendingLoad_ = name;
  pendingOp_ = std::make_shared<AsyncOperation>();
  pendingOp_->sceneName = name;
  pendingOp_->progress = 0.1f;
  // Step completes the load only when the frame count has passed this number, so a request made in
  // frame 7 is served in frame 8 at the earliest.
  loadRequestedFrame_ = frameCount_;
  return pendingOp_;
}

void Engine::LoadSceneNow(const std::string& name) {
  if (!HasScene(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not a scene of this game");
    return;
  }
  pendingLoad_ = name;
  if (!pendingOp_) {
    pendingOp_ = std::make_shared<AsyncOperation>();
    pendingOp_->sceneName = name;
  }
  CompleteSceneLoad();
}

void Engine::NewEmptyScene(const std::string& name) {
  ClearScene(*active_);
  active_ = std::make_unique<Scene>(name);
}

void Engine::CompleteSceneLoad() {
  // The request is taken out before the builder runs, so a builder that asks for yet another scene
  // leaves a fresh request behind instead of having it wiped.
  std::string name = std::exchange(pendingLoad_, {});
  auto op = std::exchange(pendingOp_, {});
  ClearScene(*active_);
  active_ = std::make_unique<Scene>(name);
  // Time saved up under the old scene must not give the new one extra fixed steps.
  fixedAccumulator_ = 0;
  // A copy, so the function being run survives if the builder registers the same scene name again.
  const SceneBuilder builder = SceneTable()[name];
  Build(builder);
  if (op) {
    op->progress = 1;
    op->isDone = true;
  }
}

// Runs a creation function with waking held back. Builds nest: an Instantiate inside a scene
// builder brings the depth to 2, and falling back to 1 wakes nothing, so objects see a finished
// scene when they wake. An exception still undoes the depth count, or later builds would never
// reach 0 and wake their objects.
void Engine::Build(const std::function<void()>& build) {
  ++buildDepth_;
  try {
    build();
  } catch (...) {
    --buildDepth_;
    throw;
  }
  if (--buildDepth_ == 0) {
    // Objects wake in creation order; waking may create more, which join the queue.
    for (size_t i = 0; i < pendingWake_.size(); ++i) {
      // The queue holds weak references; an object freed in the meantime is skipped. A build
      // started from a wake callback drains and clears the queue itself, which ends this loop.
      // Going over an object twice is harmless because WakeTree checks flags on each component.
      auto sp = pendingWake_[i].lock();
      if (sp && !sp->destroyed()) WakeTree(sp.get());
    }
    pendingWake_.clear();
  }
}

GameObject* Engine::Instantiate(const Template& t, Transform* parent) {
  GameObject* root = nullptr;
  Build([&] { root = t(parent); });
  return root;
}

GameObject* Engine::Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
  GameObject* root = nullptr;
  // Position and rotation are set inside the build, before anything wakes, so Awake already sees
  // the final placement. The template may return null.
  Build([&] {
    root = t(parent);
    if (root) {
      root->transform().SetPosition(position);
      root->transform().SetRotation(rotation);
    }
  });
  return root;
}

void Engine::Wake(GameObject* go) {
  if (building()) {
    pendingWake_.push_back(std::static_pointer_cast<GameObject>(go->shared_from_this()));
    return;
  }
  if (go->activeInHierarchy()) WakeTree(go);
}

void Engine::WakeTree(GameObject* go) {
  if (!go->activeInHierarchy() || go->destroyed()) return;
  // Index loops: a component may add components or children while it wakes.
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->destroyed()) continue;
    if (!c->awoken_) {
      // Set before the call, so that a nested WakeTree from inside Awake does not run it a second
      // time.
      c->awoken_ = true;
      startsPending_ = true;
      c->Awake();
    }
    // Everything is checked again because Awake may have disabled or destroyed the component or
    // switched its object off.
    if (c->enabled_ && !c->onEnableCalled_ && !c->destroyed() && go->activeInHierarchy()) {
      c->onEnableCalled_ = true;
      c->OnEnable();
    }
  }
  for (size_t i = 0; i < go->transform_->children_.size(); ++i) WakeTree(&go->transform_->children_[i]->gameObject());
}

void Engine::ActivationChanged(GameObject* go, bool nowActive) {
  if (nowActive) {
    startsPending_ = true;
    if (building()) {
      pendingWake_.push_back(std::static_pointer_cast<GameObject>(go->shared_from_this()));
      return;
    }
    WakeTree(go);
    return;
  }
  // Going inactive: OnDisable runs and the object's routines end, down the
  // subtree as far as it goes inactive with it.
  std::function<void(GameObject*)> off = [&](GameObject* g) {
    DisableComponents(*g);
    StopRoutinesOfObject(g);
    // A child whose own flag is off was inactive before this change, so its subtree is left alone.
    for (Transform* ch : g->transform_->children_)
      if (ch->gameObject().activeSelf_) off(&ch->gameObject());
  };
  off(go);
}

void Engine::RegisterComponent(Component* c) {
  // Transforms stay out of live_, so the start, step and pause passes do not visit them.
  if (FastCast<Transform>(c)) return;
  c->registryIndex_ = int(live_.size());
  // Each new component enters every step list under its slot number; ForEachStep later drops it
  // from the lists whose step it doesn't have.
  for (auto& slots : stepSlots_) slots.push_back(uint32_t(live_.size()));
  live_.push_back(c);
  startsPending_ = true;
}

void Engine::UnregisterComponent(Component* c) {
  if (c->registryIndex_ >= 0 && size_t(c->registryIndex_) < live_.size() && live_[size_t(c->registryIndex_)] == c) {
    // Leaves a hole instead of erasing: loops over live_ may be running, and the step lists and
    // type indexes still refer to the later slots by number.
    live_[size_t(c->registryIndex_)] = nullptr;
    ++liveHoles_;
  }
  c->registryIndex_ = -1;
}

size_t Engine::liveComponentCount() const { return live_.size() - liveHoles_; }

// Closes the holes in live_ while keeping the order. For slots {A, null, B} the remap is {0, -1,
// 1}: B moves to slot 1 and the size becomes 2. Everything that stores slot numbers must be
// remapped here before it is used again.
void Engine::CompactLive() {
  if (liveHoles_ == 0) return;
  std::vector<int> remap(live_.size(), -1);
  size_t w = 0;
  for (size_t r = 0; r < live_.size(); ++r)
    if (live_[r]) {
      remap[r] = int(w);
      live_[w] = live_[r];
      live_[w]->registryIndex_ = int(w);
      ++w;
    }
  live_.resize(w);
  liveHoles_ = 0;
  // Tells a ForEachStep pass further up the call stack that its slot numbers no longer hold.
  ++compactions_;
  RemapTypeIndexes(remap);
  for (auto& slots : stepSlots_) {
    size_t kept = 0;
    for (uint32_t slot : slots)
      if (const int to = remap[slot]; to >= 0) slots[kept++] = uint32_t(to);
    slots.resize(kept);
  }
}

size_t Engine::NewTypeSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

// Renumbers the per-type lists of found components after a compaction. The scanned mark says how
// many slots of live_ were already looked at, so it has to shrink by the holes before it. With
// remap {0, -1, 1}, a mark of 3 becomes 2 and a mark of 2 becomes 1.
void Engine::RemapTypeIndexes(const std::vector<int>& remap) {
  for (TypeIndex& ix : typeIndex_) {
    size_t w = 0;
    for (const auto& [slot, t] : ix.found)
      if (const int to = remap[slot]; to >= 0) ix.found[w++] = {uint32_t(to), t};
    ix.found.resize(w);
    // Usually every slot was looked at; else count the kept ones before the mark.
    size_t scanned = 0;
    if (ix.scanned == remap.size() && !remap.empty()) {
      for (size_t r = remap.size(); r-- > 0;)
        if (remap[r] >= 0) {
          // New numbers rise with the old ones, so the last kept slot's new number plus one is the
          // count of kept slots.
          scanned = size_t(remap[r]) + 1;
          break;
        }
    } else {
      for (size_t r = 0; r < ix.scanned; ++r) scanned += remap[r] >= 0;
    }
    ix.scanned = scanned;
  }
}

template <class Fn>
void Engine::ForEachLiveComponent(bool startedOnly, Fn&& fn) {
  // By index: a component may add others, which can move the list.
  const size_t n = live_.size();
  // The callback may leave holes, hence the null check; components added during the pass lie
  // beyond n and are not visited.
  for (size_t i = 0; i < n; ++i)
    if (Component* c = live_[i]; c && (c->started_ || !startedOnly) && c->isActiveAndEnabled()) fn(*c);
}

template <class Fn>
void Engine::ForEachStep(StepKind kind, Fn&& fn) {
  // Indexed by StepKind, so the order must follow that enum.
  static constexpr uint8_t kBits[kStepKinds] = {Component::kNoFixedUpdate, Component::kNoUpdate, Component::kNoLateUpdate};
  const uint8_t step = kBits[kind];
  std::vector<uint32_t>& slots = stepSlots_[kind];
  // By index: a step may register components, which appends to the list
  // (they wait for the next pass) and can move it.
  const size_t n = slots.size();
  // If a callback loads or clears a scene, CompactLive may rewrite both live_ and this list;
  // comparing the count after each call stops the pass before it uses a stale slot.
  const int compactions = compactions_;
  size_t gone = 0;
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[slots[i]];
    // Holes and components without this step are only counted here; removing them now would shift
    // the entries still to be visited.
    if (!c || (c->noSteps_ & step)) {
      ++gone;
      continue;
    }
    if (c->started_ && c->isActiveAndEnabled()) {
      fn(*c);
      if (compactions != compactions_) return;  // a scene was cleared under the pass
    }
  }
  if (gone == 0) return;
  const auto end = slots.begin() + std::ptrdiff_t(n);
  // Only the first n entries are swept; those appended during the pass stay in the list for the
  // next one.
  slots.erase(std::remove_if(slots.begin(), end, [&](uint32_t slot) { return !live_[slot] || (live_[slot]->noSteps_ & step); }), end);
}

void Engine::RunStarts() {
  // A component becomes ready to start only by one of the events that note
  // it; with none since the last scan, no component can be waiting.
  if (!startsPending_) return;
  // Cleared before the scan, so a Start that registers or activates something raises it again for
  // the next call. The loop reads the size anew each time, so components added and woken meanwhile
  // can start in this same scan.
  startsPending_ = false;
  for (size_t i = 0; i < live_.size(); ++i) {
    Component* c = live_[i];
    if (c && !c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::Step(float realDt) {
  if (quitting_) return;
  // A negative time step counts as zero, so the clocks never run backwards.
  if (realDt < 0) realDt = 0;
  // 1. input and time
  backend_->PollEvents();
  Input::BeginFrame();
  ++frameCount_;
  // The cap holds for the scaled and unscaled clocks, while realtimeSinceStartup_ takes the full
  // step. Below the cap, a frame of 0.02 at time scale 0.5 advances time_ by 0.01.
  unscaledDeltaTime_ = std::min(realDt, kMaximumDeltaTime);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  realtimeSinceStartup_ += realDt;
  // 2. UI events
  if (uiEventHook) uiEventHook();
  // 3. a pending scene load completes on a later frame than it was asked for
  if (!pendingLoad_.empty() && frameCount_ > loadRequestedFrame_) CompleteSceneLoad();
  // 4. first frame
  RunStarts();
  // 5. fixed steps of scaled time
  fixedAccumulator_ += deltaTime_;
  int steps = 0;
  const float frameDelta = deltaTime_;
  // If a fixed step is 0.02, a saved-up 0.05 gives two steps and leaves 0.01 for a later frame. At
  // time scale 0 no step runs, even with time left over.
  while (timeScale_ > 0 && fixedAccumulator_ >= fixedDeltaTime_ && steps < 10) {
    fixedAccumulator_ -= fixedDeltaTime_;
    ++steps;
    // FixedUpdate reads the fixed step through the same field; the frame's own value is put back
    // after the loop for Update and the tweens.
    deltaTime_ = fixedDeltaTime_;
    ForEachStep(kFixedStep, [](Component& c) { c.FixedUpdate(); });
  }
  if (steps == 10) fixedAccumulator_ = 0;  // never spiral after a long stall
  deltaTime_ = frameDelta;
  // 6. per frame, then waiting routines
  ForEachStep(kFrameStep, [](Component& c) { c.Update(); });
  // This phase also serves the waits on seconds, real seconds and conditions, after every Update
  // of the frame.
  ResumeRoutines(WaitKind::NextFrame);
  // 7. tweens and sound
  tween::UpdateAll(deltaTime_, unscaledDeltaTime_);
  if (audioHook) audioHook(unscaledDeltaTime_);
  // 8. late step and drawing
  ForEachStep(kLateStep, [](Component& c) { c.LateUpdate(); });
  if (preRenderHook) preRenderHook();
  backend_->Render(*this);
  // 9. end of frame
  ResumeRoutines(WaitKind::EndOfFrame);
  // Due objects are queued and their reference emptied, so the erase below drops them together
  // with entries whose object is already gone. The times are in scaled time.
  for (auto& [at, ref] : timedDestroys_)
    if (at <= time_ && ref) QueueDestroy(ref.get()), ref.reset();
  timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(), [](auto& p) { return !p.second; }),
                       timedDestroys_.end());
  ProcessDestroyQueue();
  // Holes are closed here, after the frame's passes over live_ have ended.
  CompactLive();
}

// Takes over the coroutine and runs it at once up to its first wait. The state owns the frame from
// the start, so a routine refused because its owner is inactive or destroyed is freed on return.
// The handle given back for a refused or empty routine is empty.
RoutineHandle Engine::StartRoutine(Component* owner, Routine r) {
  auto st = std::make_shared<RoutineState>();
  st->root = r.release();
  if (!st->root) return {};
  st->owner = owner->weak_from_this();
  st->ownerRaw = owner;
  if (!owner->gameObject().activeInHierarchy() || owner->destroyed()) {
    Log::Error("Routine couldn't be started because the game object '" + owner->name() + "' is inactive!");
    st->finished = true;
    return {};
  }
  // Listed before the first resume, so the routine's opening part can already be stopped through
  // its owner.
  routines_.push_back(st);
  RoutineHandle h(st);
  st->root.resume();
  auto& p = st->root.promise();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& e) {
      Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
      Log::Error("Routine failed");
    }
    st->finished = true;
  }
  if (st->root.done()) st->finished = true;
  return h;
}

// Resumes each routine whose wait ends in this phase. The count is fixed at the start, so routines
// started meanwhile wait for a later pass; the second bound covers a routine that quits the engine
// and empties the list. The local shared pointer keeps the running frame alive even then.
void Engine::ResumeRoutines(WaitKind phase) {
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    std::shared_ptr<RoutineState> st = routines_[i];
    if (st->finished) continue;
    auto owner = st->owner.lock();
    // An inactive or lost owner ends the routine for good; it does not pick up again when the
    // object is reactivated.
    if (!owner || owner->destroyed() || !st->ownerRaw->gameObject().activeInHierarchy()) {
      st->finished = true;
      continue;
    }
    Routine::Handle leaf = Leaf(st->root);
    auto& p = leaf.promise();
    bool ready = false;
    switch (p.wait) {
      case WaitKind::EndOfFrame:
        // No frame check here: a routine that reaches this wait during Update of frame 7 goes on
        // at the end of frame 7.
        ready = phase == WaitKind::EndOfFrame;
        break;
      case WaitKind::NextFrame:
        // A wait noted in frame 7 is ready from frame 8 on.
        ready = phase == WaitKind::NextFrame && p.frame < frameCount_;
        break;
      case WaitKind::Seconds:
        ready = phase == WaitKind::NextFrame && p.frame < frameCount_ && time_ >= p.until;
        break;
      case WaitKind::RealSeconds:
        ready = phase == WaitKind::NextFrame && p.frame < frameCount_ && realtimeSinceStartup_ >= p.until;
        break;
      case WaitKind::Until:
        ready = phase == WaitKind::NextFrame && p.frame < frameCount_ && p.condition && p.condition();
        break;
      case WaitKind::None:
        ready = false;
        break;
    }
    if (!ready) continue;
    // Cleared first, because the resumed code sets its next wait in the promise before it suspends
    // again.
    p.wait = WaitKind::None;
    leaf.resume();
    // Errors surface on whichever frame raised them.
    for (Routine::Handle h = st->root; h; h = h.promise().child)
      if (h.promise().error) {
        try {
          std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
          Log::Error(std::string("Routine failed: ") + e.what());
        } catch (...) {
          Log::Error("Routine failed");
        }
        st->finished = true;
        break;
      }
    if (st->root.done()) st->finished = true;
  }
  // Sweep finished routines; nothing is executing here.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s->finished; }), routines_.end());
}

void Engine::StopRoutine(const RoutineHandle& h) {
  // Only marks it: a routine may stop itself, and its frame must not be destroyed while it runs.
  // ResumeRoutines sweeps it later.
  if (auto s = h.state_.lock()) s->finished = true;
}

void Engine::StopRoutines(const Component* owner) {
  for (auto& st : routines_)
    if (st->ownerRaw == owner) st->finished = true;
}

void Engine::StopRoutinesOfObject(const GameObject* go) {
  // The lock is tested before ownerRaw is followed, since the raw pointer may outlive the
  // component.
  for (auto& st : routines_)
    if (!st->finished && st->owner.lock() && &st->ownerRaw->gameObject() == go) st->finished = true;
}

void Engine::QueueDestroy(GameObject* go) {
  if (!go || go->destroyed() || go->pendingDestroy_) return;
  // Keeps an object asked for twice from being queued twice.
  go->pendingDestroy_ = true;
  destroyQueue_.push_back(Ref<GameObject>(go));
}

void Engine::QueueDestroy(Component* c) {
  if (!c || c->destroyed()) return;
  destroyComponentQueue_.push_back(Ref<Component>(c));
}

void Engine::DestroyAfter(GameObject* go, float seconds) {
  if (!go) return;
  // Without a delay the object goes into the ordinary queue. Otherwise a delay of 2 at time 5 is
  // due at the end of the first frame whose time reaches 7.
  if (seconds <= 0) {
    QueueDestroy(go);
    return;
  }
  timedDestroys_.push_back({time_ + seconds, Ref<GameObject>(go)});
}

void Engine::ProcessDestroyQueue() {
  // OnDestroy may queue more; keep going until the queue is empty.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    // The list is swapped out first, so callbacks can queue more without changing the one being
    // walked. Components go before objects in each round.
    auto comps = std::exchange(destroyComponentQueue_, {});
    for (auto& r : comps)
      if (Component* c = r.get()) DestroyComponentNow(c);
    auto objs = std::exchange(destroyQueue_, {});
    for (auto& r : objs)
      if (GameObject* g = r.get()) DestroyNow(g);
  }
}

// Ends one component while its object lives on. OnDisable runs only if OnEnable did, and OnDestroy
// only if Awake did; both run before the destroyed mark is set and the component leaves the
// registry.
void Engine::DestroyComponentNow(Component* c) {
  GameObject& go = c->gameObject();
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  c->destroyed_ = true;
  UnregisterComponent(c);
  for (auto& st : routines_)
    if (st->ownerRaw == c) st->finished = true;
  auto& v = go.components_;
  auto it = std::find_if(v.begin(), v.end(), [&](auto& sp) { return sp.get() == c; });
  if (it != v.end()) {
    auto keep = *it;  // released when this function returns
    v.erase(it);
  }
}

void Engine::DisableComponents(GameObject& go) {
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c->onEnableCalled_) {
      c->onEnableCalled_ = false;
      c->OnDisable();
    }
  }
}

// Tears down an object with its subtree in two passes. The callbacks run through the whole tree
// first and the destroyed marks follow, so an OnDestroy can still use its parents and children as
// undestroyed objects. A shared pointer holds the tree until the links to it are cut.
void Engine::DestroyNow(GameObject* go) {
  std::shared_ptr<GameObject> keep = std::static_pointer_cast<GameObject>(go->shared_from_this());
  // Disable and destroy the whole subtree first, children after parents.
  std::function<void(GameObject*)> teardown = [&](GameObject* g) {
    DisableComponents(*g);
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->awoken_ && !c->destroyed_ && !FastCast<Transform>(c)) c->OnDestroy();
    }
    for (size_t i = 0; i < g->transform_->children_.size(); ++i) teardown(&g->transform_->children_[i]->gameObject());
  };
  teardown(go);
  std::function<void(GameObject*)> mark = [&](GameObject* g) {
    g->destroyed_ = true;
    for (auto& c : g->components_) {
      c->destroyed_ = true;
      UnregisterComponent(c.get());
    }
    // Routines left running by the callbacks end here, before their frames could be resumed on a
    // destroyed object.
    StopRoutinesOfObject(g);
    for (Transform* ch : g->transform_->children_) mark(&ch->gameObject());
  };
  mark(go);
  // Unlink from the parent or the scene; `keep` frees the tree on return.
  Transform* t = go->transform_;
  if (t->parent_) {
    auto& kids = t->parent_->children_;
    kids.erase(std::remove(kids.begin(), kids.end(), t), kids.end());
    // The parent keeps two lists, plain transform pointers and the owning pointers to the objects;
    // both must lose the entry.
    auto& owned = t->parent_->gameObject().ownedChildren_;
    owned.erase(std::remove_if(owned.begin(), owned.end(), [&](auto& sp) { return sp.get() == go; }), owned.end());
    t->parent_ = nullptr;
    t->Edited();
    go->RefreshActive();
  } else if (Scene* sc = go->scene_) {
    auto& roots = sc->roots_;
    roots.erase(std::remove_if(roots.begin(), roots.end(), [&](auto& sp) { return sp.get() == go; }), roots.end());
  }
}

void Engine::ClearScene(Scene& s) {
  auto roots = s.roots_;  // copy: teardown edits the list
  for (auto& r : roots)
    if (!r->destroyed()) DestroyNow(r.get());
  s.roots_.clear();
  // Anything queued for destruction in that scene is gone already.
  CompactLive();
}

// Moves an object to the scene that survives loads. Scenes list only roots, so a child is detached
// from its parent first.
void Engine::MoveToPersistent(GameObject* go) {
  if (go->keptAcrossLoads()) return;
  if (go->transform().parent()) go->transform().SetParent(nullptr, true);
  Scene* from = go->scene();
  std::shared_ptr<GameObject> self;
  if (from) {
    auto& roots = from->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& sp) { return sp.get() == go; });
    if (it != roots.end()) {
      // Ownership is taken before the erase, which could otherwise free the object between the two
      // lists.
      self = *it;
      roots.erase(it);
    }
  }
  if (!self) self = std::static_pointer_cast<GameObject>(go->shared_from_this());
  persistent_->roots_.push_back(self);
  go->SetSceneRecursive(persistent_.get());
}

void Engine::Pause() {
  if (paused_) return;
  paused_ = true;
  // False takes in components that have not started yet, provided they are active and enabled.
  ForEachLiveComponent(false, [](Component& c) { c.OnApplicationPause(true); });
}

void Engine::Resume() {
  if (!paused_) return;
  paused_ = false;
  ForEachLiveComponent(false, [](Component& c) { c.OnApplicationPause(false); });
}

// Components hear of the quit while both scenes are still whole; then the active scene goes before
// the persistent one. The queue is drained afterwards for whatever the teardown callbacks added.
// Later calls return at once, and so does Step.
void Engine::Quit() {
  if (quitting_) return;
  ForEachLiveComponent(false, [](Component& c) { c.OnApplicationQuit(); });
  quitting_ = true;
  ClearScene(*active_);
  ClearScene(*persistent_);
  ProcessDestroyQueue();
  for (auto& st : routines_) st->finished = true;
  routines_.clear();
  tween::ResetAll();
}

// Finds an active object by name or path, in the active scene before the persistent one. A slash
// anywhere makes it a path: "/UI/Menu" loses its leading slash, "UI" must be a root, and "Menu" is
// looked up below it. A plain name is searched depth first, and an inactive object hides its whole
// subtree.
GameObject* Engine::Find(const std::string& nameOrPath) const {
  GameObject* found = nullptr;
  bool isPath = nameOrPath.find('/') != std::string::npos;
  std::string path = nameOrPath;
  if (isPath && path[0] == '/') path = path.substr(1);
  for (Scene* sc : {active_.get(), persistent_.get()}) {
    for (auto& r : sc->roots_) {
      if (r->destroyed()) continue;
      if (isPath) {
        auto slash = path.find('/');
        if (r->name() != path.substr(0, slash)) continue;
        Transform* t = slash == std::string::npos ? &r->transform() : r->transform().Find(path.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        continue;
      }
      std::function<bool(GameObject*)> dfs = [&](GameObject* g) {
        if (!g->activeSelf()) return false;
        if (g->name() == nameOrPath && !g->destroyed()) {
          found = g;
          return true;
        }
        for (Transform* c : g->transform().children())
          if (dfs(&c->gameObject())) return true;
        return false;
      };
      if (dfs(r.get())) return found;
    }
  }
  return nullptr;
}

// Compares the text with object names only, so a path is not split here. The first match in
// ForEachObject's order wins.
GameObject* Engine::FindIncludingInactive(const std::string& nameOrPath) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& g) {
    if (!found && g.name() == nameOrPath) found = &g;
  });
  return found;
}

// Visits parents before their children, inactive objects included, and skips destroyed ones with
// their subtrees. The index loops read the sizes anew, so the callback may add objects.
void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  std::function<void(GameObject*)> dfs = [&](GameObject* g) {
    if (g->destroyed()) return;
    fn(*g);
    for (size_t i = 0; i < g->transform().children().size(); ++i) dfs(&g->transform().children()[i]->gameObject());
  };
  for (Scene* sc : {active_.get(), persistent_.get()})
    for (size_t i = 0; i < sc->roots_.size(); ++i) dfs(sc->roots_[i].get());
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& g) {
    // The walk cannot be cut short, so the test on found keeps the first match.
    if (!found && g.CompareTag(tag) && g.activeInHierarchy()) found = &g;
  });
  return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  ForEachObject([&](GameObject& g) {
    if (g.CompareTag(tag) && g.activeInHierarchy()) out.push_back(&g);
  });
  return out;
}

// The answer for back ends that don't override it; false tells the caller that nothing was opened.
bool Backend::OpenURL(const std::string& url) {
  Log::Warning("No web browser on this platform; not opened: " + url);
  return false;
}

bool HeadlessBackend::OpenURL(const std::string& url) {
  // Records the address instead of opening it and reports success, so callers go on as they would
  // with a browser.
  openedUrls.push_back(url);
  Log::Info("Headless: would open " + url + " in the system browser");
  return true;
}

}  // namespace eng
