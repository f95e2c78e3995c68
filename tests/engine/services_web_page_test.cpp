// File addresses handed to the system browser.
#include <gtest/gtest.h>

#include "engine/services/web_page.h"

namespace eng::services {
namespace {

TEST(WebPageTest, FileUrlEncodesEveryCharacterThatCouldChangeTheAddress) {
  struct Case {
    const char* path;
    const char* url;
  };
  // Slashes stay, since they separate folders. Other bytes are encoded singly, so the two bytes of
  // é become %C3%A9. A literal percent sign becomes %25; left alone, "%41" would be decoded as "A"
  // and name another file.
  const Case cases[] = {
      {"/usr/share/emberlode/data/privacy.html", "file:///usr/share/emberlode/data/privacy.html"},
      {"/home/a b/privacy.html", "file:///home/a%20b/privacy.html"},
      {"/x/#?&;'\"$`|.html", "file:///x/%23%3F%26%3B%27%22%24%60%7C.html"},
      {"/d\xC3\xA9j\xC3\xA0/p.html", "file:///d%C3%A9j%C3%A0/p.html"},
      {"/%41/p.html", "file:///%2541/p.html"},
  };
  for (const Case& c : cases) EXPECT_EQ(WebPage::FileUrl(c.path), c.url) << c.path;
}

}  // namespace
}  // namespace eng::services
