#pragma once
// The privacy terms that ship with the game as data/privacy.html.
#include <string>

namespace ember {

// The page's file:// address: the copy in the game's data folder, or, when
// that is missing, the built-in copy written to the player's data folder.
// Empty (logged) when neither can be had.
std::string PrivacyPageUrl();

}  // namespace ember
