/*
 * Loads the game's texts, checks them and hands them to the resources. RegisterTexts starts the
 * path: LoadGameText reads a file, strips its carriage returns and asks TextProblem for a verdict.
 * An unreadable or refused file is logged and replaced by the built-in copy, which is returned
 * without that check.
 */
#include "assets/texts.h"

#include <stdexcept>
#include <string>

#include "core/game_data.h"
#include "core/third_party_notices.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace ember {

namespace {

constexpr size_t kMaxTextBytes = size_t(64) << 10;

// Length of the UTF-8 sequence starting at s[i], or 0 when it is malformed.
size_t Utf8Length(const std::string& s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
  // continuation byte such as 0x80 fits no pattern and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return 0;
  return n;
}

}  // namespace

std::string TextProblem(const std::string& text) {
  if (text.size() > kMaxTextBytes) return "longer than 64 KiB";
  bool blank = true;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t n = Utf8Length(text, i);
    if (n == 0) return "not valid UTF-8 at byte " + std::to_string(i);
    if (n == 1 && (c < 0x20 || c == 0x7F) && c != '\n' && c != '\r' && c != '\t')
      return "control character at byte " + std::to_string(i);
    // Space, tab and line breaks are not above ' ', so a text made only of them stays blank.
    if (c > ' ') blank = false;
    i += n;
  }
  return blank ? "the text is empty" : "";
}

std::string LoadGameText(const std::string& asset) {
  const std::string name = "texts/" + asset + ".txt";
  std::string why;
  if (auto text = GameData::ReadText(name, &why, kMaxTextBytes)) {
    std::erase(*text, '\r');  // files saved with Windows line ends
    const std::string problem = TextProblem(*text);
    if (problem.empty()) return *text;
    why = GameData::Describe(name, "", problem);
  }
  eng::Log::Error(why + "; using the built-in copy");
  auto builtIn = GameData::BuiltIn(name);
  // Without a built-in copy there is nothing left to show, so this throws instead of returning an
  // empty text.
  if (!builtIn) throw std::logic_error("data/" + name + ": no built-in copy");
  return std::string(*builtIn);
}

void RegisterTexts(eng::Resources& res) {
  for (const char* asset : {"ManualText", "CometText"}) res.AddText(asset, LoadGameText(asset));
  // The works the game is built with come from THIRD_PARTY_NOTICES.md, their one list.
  res.AddText("EmberlodeCredits", WithThirdPartyCredits(LoadGameText("EmberlodeCredits")));
}

}  // namespace ember
