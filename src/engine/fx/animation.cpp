/*
 * Each trigger has a pending flag that is read once, and a firing count and time that outlive it,
 * so consuming or resetting a trigger leaves its history intact.
 */
#include "engine/engine.h"
#include "engine/fx/fx.h"

namespace eng {

namespace {
float Now() { return Engine::Exists() ? Engine::Get().time() : 0.0f; }
}  // namespace

void AnimationController::SetTrigger(const std::string& name) {
  pending_[name] = true;
  ++fired_[name];
  firedAt_[name] = Now();
}

void AnimationController::ResetTrigger(const std::string& name) { pending_.erase(name); }

bool AnimationController::ConsumeTrigger(const std::string& name) {
  auto it = pending_.find(name);
  if (it == pending_.end() || !it->second) return false;
  pending_.erase(it);
  return true;
}

float AnimationController::SinceTrigger(const std::string& name) const {
  auto it = firedAt_.find(name);
  // A name that never fired reads as 1e9 seconds ago.
  return it == firedAt_.end() ? 1e9f : Now() - it->second;
}

}  // namespace eng
