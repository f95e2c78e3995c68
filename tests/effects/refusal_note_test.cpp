// The refusal line shows the latest note, pops when told again, and fades
// once it has been read.
#include <gtest/gtest.h>

#include "effects/refusal_note.h"
#include "effects_fixture.h"

namespace ember {
namespace {

using effects_test::Screen;

TEST(RefusalNote, ShowsTheLatestNoteThenFades) {
  Screen s;
  RefusalNote* note = nullptr;
  s.Build([&](eng::Transform& canvas) {
    eng::GameObject* go = s.Ui("RefusalNote", &canvas);
    note = go->AddComponent<RefusalNote>();
    note->band = go->AddComponent<eng::UIImage>();
    note->text = s.Ui("Text", &go->transform())->AddComponent<eng::Text>();
  });
  s.Run(1.0f / 60);
  EXPECT_FALSE(note->Showing()) << "nothing to say yet";
  EXPECT_EQ(note->band->color.a, 0.0f);

  note->Show("Wait for your turn");
  s.Run(1.0f);
  EXPECT_TRUE(note->Showing());
  // A second refusal replaces the first and is shown its full time.
  note->Show("Tap a card in your hand first");
  EXPECT_EQ(note->text->text, "Tap a card in your hand first");
  EXPECT_GT(note->transform().localScale().x, 1.0f) << "a pop, so the same words told again are seen";
  s.Run(RefusalNote::kShown - 0.1f);
  EXPECT_TRUE(note->Showing());
  EXPECT_EQ(note->text->color.a, 1.0f);
  s.Run(RefusalNote::kFade + 0.2f);
  EXPECT_FALSE(note->Showing());
  EXPECT_EQ(note->band->color.a, 0.0f);
}

}  // namespace
}  // namespace ember
