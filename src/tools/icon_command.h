#pragma once
// emberlode-tools icon FILE: the game's icon as a PNG file, for an install.
#include <iosfwd>
#include <string>
#include <vector>

namespace ember {

inline constexpr const char* kIconUsage = "icon FILE";
// `args` starts with "icon". Returns the exit status.
int RunIconCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ember
