#pragma once
// What a combatant needs of its skill cards: the skill hand (a skill-card
// zone) and the skill deck on the combatant's own object implement these.
#include <concepts>

#include "engine/object.h"
#include "engine/ref.h"

namespace ember {

class ISkillHand {
 public:
  virtual ~ISkillHand() = default;
  // Cards in the hand now.
  virtual int SkillCardCount() const = 0;
  // Tells every card the combatant's mana, so unaffordable ones grey out.
  virtual void UpdateHasEnoughMana(int mana) = 0;
};

class ISkillDeck {
 public:
  virtual ~ISkillDeck() = default;
  // Deals one skill card into the hand; adds nothing when deck and discard
  // are used up.
  virtual void Draw() = 0;
};

// A weak handle on a component seen through one of its interfaces: empty once
// the component is destroyed.
template <class I>
class InterfaceRef {
 public:
  InterfaceRef() = default;
  InterfaceRef(std::nullptr_t) {}
  template <class C>
    requires std::derived_from<C, eng::Component> && std::derived_from<C, I>
  InterfaceRef(C* c) : component_(c), iface_(c) {}
  // A component found by searching for the interface.
  InterfaceRef(eng::Component* c, I* iface) : component_(c), iface_(c ? iface : nullptr) {}

  I* get() const { return component_.get() ? iface_ : nullptr; }
  I* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  eng::Component* component() const { return component_.get(); }
  // The component as its own class (null when absent or of another class).
  template <class C>
  C* As() const { return dynamic_cast<C*>(component_.get()); }

 private:
  eng::Ref<eng::Component> component_;
  I* iface_ = nullptr;
};

}  // namespace ember
