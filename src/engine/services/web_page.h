#pragma once
// Opening a web page in the system browser, through the engine's back end.
#include <string>

namespace eng::services {

class WebPage {
 public:
  // True when a browser took the address; otherwise the back end has logged
  // why and the game goes on.
  static bool Open(const std::string& url);
  // "file://" + the absolute path, each byte outside the unreserved set and
  // "/" percent-encoded, so no character of a path can change what the
  // address means.
  static std::string FileUrl(const std::string& absolutePath);
};

}  // namespace eng::services
