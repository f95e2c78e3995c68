#pragma once
// Effect objects dropped where something ended: on a portrait when its side
// dies, and beside an object when it is destroyed.
#include <string>

#include "battle/seams.h"
#include "engine/object.h"
#include "engine/resources.h"

namespace ember {

// A copy of WillInstantiate at this object, as its child.
class InstantiateOnDeath : public eng::Component, public IDeathEffect {
 public:
  eng::Template WillInstantiate;
  void OnDeath() override;
  std::string TypeName() const override { return "InstantiateOnDeath"; }
};

// When destroyed, a copy at this object under its parent, so it outlives it.
// A top-level object leaves nothing behind.
class InstantiateOnDestroy : public eng::Component {
 public:
  eng::Template WillInstantiate;
  void OnDestroy() override;
  std::string TypeName() const override { return "InstantiateOnDestroy"; }
};

}  // namespace ember
