#pragma once
// The library's state: the pool every tween and sequence lives in, the list
// of roots the tween step advances, and how nodes are killed and recycled.
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "engine/tween/node.h"

namespace eng::tween::detail {

// Room for a node of any kind (NewNode checks that each fits). One free list
// serves every kind, so a finished tween's slot is reused by whatever is made next.
struct alignas(std::max_align_t) Slot {
  static constexpr size_t kSize = 384;
  unsigned char bytes[kSize];
};

struct State {
  std::vector<std::unique_ptr<Slot>> slots;
  std::vector<Node*> store;  // the node in each slot, in slot order
  struct FreeSlot {
    Node* blank;       // a fresh node of its kind, holding nothing
    const void* kind;  // KindOf its class
  };
  std::vector<FreeSlot> freeList;
  std::vector<Node*> roots;  // creation order; nested and killed ones are dropped at flush
  std::vector<Node*> scratch;
  int busy = 0;
  bool updating = false;
  bool dirty = false;
  Ease defaultEase = Ease::OutQuad;
  std::function<float()> random;
  uint32_t rng = 0x2545F491u;
};

State& S();

// Uniform in [0, 1], from the plugged-in source or the built-in seeded one.
float Rand01();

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

// A slot for a new node of `kind`: a recycled one, or a fresh one (`fresh`).
// A recycled slot still holding a blank node of `kind` is returned as it is
// (`blank`); any other is emptied for the caller to build in.
inline void* TakeSlot(const void* kind, uint32_t* gen, bool* fresh, Node** blank) {
  auto& s = S();
  if (s.freeList.empty()) {
    s.slots.push_back(std::make_unique<Slot>());
    *fresh = true;
    return s.slots.back()->bytes;
  }
  State::FreeSlot f = s.freeList.back();
  s.freeList.pop_back();
  *gen = f.blank->gen;
  *fresh = false;
  if (f.kind == kind) *blank = f.blank;
  else f.blank->~Node();
  return f.blank;
}

// Lists the node just built in a taken slot.
inline void Adopted(Node* n, bool fresh) {
  auto& s = S();
  if (fresh) s.store.push_back(n);
  s.roots.push_back(n);
}

// A new T in the pool, playing from the next tween step, listed as a root.
template <class T>
T* NewNode() {
  static_assert(sizeof(T) <= Slot::kSize && alignof(T) <= alignof(Slot), "a node kind outgrew its slot");
  uint32_t gen = 1;
  bool fresh = false;
  Node* blank = nullptr;
  void* at = TakeSlot(KindOf<T>(), &gen, &fresh, &blank);
  T* n = blank ? static_cast<T*>(blank) : new (at) T;
  n->gen = gen;
  n->inUse = true;
  n->delayDone = true;
  Adopted(n, fresh);
  return n;
}

// Kills without callbacks.
void SilentKill(Node* n);
// Kills a tree; OnKill runs for every part that was alive, inner ones first.
void KillNode(Node* n);
// False (and a silent kill) once the target bound by SetTarget has died.
inline bool LifeOk(Node* n) {
  if (n->hasLife && n->life.expired()) {
    SilentKill(n);
    return false;
  }
  return true;
}

}  // namespace eng::tween::detail
