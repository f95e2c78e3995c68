#pragma once
// Weak handles to scene objects. Scenes own their objects; every other
// holder keeps a Ref, which reads as empty once the object is destroyed.
#include <memory>

namespace eng {

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  // True from the moment the destroy queue has carried out the destruction.
  bool destroyed() const { return destroyed_; }
  int instanceId() const { return id_; }

 protected:
  Object();

 private:
  friend class Engine;
  friend class GameObject;
  bool destroyed_ = false;
  int id_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {
    if (p) ptr_ = std::weak_ptr<T>(std::static_pointer_cast<T>(p->shared_from_this()));
  }
  template <class U>
  Ref(const Ref<U>& o) : ptr_(o.weak()) {}

  T* get() const {
    auto s = ptr_.lock();
    return (s && !s->destroyed()) ? s.get() : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { ptr_.reset(); }
  const std::weak_ptr<T>& weak() const { return ptr_; }

 private:
  std::weak_ptr<T> ptr_;
};

}  // namespace eng
