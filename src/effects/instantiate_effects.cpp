#include "effects/instantiate_effects.h"

#include "engine/engine.h"

namespace ember {

void InstantiateOnDeath::OnDeath() {
  if (!WillInstantiate) return;
  eng::Engine::Get().Instantiate(WillInstantiate, transform().position(), transform().rotation(), &transform());
}

void InstantiateOnDestroy::OnDestroy() {
  if (!WillInstantiate || !eng::Engine::Exists()) return;
  // A copy needs a parent to live under: a top-level object may be going
  // with its whole scene, and a new top-level object then would be dropped
  // half made. Under a parent that is going too, the copy goes with it.
  eng::Transform* parent = transform().parent();
  if (!parent || parent->gameObject().destroyed()) return;
  eng::Engine::Get().Instantiate(WillInstantiate, transform().position(), transform().rotation(), parent);
}

}  // namespace ember
