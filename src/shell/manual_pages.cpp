/*
 * Splits the manual's text into sections and shows them one page at a time. Start parses the asset
 * once, and every page turn ends in Show, which clamps the page and refreshes texts, pictures and
 * buttons from that section.
 */
#include "shell/manual_pages.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/resources.h"

namespace ember {

namespace {
std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}
}  // namespace

std::vector<ManualSection> ParseManual(const std::string& text) {
  std::vector<ManualSection> out;
  size_t start = 0;
  // With <= a final empty line is still read; start then becomes size + 1, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.rfind("# ", 0) == 0) {
      out.push_back({Trimmed(line.substr(2)), "", ""});
      continue;
    }
    // Text or a picture line before the first heading gets a section without a heading.
    if (out.empty()) out.push_back({});
    ManualSection& s = out.back();
    if (line.size() > 1 && line[0] == '@') {
      s.picture = Trimmed(line.substr(1));
      continue;
    }
    // Blank lines between paragraphs stay; those at a section's ends go.
    if (s.body.empty() && Trimmed(line).empty()) continue;
    s.body += line + "\n";
  }
  for (ManualSection& s : out)
    while (!s.body.empty() && (s.body.back() == '\n' || s.body.back() == ' ')) s.body.pop_back();
  // A section with neither heading nor body is dropped, even if it names a picture.
  std::erase_if(out, [](const ManualSection& s) { return s.heading.empty() && s.body.empty(); });
  return out;
}

void ManualPages::Start() {
  if (const std::string* text = eng::Resources::Get().LoadText("ManualText")) {
    sections_ = ParseManual(*text);
  } else {
    eng::Log::Error("[ManualPages] There is no text asset \"ManualText\"");
  }
  Show(0);
}

void ManualPages::Show(int page) {
  const int count = int(sections_.size());
  // With no sections the upper bound is max(0, -1) = 0, so the clamp range stays valid and page 0
  // shows the empty section below.
  page_ = std::clamp(page, 0, std::max(0, count - 1));
  const ManualSection none;
  const ManualSection& s = count > 0 ? sections_[size_t(page_)] : none;
  if (eng::Text* t = heading.get()) t->text = s.heading;
  if (eng::Text* t = body.get()) t->text = s.body;
  if (eng::Text* t = pageNumber.get()) t->text = count > 1 ? std::to_string(page_ + 1) + " / " + std::to_string(count) : "";
  // Every picture is switched, so turning the page also hides the one before.
  for (auto& [name, picture] : pictures)
    if (eng::GameObject* go = picture.get()) go->SetActive(name == s.picture);
  if (eng::GameObject* b = previousButton.get()) b->SetActive(page_ > 0);
  if (eng::GameObject* b = nextButton.get()) b->SetActive(page_ + 1 < count);
}

}  // namespace ember
