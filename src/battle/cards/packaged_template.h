#pragma once
// A card template read from the packaged resources on first use, or built in
// code when the package has none; kept until the app restarts.
#include <functional>
#include <optional>
#include <string>

#include "engine/reset.h"
#include "engine/resources.h"

namespace ember {

class PackagedTemplate {
 public:
  // `resetName` names it in the reset registry; keep one instance per name
  // for the whole run (a namespace-scope object).
  PackagedTemplate(std::string resource, const std::string& resetName, std::function<eng::Template()> builtIn);
  PackagedTemplate(const PackagedTemplate&) = delete;
  PackagedTemplate& operator=(const PackagedTemplate&) = delete;

  const eng::Template& Get();

 private:
  std::string resource_;
  std::function<eng::Template()> builtIn_;
  std::optional<eng::Template> template_;
  eng::AutoReset reset_;
};

}  // namespace ember
