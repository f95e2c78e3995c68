/*
 * Chooses a template on first request, the packaged one if it loads and the built-in one
 * otherwise, and returns the same choice afterwards.
 */
#include "battle/cards/packaged_template.h"

#include <map>

#include "engine/app_context.h"

namespace ember {

namespace {
struct TemplatesMade {
  std::map<const PackagedTemplate*, eng::Template> made;
};
}  // namespace

PackagedTemplate::PackagedTemplate(std::string resource, std::function<eng::Template()> builtIn)
    : resource_(std::move(resource)), builtIn_(std::move(builtIn)) {}

const eng::Template& PackagedTemplate::Get() const {
  auto& made = eng::AppContext::Current().Get<TemplatesMade>().made;
  // The key is this object's address, so two objects naming the same resource keep separate
  // entries.
  auto it = made.find(this);
  if (it == made.end()) {
    const eng::Template* packaged = eng::Resources::Get().LoadTemplate(resource_);
    it = made.emplace(this, packaged ? *packaged : builtIn_()).first;
  }
  return it->second;
}

}  // namespace ember
