// How to play, a section a page.
#include "shell/manual_pages.h"

#include <gtest/gtest.h>

#include "engine/resources.h"
#include "support/harness.h"

namespace ember {
namespace {

// Checks the manual from its raw text to the pages a player turns. ParseManual cuts the text into
// sections of heading, body and picture name, and ManualPages shows one section at a time through
// the texts, buttons and pictures it is given. The text must be registered and those references
// set before the first step.
TEST(ManualPagesTest, TheTextSplitsIntoSectionsByTheirHeadings) {
  struct Case {
    const char* what;
    std::string text;
    // In the first case the "@capture" line becomes the picture's name and leaves the body, the
    // blank line between paragraphs stays, and blank lines at either end of a body go.
    std::vector<ManualSection> sections;
  } cases[] = {
      {"headings, paragraphs and a picture",
       "# ONE\nFirst line.\n\nSecond paragraph.\n@capture\n\n# TWO\n  \nOnly line.\n",
       {{"ONE", "First line.\n\nSecond paragraph.", "capture"}, {"TWO", "Only line.", ""}}},
      {"an old file without headings stays one page", "BATTLES\nPlay a card.", {{"", "BATTLES\nPlay a card.", ""}}},
      {"text before the first heading is a page of its own", "Intro\n# A\nBody", {{"", "Intro", ""}, {"A", "Body", ""}}},
      {"nothing but blank lines", "\n\n  \n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ManualSection> got = ParseManual(c.text);
    // Stops here on a wrong count, since the loop indexes both lists by the same number.
    ASSERT_EQ(got.size(), c.sections.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].heading, c.sections[i].heading);
      EXPECT_EQ(got[i].body, c.sections[i].body);
      EXPECT_EQ(got[i].picture, c.sections[i].picture);
    }
  }
}

TEST(ManualPagesTest, PagesTurnWithinTheManualShowingEachPagesPictureAndButtons) {
  eng::test::Harness h;
  eng::Resources::Get().AddText("ManualText", "# ONE\nA\n# TWO\nB\n@capture\n# THREE\nC");
  ManualPages* pages = nullptr;
  eng::GameObject *previous = nullptr, *next = nullptr, *picture = nullptr;
  h.Build([&] {
    auto* root = eng::GameObject::CreateUI("Manual");
    pages = root->AddComponent<ManualPages>();
    auto text = [&](const char* name) { return eng::GameObject::CreateUI(name, &root->transform())->AddComponent<eng::Text>(); };
    pages->heading = eng::Ref<eng::Text>(text("Heading"));
    pages->body = eng::Ref<eng::Text>(text("Body"));
    pages->pageNumber = eng::Ref<eng::Text>(text("Page"));
    previous = eng::GameObject::CreateUI("Previous", &root->transform());
    next = eng::GameObject::CreateUI("Next", &root->transform());
    picture = eng::GameObject::CreateUI("Picture", &root->transform());
    pages->previousButton = eng::Ref<eng::GameObject>(previous);
    pages->nextButton = eng::Ref<eng::GameObject>(next);
    // The key is the name after the @ in the text, so only page TWO shows this picture.
    pages->pictures["capture"] = eng::Ref<eng::GameObject>(picture);
  });
  h.Step();
  struct Seen {
    std::string heading, body, page;
    bool previous, next, picture;
  };
  // Reads each object's own switch, which is what the pages set, whatever the state of its
  // parents.
  auto seen = [&] {
    return Seen{pages->heading->text, pages->body->text, pages->pageNumber->text, previous->activeSelf(),
                next->activeSelf(), picture->activeSelf()};
  };
  auto expect = [&](const Seen& want) {
    const Seen s = seen();
    EXPECT_EQ(s.heading, want.heading);
    EXPECT_EQ(s.body, want.body);
    EXPECT_EQ(s.page, want.page);
    EXPECT_EQ(s.previous, want.previous);
    EXPECT_EQ(s.next, want.next);
    EXPECT_EQ(s.picture, want.picture);
  };
  // Pages count from 0 inside and from 1 on screen. The first page has no way back, so its
  // previous button is off.
  expect({"ONE", "A", "1 / 3", false, true, false});
  pages->Previous();  // nothing before the first page
  expect({"ONE", "A", "1 / 3", false, true, false});
  pages->Next();
  expect({"TWO", "B", "2 / 3", true, true, true});
  pages->Next();
  // From index 1 the first call reaches index 2, the last of three; this one must leave it there
  // and not wrap round to ONE.
  pages->Next();  // nothing after the last
  expect({"THREE", "C", "3 / 3", true, false, false});
  // Jumps straight from the last page to the first, without turning back through TWO.
  pages->Show(0);
  EXPECT_EQ(pages->Page(), 0);
}

}  // namespace
}  // namespace ember
