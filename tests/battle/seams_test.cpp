// A seam no component of the running scenes fills is said once per caller and
// run in the log, and a filled one is found without a word.
#include <gtest/gtest.h>

#include <string>

#include "battle/cards/refusal.h"
#include "battle/seams.h"
#include "engine/log.h"
#include "support/harness.h"

namespace ember {
namespace {

class Note : public eng::Component, public IRefusalNote {
 public:
  std::string shown;
  void Show(const std::string& note) override { shown = note; }
};

constexpr int kAskLine = __LINE__ + 1;
InterfaceRef<IRefusalNote> AskHere() { return FindInterface<IRefusalNote>(); }

int SeamLines(const std::string& fragment) {
  int n = 0;
  for (const eng::LogLine& l : eng::Log::Lines())
    if (l.text.rfind("[Seams] No IRefusalNote in the running scenes, asked for at ", 0) == 0 &&
        l.text.find(fragment) != std::string::npos)
      ++n;
  return n;
}

TEST(Seams, AMissingSeamIsSaidOncePerCaller) {
  eng::test::Harness h;
  h.Build([] { eng::GameObject::Create("Empty"); });
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(AskHere());
  EXPECT_EQ(SeamLines("seams_test.cpp:" + std::to_string(kAskLine) + ";"), 1) << "once however often it is asked";
  EXPECT_FALSE(FindInterface<IRefusalNote>());
  EXPECT_EQ(SeamLines("seams_test.cpp:"), 2) << "a second caller is said apart";
  EXPECT_TRUE(eng::Log::Contains("going on without it"));

  h.Restart();  // a new run says it again
  h.Build([] { eng::GameObject::Create("Empty"); });
  EXPECT_FALSE(AskHere());
  EXPECT_EQ(SeamLines("seams_test.cpp:" + std::to_string(kAskLine) + ";"), 1);
}

TEST(Seams, AFilledSeamIsFoundAndNotLogged) {
  eng::test::Harness h;
  Note* note = nullptr;
  h.Build([&] { note = eng::GameObject::Create("Strip")->AddComponent<Note>(); });
  eng::Log::Clear();
  InterfaceRef<IRefusalNote> found = FindInterface<IRefusalNote>();
  ASSERT_TRUE(found);
  found->Show("NO");
  EXPECT_EQ(note->shown, "NO");
  EXPECT_FALSE(eng::Log::Contains("[Seams]"));
}

}  // namespace
}  // namespace ember
