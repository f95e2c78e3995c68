#pragma once
// One live component of type T per run, reached through Instance().
#include <mutex>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/reset.h"

namespace ember {

template <class T>
class Singleton : public eng::Component {
 public:
  static T* Instance() {
    (void)&reset_;  // registers the reset with the first use
    if (shuttingDown_) {
      eng::Log::Warning("[Singleton] Instance '" + TypeNameOf() + "' already destroyed. Returning null.");
      return nullptr;
    }
    // Recursive: a T whose creation reaches Instance() again must not deadlock.
    std::lock_guard<std::recursive_mutex> lock(lockObj_);
    if (T* live = instance_.get()) return live;
    if (T* found = eng::FindObjectOfType<T>(true)) {
      instance_ = found;
      return found;
    }
    auto* go = eng::GameObject::Create(TypeNameOf() + " (Singleton)");
    T* made = go->AddComponent<T>();
    instance_ = made;
    eng::DontDestroyOnLoad(go);
    return made;
  }
  static bool Exists() { return instance_.get() != nullptr; }

  void Awake() override {
    (void)&reset_;
    if (T* live = instance_.get(); live && live != this) {
      duplicate_ = true;
      eng::Destroy(&gameObject());
      return;
    }
    instance_ = static_cast<T*>(this);
    gameObject().SetName(TypeNameOf() + " (Singleton)");
    eng::DontDestroyOnLoad(&gameObject());
  }
  void OnApplicationQuit() override { shuttingDown_ = true; }

 protected:
  bool duplicate_ = false;  // this copy is on its way out

 private:
  static std::string TypeNameOf() { return T::StaticTypeName(); }
  static inline eng::Ref<T> instance_;
  static inline std::recursive_mutex lockObj_;
  static inline bool shuttingDown_ = false;
  static inline eng::AutoReset reset_{"ember.singleton." + T::StaticTypeName(), [] {
                                        instance_.reset();
                                        shuttingDown_ = false;
                                      }};
};

}  // namespace ember
