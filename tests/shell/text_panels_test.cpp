// The manual and comet texts take their width from the screen's shape, and
// the privacy terms open from the copy that ships with the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/game_data.h"
#include "engine/paths.h"
#include "engine/resources.h"
#include "engine/ui/ui.h"
#include "shell/gdpr_controller.h"
#include "shell/privacy_page.h"
#include "shell/screen_width_text.h"
#include "support/harness.h"

namespace ember {
namespace {

// Builds a new scene on each call and returns a transform that belongs to it. A later call on the
// same harness replaces that scene, so finish with one result before asking for the next.
template <class T>
eng::Transform* Panel(eng::test::Harness& h) {
  eng::Transform* t = nullptr;
  h.Build([&] {
    auto* root = eng::GameObject::CreateUI("Canvas");
    root->AddComponent<eng::Canvas>();
    auto* go = eng::GameObject::CreateUI("Text", &root->transform());
    // The starting width differs from the expected ones, so a component that left it alone would
    // be noticed. The height of 300 has to survive.
    go->transform().SetSizeDelta({500, 300});
    go->AddComponent<eng::Text>();
    go->AddComponent<T>();
    t = &go->transform();
  });
  h.Step();
  return t;
}

TEST(ScreenWidthTextTest, WidthFollowsTheScreensShapeAndTheTextComesFromItsAsset) {
  eng::Resources::Get().AddText("ManualText", "How to play");
  eng::Resources::Get().AddText("CometText", "A comet");
  struct Case {
    eng::Vec2 screen;
    float width;
  };
  // The width is the screen's width over its height, times 284.4: 1125 / 2436 gives about 131.3,
  // and the doubled screen width gives about 262.7.
  for (const Case& c : {Case{{1125, 2436}, 1125.0f / 2436 * 284.4f}, Case{{2250, 2436}, 2250.0f / 2436 * 284.4f}}) {
    eng::test::Harness::Options o;
    // The screen size must be set before the harness is made, because the backend receives it when
    // the harness starts.
    o.screen = c.screen;
    eng::test::Harness h(o);
    eng::Transform* manual = Panel<ManualText>(h);
    EXPECT_NEAR(manual->rect().width, c.width, 0.01f);
    EXPECT_EQ(manual->rect().height, 300.0f);
    EXPECT_EQ(manual->GetComponent<eng::Text>()->text, "How to play");
    EXPECT_EQ(Panel<CometText>(h)->GetComponent<eng::Text>()->text, "A comet");
  }
}

TEST(PrivacyPageTest, ViewingTheTermsOpensTheShippedPageByItsFixedAddress) {
  eng::test::Harness h;
  GDPRController* consent = nullptr;
  h.Build([&] { consent = eng::GameObject::Create("Consent")->AddComponent<GDPRController>(); });
  consent->GDPRViewTerms();
  // The cast holds because the harness always creates a HeadlessBackend, which keeps the addresses
  // it was asked to open.
  auto& opened = static_cast<eng::HeadlessBackend&>(h.engine().backend()).openedUrls;
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("file:///", 0), 0u) << opened[0];
  EXPECT_EQ(opened[0].substr(opened[0].size() - 12), "privacy.html");
  EXPECT_TRUE(h.LogHas("would open file:///"));
  std::ifstream page(GameData::PathOf("privacy.html"));
  // Stream buffer iterators keep spaces and line breaks, so the phrase is searched in the
  // unaltered page. An unreadable file gives an empty string and fails the check below.
  std::string html((std::istreambuf_iterator<char>(page)), {});
  EXPECT_NE(html.find("stay on this machine"), std::string::npos);
}

TEST(PrivacyPageTest, WithoutTheDataFolderTheBuiltInCopyIsWrittenBesideTheSave) {
  eng::test::Harness h;
  // The folder exists but holds no page, so PrivacyPageUrl has to fall back to its built-in copy.
  const std::string empty = eng::test::MakeTempDir("ember-no-data");
  GameData::SetDir(empty);
  const std::string url = PrivacyPageUrl();
  GameData::SetDir("");
  const std::string copy = eng::AppPaths::Join(h.dataDir(), "privacy.html");
  EXPECT_TRUE(std::filesystem::is_regular_file(copy));
  EXPECT_EQ(url.rfind("file://", 0), 0u);
  EXPECT_NE(url.find("privacy.html"), std::string::npos);
  // The harness removes only its own data folder, so this extra one is removed by hand.
  std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace ember
