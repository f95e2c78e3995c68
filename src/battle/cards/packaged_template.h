#pragma once
// A card template read from the packaged resources on first use, or built in
// code when the package has none; kept in the app context, so for one run.
#include <functional>
#include <string>

#include "engine/resources.h"

namespace ember {

class PackagedTemplate {
 public:
  PackagedTemplate(std::string resource, std::function<eng::Template()> builtIn);
  PackagedTemplate(const PackagedTemplate&) = delete;
  PackagedTemplate& operator=(const PackagedTemplate&) = delete;

  const eng::Template& Get() const;

 private:
  std::string resource_;
  std::function<eng::Template()> builtIn_;
};

}  // namespace ember
