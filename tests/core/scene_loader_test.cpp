// Scene changes behind the loading screen.
#include <gtest/gtest.h>

#include "core/scene_loader.h"
#include "support/harness.h"

using namespace ember;

namespace {

// Counts how often LoaderB is built. It is a global because the scene's builder is registered once
// for the suite and cannot reach a single test's fixture.
int g_builtB = 0;

// BuildLoader sets up the scene LoaderA with a loader, its screen and its text, and keeps plain
// pointers to them. They stay usable after LoaderB loads because the loader survives the change of
// scene together with its screen.
class SceneLoaderTest : public ::testing::Test {
 protected:
  // gtest runs this once before the first test of the suite, so the two scenes are registered a
  // single time.
  static void SetUpTestSuite() {
    eng::Engine::RegisterScene("LoaderA", [] { eng::GameObject::Create("InA"); });
    eng::Engine::RegisterScene("LoaderB", [] {
      ++g_builtB;
      eng::GameObject::Create("InB");
    });
  }
  void BuildLoader() {
    h.Build([&] {
      auto* go = eng::GameObject::Create("SceneLoader");
      loader = go->AddComponent<SceneLoader>();
      auto* screen = eng::GameObject::CreateUI("LoadingScreen", &go->transform());
      group = screen->AddComponent<eng::UIGroup>();
      loader->loadingScreen = screen;
      // The text is a child of the screen, so hiding the screen hides it too, whatever its own
      // active flag says.
      loader->loadingText = eng::GameObject::CreateUI("LoadingText", &screen->transform());
    }, "LoaderA");
  }
  std::vector<std::string> LoaderLines() const {
    std::vector<std::string> out;
    for (auto& l : eng::Log::Lines())
      if (l.text.rfind("[SceneLoader]", 0) == 0) out.push_back(l.text);
    return out;
  }
  // Asks the loader each time instead of keeping a pointer of its own.
  eng::GameObject* Screen() const { return loader->loadingScreen.get(); }
  const std::string& Active() { return h.engine().activeScene().name(); }

  eng::test::Harness h;
  SceneLoader* loader = nullptr;
  eng::UIGroup* group = nullptr;
};

TEST_F(SceneLoaderTest, TheLoadingScreenFadesInTheSceneLoadsAndTheScreenFadesOut) {
  BuildLoader();
  EXPECT_FALSE(Screen()->activeSelf());
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(SceneLoader::instance(), loader);
  // Without the reset in LoadScene the new scene would start with time standing still.
  eng::Time::SetTimeScale(0);  // a pause left open

  SceneLoader::LoadScene("LoaderB");
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Screen()->activeSelf());
  // Six frames land in the middle of the fade, where alpha is neither 0 nor 1.
  h.Step(6);
  EXPECT_GT(group->alpha, 0.0f);
  EXPECT_LT(group->alpha, 1.0f);
  EXPECT_EQ(Active(), "LoaderA") << "nothing loads while the screen fades in";
  // Waits for full cover and then for the new scene in two steps. LoaderA still active at alpha 1
  // shows that the change comes only after the screen hides it.
  ASSERT_TRUE(h.RunUntil([&] { return group->alpha == 1.0f; }, 1));
  EXPECT_EQ(Active(), "LoaderA");
  ASSERT_TRUE(h.RunUntil([&] { return Active() == "LoaderB"; }, 1));
  EXPECT_TRUE(Screen()->activeSelf());
  EXPECT_EQ(SceneLoader::instance(), loader) << "the loader survives the load";
  ASSERT_TRUE(h.RunUntil([&] { return !Screen()->activeSelf(); }, 1));
  EXPECT_EQ(group->alpha, 0.0f);
  // The whole list is compared, so a missing, repeated or misplaced step fails as well.
  EXPECT_EQ(LoaderLines(), (std::vector<std::string>{"[SceneLoader] Requesting scene: LoaderB",
                                                     "[SceneLoader] Activating loading screen...",
                                                     "[SceneLoader] Waiting for scene to load: LoaderB",
                                                     "[SceneLoader] Deactivating loading screen..."}));
}

TEST_F(SceneLoaderTest, TheLoadingTextShowsOnlyWhileTheScreenCoversEverything) {
  BuildLoader();
  SceneLoader::LoadScene("LoaderB");
  eng::GameObject* text = loader->loadingText.get();
  bool seen = false;
  // The limit of 120 frames ends the loop if the screen stays up. The check after it then reports
  // that.
  for (int f = 0; f < 120 && Screen()->activeSelf(); ++f) {
    h.Step();
    if (text->activeInHierarchy()) {
      seen = true;
      EXPECT_EQ(group->alpha, 1.0f) << "frame " << f;
    }
  }
  // Without this, a text that is not shown at all would pass, since the alpha check inside the
  // loop would not run.
  EXPECT_TRUE(seen);
  EXPECT_FALSE(Screen()->activeSelf());
}

TEST_F(SceneLoaderTest, AnUnknownSceneIsLoggedAndNothingChanges) {
  BuildLoader();
  eng::Time::SetTimeScale(0);
  SceneLoader::LoadScene("NoSuchScene");
  // Thirty frames give a load or fade started by mistake time to show itself.
  h.Step(30);
  EXPECT_EQ(Active(), "LoaderA");
  EXPECT_FALSE(Screen()->activeSelf());
  // The name is checked before the time scale is touched, so a refused load leaves a paused game
  // paused.
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  EXPECT_TRUE(h.LogHas("[SceneLoader] There is no scene named \"NoSuchScene\"; staying in \"LoaderA\""));
}

// The load is still not immediate: the new scene is active after the next step.
TEST_F(SceneLoaderTest, WithoutALoaderTheSceneLoadsDirectly) {
  h.Build([] {}, "LoaderA");
  SceneLoader::LoadScene("LoaderB");
  h.Step();
  EXPECT_EQ(Active(), "LoaderB");
}

TEST_F(SceneLoaderTest, ASecondLoaderRemovesItself) {
  BuildLoader();
  // BuildLoader overwrites the member, so the first loader is remembered here for the comparison
  // below.
  SceneLoader* first = loader;
  BuildLoader();
  h.Step();
  EXPECT_EQ(eng::FindObjectsOfType<SceneLoader>(true).size(), 1u);
  EXPECT_EQ(SceneLoader::instance(), first);
}

TEST_F(SceneLoaderTest, TheNewestOfTwoLoadsWinsAndTheScreenEndsHidden) {
  BuildLoader();
  // Earlier tests may have built LoaderB already. Counting starts from zero here.
  g_builtB = 0;
  SceneLoader::LoadScene("LoaderA");
  // Five frames leave the first load in its fade-in, so the second request arrives while the first
  // is still at work.
  h.Step(5);
  SceneLoader::LoadScene("LoaderB");
  ASSERT_TRUE(h.RunUntil([&] { return !Screen()->activeSelf(); }, 3));
  // Runs on after the screen is gone, so that a late load by the superseded request would still
  // change the scene or the count.
  h.RunFor(1);
  EXPECT_EQ(Active(), "LoaderB");
  EXPECT_EQ(g_builtB, 1);
  EXPECT_FALSE(Screen()->activeSelf());
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_EQ(h.engine().routineCount(), 0u) << "the superseded load does not linger";
}

}  // namespace
