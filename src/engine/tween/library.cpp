#include "engine/tween/library.h"

#include <algorithm>

namespace eng::tween::detail {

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

void ReturnToPool(Node* blank, const void* kind) { S().freeList.push_back({blank, kind}); }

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
    for (size_t i = 0; i < s.scratch.size(); ++i) s.scratch[i]->Recycle();
    s.scratch.clear();
  }
  --s.busy;
}

void Node::MarkKilled(std::vector<Node*>* newlyKilled) {
  if (killed) return;
  killed = true;
  ++epoch;
  if (newlyKilled) newlyKilled->push_back(this);
}

void Node::KillTree() {
  killed = true;
  ++epoch;
  FireEvent(this, &Events::kill);
}

void SilentKill(Node* n) {
  n->MarkKilled(nullptr);
  S().dirty = true;
}

void KillNode(Node* n) {
  if (n->killed) return;
  S().dirty = true;
  n->KillTree();
}

}  // namespace eng::tween::detail
