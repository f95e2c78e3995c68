#pragma once
// The one JSON writer of emberlode-tools' answers, so every command spaces
// alike: one line, as people write it ({"level": 5, "boss": true, "hp": [1, 2]}).
#include <string>

#include <nlohmann/json.hpp>

namespace ember {

// Broken UTF-8 in a text (a hand-edited save) shows as U+FFFD rather than failing.
std::string ToolJsonLine(const nlohmann::ordered_json& value);

}  // namespace ember
