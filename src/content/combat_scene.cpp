/*
 * Creates the combat scene's root, a UI object carrying a Canvas component.
 */
#include "content/scenes.h"
#include "engine/ui/ui.h"

namespace ember {

void BuildCombatScene() {
  auto* canvasObject = eng::GameObject::CreateUI("Canvas");
  canvasObject->AddComponent<eng::Canvas>();
}

}  // namespace ember
