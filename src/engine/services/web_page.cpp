/*
 * Hands addresses to the engine's back end, and builds file addresses from absolute paths.
 */
#include "engine/services/web_page.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace eng::services {

bool WebPage::Open(const std::string& url) {
  if (!Engine::Exists()) {
    Log::Warning("No platform to open " + url);
    return false;
  }
  return Engine::Get().backend().OpenURL(url);
}

std::string WebPage::FileUrl(const std::string& absolutePath) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  // Unsigned, so bytes above 127 still give table indexes from 0 to 15. A space, 0x20, becomes
  // "%20".
  for (unsigned char c : absolutePath) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace eng::services
