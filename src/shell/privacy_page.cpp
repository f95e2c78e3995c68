/*
 * Looks for the shipped page first and falls back to writing the built-in bytes to disk, so that
 * the browser has a real file to open.
 */
#include "shell/privacy_page.h"

#include <filesystem>
#include <fstream>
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
  // Tests ec first, because is_regular_file reuses it and would overwrite an error from
  // fs::absolute.
  if (!ec && fs::is_regular_file(shipped, ec)) return eng::services::WebPage::FileUrl(shipped.lexically_normal().string());

  auto builtIn = GameData::BuiltIn(kPage);
  if (!builtIn) {
    eng::Log::Error("The privacy terms are missing from this build");
    return "";
  }
  fs::path copy = fs::absolute(eng::AppPaths::Join(eng::AppPaths::PersistentDataPath(), kPage), ec);
  std::ofstream out(copy, std::ios::binary | std::ios::trunc);
  out.write(builtIn->data(), std::streamsize(builtIn->size()));
  out.close();
  // Here ec is the result of the second fs::absolute. The stream is tested after close(), since
  // buffered bytes may fail only when they are flushed.
  if (ec || !out) {
    eng::Log::Error("The privacy terms could not be written to " + copy.string());
    return "";
  }
  return eng::services::WebPage::FileUrl(copy.lexically_normal().string());
}

}  // namespace ember
