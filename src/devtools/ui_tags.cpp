/*
 * Gives the engine's UI tagger a function that labels an object by the first card, map node or
 * hint component it finds on it.
 */
#include "devtools/ui_tags.h"

#include "battle/cards/card.h"
#include "engine/ui/ui_dump.h"
#include "map/map_node.h"
#include "tutorial/hint_display.h"
#include "tutorial/hint_label.h"

namespace ember {

namespace {

std::optional<eng::UiTag> TagOf(const eng::GameObject& go) {
  for (const auto& c : go.components()) {
    // Destroyed components can still be in the list and must not lend the object their tag.
    if (c->destroyed()) continue;
    const eng::Component* p = c.get();
    if (dynamic_cast<const Card*>(p)) return eng::UiTag{"card", {}};
    if (dynamic_cast<const MapNode*>(p)) return eng::UiTag{"node", {}};
    if (dynamic_cast<const HintLabel*>(p)) {
      eng::UiTag tag{"hint", {}};
      const eng::Transform* up = go.transform().parent();
      const HintDisplay* display = up ? up->gameObject().GetComponent<HintDisplay>() : nullptr;
      // Without a display on the parent, or without a target, the hint is still tagged but has no
      // rectangle.
      if (display && display->Target()) tag.target = eng::rect_util::ScreenRect(display->Target()->transform());
      return tag;
    }
  }
  return std::nullopt;
}

}  // namespace

void InstallUiTags() { eng::SetUiTagger(TagOf); }

}  // namespace ember
