// The comet text takes its width from the screen's shape, the manual is read
// a section a page, and the privacy terms open from the copy that ships with
// the game, and show in the game as well.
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

// Checks the shell's text by building small scenes in a harness and reading back what the
// components did to them. Panel makes a canvas with one text child carrying the component T, steps
// the harness once so the component has had a frame, and returns the child's transform, which is
// of use only while that harness lives. The privacy tests follow one page from its file or written
// copy to the opened address, the panel in the game and the plain text made from its markup. The
// tests that move the data folder set it again before they check results.
template <class T>
eng::Transform* Panel(eng::test::Harness& h) {
  eng::Transform* t = nullptr;
  h.Build([&] {
    auto* root = eng::GameObject::CreateUI("Canvas");
    root->AddComponent<eng::Canvas>();
    auto* go = eng::GameObject::CreateUI("Text", &root->transform());
    go->transform().SetSizeDelta({500, 300});
    go->AddComponent<eng::Text>();
    go->AddComponent<T>();
    t = &go->transform();
  });
  h.Step();
  return t;
}

TEST(ScreenWidthTextTest, WidthFollowsTheScreensShapeAndTheTextComesFromItsAsset) {
  eng::Resources::Get().AddText("CometText", "A comet");
  struct Case {
    eng::Vec2 screen;
    float width;
  };
  // The width is the screen's width over its height, times 284.4: 1125 / 2436 gives about 131.3
  // and 2250 / 2436 about 262.7. Neither is the 500 that Panel sets, so the component must have
  // replaced it, while Panel's height of 300 has to survive.
  for (const Case& c : {Case{{1125, 2436}, 1125.0f / 2436 * 284.4f}, Case{{2250, 2436}, 2250.0f / 2436 * 284.4f}}) {
    eng::test::Harness::Options o;
    o.screen = c.screen;
    eng::test::Harness h(o);
    eng::Transform* comet = Panel<CometText>(h);
    EXPECT_NEAR(comet->rect().width, c.width, 0.01f);
    EXPECT_EQ(comet->rect().height, 300.0f);
    EXPECT_EQ(comet->GetComponent<eng::Text>()->text, "A comet");
  }
}

TEST(PrivacyPageTest, ViewingTheTermsOpensTheShippedPageByItsFixedAddress) {
  eng::test::Harness h;
  GDPRController* consent = nullptr;
  h.Build([&] { consent = eng::GameObject::Create("Consent")->AddComponent<GDPRController>(); });
  consent->GDPRViewTerms();
  auto& opened = static_cast<eng::HeadlessBackend&>(h.engine().backend()).openedUrls;
  // An ASSERT, because the next lines index the first entry. After it, rfind at position 0 serves
  // as a prefix test, and 12 is the length of "privacy.html".
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind("file:///", 0), 0u) << opened[0];
  EXPECT_EQ(opened[0].substr(opened[0].size() - 12), "privacy.html");
  EXPECT_TRUE(h.LogHas("would open file:///"));
  std::ifstream page(GameData::PathOf("privacy.html"));
  std::string html((std::istreambuf_iterator<char>(page)), {});
  EXPECT_NE(html.find("stay on this machine"), std::string::npos);
}

TEST(PrivacyPageTest, TheTermsShowInTheGameAsWellAsInTheBrowser) {
  // A browser may be missing, or may take the address and show nothing: the
  // panel in the game is what a player can count on.
  eng::test::Harness h;
  GDPRController* consent = nullptr;
  h.Build([&] {
    consent = eng::GameObject::Create("Consent")->AddComponent<GDPRController>();
    auto* panel = eng::GameObject::CreateUI("Terms");
    // Hidden from the start, so the alpha of 1 checked below shows that GDPRViewTerms opened the
    // panel.
    panel->AddComponent<eng::UIGroup>()->Show(false);
    consent->termsPanel = eng::Ref<eng::UIGroup>(panel->GetComponent<eng::UIGroup>());
    consent->termsText = eng::Ref<eng::Text>(eng::GameObject::CreateUI("Text", &panel->transform())->AddComponent<eng::Text>());
    consent->termsNote = eng::Ref<eng::Text>(eng::GameObject::CreateUI("Note", &panel->transform())->AddComponent<eng::Text>());
  });
  consent->GDPRViewTerms();
  EXPECT_EQ(consent->termsPanel->alpha, 1);
  EXPECT_NE(consent->termsText->text.find("stay on this machine"), std::string::npos);
  EXPECT_EQ(consent->termsText->text.find('<'), std::string::npos) << "no markup in the panel";
  EXPECT_FALSE(consent->termsNote->text.empty());
  consent->CloseTerms();
  EXPECT_EQ(consent->termsPanel->alpha, 0);
}

TEST(PrivacyPageTest, ThePageReadsAsHeadingsAndParagraphs) {
  // The first case drops the title and style, folds the line break and two spaces inside "One\n
  // two." into one space, and parts blocks with one blank line. The others cover entities (&lt;3
  // becomes <3), tags in capitals, a tag cut off at the end, which goes together with the space
  // before it, and empty input.
  struct Case {
    const char* html;
    const char* text;
  } cases[] = {
      {"<html><head><title>T</title><style>p{}</style></head><body><h1>Terms</h1>\n<p>One\n  two.</p><p>Three</p></body></html>",
       "Terms\n\nOne two.\n\nThree"},
      {"<p>Fish &amp; chips &lt;3 &quot;ok&quot; <code>SaveData.dat</code></p>", "Fish & chips <3 \"ok\" SaveData.dat"},
      {"<P>Upper <B>case</B></P><BR>Tail", "Upper case\n\nTail"},
      {"<p>An unclosed tag <b", "An unclosed tag"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TermsText(c.html), c.text) << c.html;
}

TEST(PrivacyPageTest, WithoutTheDataFolderTheBuiltInCopyIsWrittenBesideTheSave) {
  eng::test::Harness h;
  const std::string empty = eng::test::MakeTempDir("ember-no-data");
  GameData::SetDir(empty);
  // Asking for the address is also what writes the copy, so the call has to fall between the two
  // SetDir calls.
  const std::string url = PrivacyPageUrl();
  GameData::SetDir("");
  const std::string copy = eng::AppPaths::Join(h.dataDir(), "privacy.html");
  EXPECT_TRUE(std::filesystem::is_regular_file(copy));
  EXPECT_EQ(url.rfind("file://", 0), 0u);
  EXPECT_NE(url.find("privacy.html"), std::string::npos);
  std::filesystem::remove_all(empty);
}

TEST(PrivacyPageTest, AFileOrLinkInTheWayIsNeverWrittenThrough) {
  eng::test::Harness h;
  const std::string empty = eng::test::MakeTempDir("ember-no-data");
  // The folder lacks only privacy.html; it also holds the link's target, so the final remove_all
  // clears both.
  const std::string outside = eng::AppPaths::Join(empty, "outside.txt");
  { std::ofstream(outside) << "keep me"; }
  const std::string copy = eng::AppPaths::Join(h.dataDir(), "privacy.html");
  std::filesystem::create_symlink(outside, copy);
  GameData::SetDir(empty);
  const std::string url = PrivacyPageUrl();
  GameData::SetDir("");
  // An empty address is how the caller learns that no page could be provided. The target's text is
  // read afterwards to show that the link was not followed.
  EXPECT_EQ(url, "");
  EXPECT_TRUE(h.LogHas("The privacy terms could not be written to"));
  std::ifstream in(outside);
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, "keep me");
  std::filesystem::remove_all(empty);
}

}  // namespace
}  // namespace ember
