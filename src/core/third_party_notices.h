#pragma once
// THIRD_PARTY_NOTICES.md, built into the program: the one list of the works
// the game is built with, which the credits show and an install ships.
#include <string>
#include <string_view>

namespace ember {

// The file's text as it was at build time.
std::string_view ThirdPartyNoticesText();

// Each work of `notices` (a "## Name" heading followed by a "Licence: ..."
// line) as "Name\nLicence\n\n", in the file's order; headings without a
// licence line (the licence texts) are left out.
std::string ThirdPartyCredits(std::string_view notices = ThirdPartyNoticesText());

// `credits` with its line "{built-with}" replaced by ThirdPartyCredits().
std::string WithThirdPartyCredits(const std::string& credits);

}  // namespace ember
