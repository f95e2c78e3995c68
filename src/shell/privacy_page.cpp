/*
 * Provides the privacy terms in two forms: a file address for a browser and plain text for a panel
 * in the game. Both prefer the shipped page and fall back to the built-in one, which has to be
 * written to disk before a browser can open it. For the panel, TermsText first cuts out elements
 * with no readable text, then walks the rest once, turning tags into paragraph breaks and
 * references into characters.
 */
#include "shell/privacy_page.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "core/game_data.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/services/web_page.h"

namespace ember {

namespace fs = std::filesystem;

namespace {
const char* const kPage = "privacy.html";
}

std::string PrivacyPageUrl() {
  std::error_code ec;
  fs::path shipped = fs::absolute(GameData::PathOf(kPage), ec);
  if (!ec && fs::is_regular_file(shipped, ec)) return eng::services::WebPage::FileUrl(shipped.lexically_normal().string());

  auto builtIn = GameData::BuiltIn(kPage);
  if (!builtIn) {
    eng::Log::Error("The privacy terms are missing from this build");
    return "";
  }
  fs::path copy = fs::absolute(eng::AppPaths::Join(eng::AppPaths::PersistentDataPath(), kPage), ec);
  // Never written through a link planted under that name.
  const int fd = ec ? -1 : ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  bool written = fd >= 0;
  struct stat st {};
  // The open can also succeed on something that is not a regular file, such as a device, so the
  // type is checked on the descriptor before anything is written.
  written = written && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // One write may take fewer bytes than asked, so the loop goes on from where the last one
  // stopped.
  for (size_t at = 0; written && at < builtIn->size();) {
    const ssize_t n = ::write(fd, builtIn->data() + at, builtIn->size() - at);
    if (n <= 0) written = false;
    else at += size_t(n);
  }
  // Close can report a write error that came late, so its failure counts as a failed copy.
  if (fd >= 0 && ::close(fd) != 0) written = false;
  if (!written) {
    eng::Log::Error("The privacy terms could not be written to " + copy.string() + " (a link or no regular file there, or no room)");
    return "";
  }
  return eng::services::WebPage::FileUrl(copy.lexically_normal().string());
}

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// `html` without every element `tag` (its contents too), any letter case.
std::string WithoutElement(const std::string& html, const std::string& tag) {
  // Lowercasing goes byte by byte and keeps the length, so positions found in the lowered copy
  // also fit html.
  const std::string lower = Lower(html);
  std::string out;
  size_t at = 0;
  for (;;) {
    const size_t open = lower.find("<" + tag, at);
    if (open == std::string::npos) break;
    out += html.substr(at, open - at);
    const size_t close = lower.find("</" + tag, open);
    const size_t end = close == std::string::npos ? std::string::npos : lower.find('>', close);
    // An element that is never closed takes the rest of the page with it.
    if (end == std::string::npos) return out;
    at = end + 1;
  }
  return out + html.substr(at);
}

}  // namespace

std::string TermsText(const std::string& page) {
  std::string html = page;
  for (const char* tag : {"head", "style", "script", "title"}) html = WithoutElement(html, tag);
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "}};
  std::string out;
  bool space = false;  // a space is owed before the next word
  auto paragraph = [&] {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // The min keeps the start position from wrapping below zero when out holds a single character.
    // Text already ending in a blank line gets no second one, so "</p><p>" makes one break.
    if (!out.empty() && out.compare(out.size() - std::min<size_t>(2, out.size()), 2, "\n\n") != 0)
      out += out.back() == '\n' ? "\n" : "\n\n";
    space = false;
  };
  for (size_t i = 0; i < html.size();) {
    const char c = html[i];
    if (c == '<') {
      const size_t end = html.find('>', i);
      if (end == std::string::npos) break;
      std::string name = Lower(html.substr(i + 1, end - i - 1));
      if (!name.empty() && name[0] == '/') name.erase(0, 1);
      // Opening, closing and self-closing forms come down to the bare name: "p class=x", "/p" and
      // "br/" give "p", "p" and "br".
      name = name.substr(0, name.find_first_of(" \t\n/"));
      static const char* kBlocks[] = {"p", "h1", "h2", "h3", "h4", "li", "ul", "ol", "div", "br", "body"};
      if (std::find(std::begin(kBlocks), std::end(kBlocks), name) != std::end(kBlocks)) paragraph();
      i = end + 1;
      continue;
    }
    if (c == '&') {
      bool read = false;
      // The scan moves past the whole reference, so its result is not read again: "&amp;lt;"
      // becomes "&lt;", not "<". A reference outside the table is copied as it stands.
      for (const auto& [entity, text] : kEntities)
        if (html.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
          if (space && !out.empty()) out += ' ';
          space = false;
          out += text;
          i += std::char_traits<char>::length(entity);
          read = true;
          break;
        }
      if (read) continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      space = true;
    } else {
      // A run of white space becomes one space, and none is put at the start of the text or of a
      // paragraph.
      if (space && !out.empty() && out.back() != '\n') out += ' ';
      space = false;
      out += c;
    }
    ++i;
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

std::string PrivacyTermsText() {
  std::string why;
  // Nothing is written to disk on this path, so the panel can show the built-in terms even when
  // PrivacyPageUrl could not make its copy.
  if (auto page = GameData::ReadText(kPage, &why)) return TermsText(*page);
  if (auto builtIn = GameData::BuiltIn(kPage)) return TermsText(std::string(*builtIn));
  eng::Log::Error("The privacy terms are missing from this build");
  return "";
}

}  // namespace ember
