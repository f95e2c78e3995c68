#pragma once
// The game's texts (manual, comet note, credits), read from data/texts/ and
// registered as the text assets "ManualText", "CometText" and
// "EmberlodeCredits".
#include <string>

namespace eng {
class Resources;
}

namespace ember {

// The rule a text breaks, or empty when it is fit to show: not blank, valid
// UTF-8, no control characters but line breaks and tabs, at most 64 KiB.
std::string TextProblem(const std::string& text);

// data/texts/<asset>.txt, or (logged) the built-in copy when the file is
// missing or breaks a rule.
std::string LoadGameText(const std::string& asset);

void RegisterTexts(eng::Resources& res);

}  // namespace ember
