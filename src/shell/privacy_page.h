#pragma once
// The privacy terms that ship with the game as data/privacy.html.
#include <string>

namespace ember {

// The page's file:// address: the copy in the game's data folder, or, when
// that is missing, the built-in copy written to the player's data folder.
// Empty (logged) when neither can be had.
std::string PrivacyPageUrl();

// The page as plain text for a panel in the game: its headings and
// paragraphs, one blank line between them; the page's head, tags and
// surplus spaces dropped, character references read.
std::string TermsText(const std::string& html);
// The shipped page (else the built-in copy) as TermsText; empty (logged)
// when neither can be had.
std::string PrivacyTermsText();

}  // namespace ember
