/*
 * Writes JSON on one line by walking objects and arrays itself, for the spacing, and leaving
 * scalars to the library's dump.
 */
#include "core/tool_json.h"

namespace ember {

namespace {

void Write(const nlohmann::ordered_json& v, std::string& out) {
  if (v.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) out += ", ";
      first = false;
      // The key goes through Write as a JSON string, so it gets the same quoting and escaping as
      // text values.
      Write(nlohmann::ordered_json(it.key()), out);
      out += ": ";
      Write(it.value(), out);
    }
    out += '}';
  } else if (v.is_array()) {
    out += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i) out += ", ";
      Write(v[i], out);
    }
    out += ']';
  } else {
    out += v.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
}

}  // namespace

std::string ToolJsonLine(const nlohmann::ordered_json& value) {
  std::string out;
  Write(value, out);
  return out;
}

}  // namespace ember
