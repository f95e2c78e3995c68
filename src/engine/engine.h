#pragma once
// The engine: scenes, the frame loop, time and routines.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/resources.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace eng {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  std::string name_;
  std::vector<std::shared_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void()>;

// Progress of an asynchronous scene load.
struct AsyncOperation {
  std::string sceneName;
  bool isDone = false;
  float progress = 0;
};

struct RoutineState {
  Routine::Handle root;
  std::weak_ptr<Object> owner;
  Component* ownerRaw = nullptr;
  bool finished = false;
  ~RoutineState();
};

class Engine {
 public:
  explicit Engine(std::unique_ptr<Backend> backend);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running; there is one at a time.
  static Engine& Get();
  static bool Exists();

  Backend& backend() { return *backend_; }

  // ---- scenes
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static bool HasScene(const std::string& name);
  // Every registered scene, in name order.
  static std::vector<std::string> SceneNames();
  // Completes on a later frame, replacing the current scene. Unknown names fail at once.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Builds a scene right now (tests and start-up).
  void LoadSceneNow(const std::string& name);
  // An empty scene to build into by hand (tests).
  void NewEmptyScene(const std::string& name);
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }

  // Runs `build` so that every object it creates wakes only after it returns.
  void Build(const std::function<void()>& build);
  bool building() const { return buildDepth_ > 0; }
  // Wakes an object's components now, even inside a build: for the one
  // service (the save store) that the rest of a scene's build already reads.
  void WakeNow(GameObject* go) {
    if (go && go->activeInHierarchy()) WakeTree(go);
  }
  GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent);

  // ---- frame loop
  // One frame of `realDt` seconds of unscaled time.
  void Step(float realDt);
  void Pause();   // the app goes to the background
  void Resume();  // and comes back
  void Quit();    // OnApplicationQuit, then every object is destroyed
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }
  bool paused() const { return paused_; }

  // ---- lookups over every live object (active scene and kept objects)
  // Each type looked up keeps the list of live components of that type, in
  // registry order, grown as components are added; so a lookup visits only
  // its own type's components.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& [slot, t] : IndexOf<T>().found)
      if (Component* c = live_[slot]; c && !c->destroyed() && (includeInactive || c->isActiveAndEnabled()))
        return static_cast<T*>(t);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& [slot, t] : IndexOf<T>().found)
      if (Component* c = live_[slot]; c && !c->destroyed() && (includeInactive || c->isActiveAndEnabled()))
        out.push_back(static_cast<T*>(t));
    return out;
  }
  GameObject* Find(const std::string& nameOrPath) const;  // active objects only
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  GameObject* FindIncludingInactive(const std::string& nameOrPath) const;
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;

  // ---- time: Step advances the clocks; the rest of the game reads them
  float time() const { return time_; }  // scaled seconds since start
  float unscaledTime() const { return unscaledTime_; }
  float realtimeSinceStartup() const { return realtimeSinceStartup_; }
  float deltaTime() const { return deltaTime_; }  // scaled; the fixed step inside FixedUpdate
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  float timeScale() const { return timeScale_; }
  int frameCount() const { return frameCount_; }
  // A negative scale stops scaled time, as 0 does.
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }

  // Hooks the UI and audio modules install.
  std::function<void()> uiEventHook;
  std::function<void(float)> audioHook;
  std::function<void()> preRenderHook;

  // ---- internal
  enum StepKind { kFixedStep, kFrameStep, kLateStep, kStepKinds };
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  void QueueDestroy(GameObject* go);
  void QueueDestroy(Component* c);
  void DestroyAfter(GameObject* go, float seconds);
  void MoveToPersistent(GameObject* go);
  RoutineHandle StartRoutine(Component* owner, Routine r);
  void StopRoutines(const Component* owner);
  void StopRoutinesOfObject(const GameObject* go);
  void StopRoutine(const RoutineHandle& h);
  Scene* sceneForNewObjects() { return active_.get(); }
  void Wake(GameObject* go);
  void ActivationChanged(GameObject* go, bool nowActive);
  // Something may have become ready to start (registered, woken, activated, enabled).
  void NoteStartsPending() { startsPending_ = true; }
  size_t routineCount() const { return routines_.size(); }
  size_t liveComponentCount() const;

 private:
  void CompleteSceneLoad();
  void RunStarts();
  void ResumeRoutines(WaitKind phase);
  void ProcessDestroyQueue();
  void DestroyNow(GameObject* go);
  // OnDisable for each of the object's components that had OnEnable.
  static void DisableComponents(GameObject& go);
  void DestroyComponentNow(Component* c);
  void ClearScene(Scene& s);
  void WakeTree(GameObject* go);
  void CompactLive();
  // Calls `fn` on every component that was live when the pass began and is
  // active and enabled (and started, where asked); one added meanwhile
  // waits for the next pass.
  template <class Fn>
  void ForEachLiveComponent(bool startedOnly, Fn&& fn);
  // Update, FixedUpdate or LateUpdate (`step` the matching kNo... bit) of every
  // started live component that has one, in registry order.
  template <class Fn>
  void ForEachStep(StepKind kind, Fn&& fn);

  // The live components of one looked-up type: registry slot and the T part.
  struct TypeIndex {
    std::vector<std::pair<uint32_t, void*>> found;
    size_t scanned = 0;  // registry slots looked at so far
  };
  static size_t NewTypeSlot();
  template <class T>
  static size_t TypeSlot() {
    static const size_t slot = NewTypeSlot();
    return slot;
  }
  template <class T>
  TypeIndex& IndexOf() const {
    const size_t slot = TypeSlot<T>();
    if (slot >= typeIndex_.size()) typeIndex_.resize(slot + 1);
    TypeIndex& ix = typeIndex_[slot];
    for (; ix.scanned < live_.size(); ++ix.scanned)
      if (Component* c = live_[ix.scanned])
        if (T* t = FastCast<T>(c)) ix.found.emplace_back(uint32_t(ix.scanned), static_cast<void*>(t));
    return ix;
  }
  // Renumbers the indexes after CompactLive moved slot `old` to `remap[old]`
  // (-1: the slot was empty and is gone).
  void RemapTypeIndexes(const std::vector<int>& remap);

  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<Component*> live_;
  size_t liveHoles_ = 0;
  // Per step kind, the registry slots of the components that may have that
  // step, ascending: a frame visits only these. A class found to have none
  // (its first call says so) drops out of the list on the next pass.
  std::vector<uint32_t> stepSlots_[kStepKinds];
  int compactions_ = 0;  // a pass stops if the registry is renumbered under it
  mutable std::vector<TypeIndex> typeIndex_;
  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  std::vector<std::pair<float, Ref<GameObject>>> timedDestroys_;
  std::vector<std::weak_ptr<GameObject>> pendingWake_;
  std::string pendingLoad_;
  std::shared_ptr<AsyncOperation> pendingOp_;
  int loadRequestedFrame_ = -1;
  int buildDepth_ = 0;
  float fixedAccumulator_ = 0;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool quitting_ = false;
  // Whether a component may be waiting for its Start; the scan runs only then.
  bool startsPending_ = true;

  // A frame longer than this (a stall, a breakpoint) counts as this long.
  static constexpr float kMaximumDeltaTime = 0.3333f;
  float time_ = 0;
  float unscaledTime_ = 0;
  float realtimeSinceStartup_ = 0;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1;
  int frameCount_ = 0;
};

// Static views of the running engine's clocks, as game code reads them.
struct Time {
  static float time() { return Engine::Get().time(); }
  static float unscaledTime() { return Engine::Get().unscaledTime(); }
  static float deltaTime() { return Engine::Get().deltaTime(); }
  static float unscaledDeltaTime() { return Engine::Get().unscaledDeltaTime(); }
  static float realtimeSinceStartup() { return Engine::Get().realtimeSinceStartup(); }
  static float timeScale() { return Engine::Get().timeScale(); }
  static void SetTimeScale(float s) { Engine::Get().SetTimeScale(s); }
  static int frameCount() { return Engine::Get().frameCount(); }
  static float fixedDeltaTime() { return Engine::Get().fixedDeltaTime(); }
};

struct SceneManager {
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) {
    return Engine::Get().LoadSceneAsync(name);
  }
  static const std::string& ActiveSceneName() { return Engine::Get().activeScene().name(); }
};

struct Screen {
  static float width() { return Engine::Get().backend().ScreenSize().x; }
  static float height() { return Engine::Get().backend().ScreenSize().y; }
};

template <class T> T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Get().FindObjectOfType<T>(includeInactive);
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Get().FindObjectsOfType<T>(includeInactive);
}

}  // namespace eng
