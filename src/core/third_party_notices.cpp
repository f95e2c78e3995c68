/*
 * Picks work names and licences out of the notices text line by line and puts the list where the
 * credits hold their marker.
 */
#include "core/third_party_notices.h"

namespace ember {

namespace {
constexpr std::string_view kHeading = "## ";
constexpr std::string_view kLicence = "Licence: ";
constexpr std::string_view kMarker = "{built-with}";
}  // namespace

std::string ThirdPartyCredits(std::string_view notices) {
  std::string out, name;
  size_t at = 0;
  while (at < notices.size()) {
    size_t end = notices.find('\n', at);
    if (end == std::string_view::npos) end = notices.size();
    std::string_view line = notices.substr(at, end - at);
    // Drops the carriage return of CRLF text, which would otherwise end up in the credits.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    at = end + 1;
    if (line.substr(0, kHeading.size()) == kHeading) {
      // A new heading replaces one still waiting for its licence.
      name = std::string(line.substr(kHeading.size()));
    } else if (!name.empty() && line.substr(0, kLicence.size()) == kLicence) {
      out += name;
      out += '\n';
      out += line.substr(kLicence.size());
      out += "\n\n";
      // Only the first licence line under a heading counts.
      name.clear();
    }
  }
  while (out.size() > 1 && out.back() == '\n' && out[out.size() - 2] == '\n') out.pop_back();
  return out;
}

std::string WithThirdPartyCredits(const std::string& credits) {
  const size_t at = credits.find(kMarker);
  if (at == std::string::npos) return credits;
  std::string list = ThirdPartyCredits();
  // The text after the marker brings its own line end.
  if (!list.empty() && list.back() == '\n') list.pop_back();
  return credits.substr(0, at) + list + credits.substr(at + kMarker.size());
}

}  // namespace ember
