/*
 * Resolves a card template on the first Get and keeps its own copy until the registered reset
 * empties it, after which the next Get resolves it again.
 */
#include "battle/cards/packaged_template.h"

namespace ember {

PackagedTemplate::PackagedTemplate(std::string resource, const std::string& resetName,
                                   std::function<eng::Template()> builtIn)
    : resource_(std::move(resource)), builtIn_(std::move(builtIn)), reset_(resetName, [this] { template_.reset(); }) {}

const eng::Template& PackagedTemplate::Get() {
  if (!template_) {
    const eng::Template* packaged = eng::Resources::Get().LoadTemplate(resource_);
    template_.emplace(packaged ? *packaged : builtIn_());
  }
  return *template_;
}

}  // namespace ember
