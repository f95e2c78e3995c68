#include "core/scene_loader.h"

#include "core/save_manager.h"
#include "engine/app_context.h"
#include "engine/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"

namespace ember {

namespace {

const float kFade = 0.2f;

struct LoaderState {
  eng::Ref<SceneLoader> instance;
  int lastRequest = 0;  // the newest load wins; older routines step aside
  std::string loading;  // the scene of the request still on its way
};
LoaderState& S() { return eng::AppContext::Current().Get<LoaderState>(); }

}  // namespace

SceneLoader* SceneLoader::instance() { return S().instance.get(); }

void SceneLoader::Awake() {
  if (SceneLoader* live = S().instance.get(); live && live != this) {
    eng::Destroy(&gameObject());
    return;
  }
  S().instance = this;
  eng::DontDestroyOnLoad(&gameObject());
  if (eng::GameObject* screen = loadingScreen.get()) {
    if (eng::UIGroup* g = Group()) g->alpha = 0;
    screen->SetActive(false);
  }
}

eng::UIGroup* SceneLoader::Group() const {
  eng::GameObject* screen = loadingScreen.get();
  return screen ? screen->GetComponent<eng::UIGroup>() : nullptr;
}

void SceneLoader::LoadScene(const std::string& scene) {
  auto& engine = eng::Engine::Get();
  if (!eng::Engine::HasScene(scene)) {
    eng::Log::Error("[SceneLoader] There is no scene named \"" + scene + "\"; staying in \"" +
                    engine.activeScene().name() + "\"");
    return;
  }
  // What led here (a battle's end, a move, a shrine) is kept before the scene goes.
  SaveManager::WriteProgress();
  eng::Time::SetTimeScale(1);
  SceneLoader* loader = S().instance.get();
  if (loader && loader->gameObject().activeInHierarchy()) {
    // Two ends of one moment (a victory screen and the script it closes)
    // may both send the player on: one load.
    if (S().loading == scene) {
      eng::Log::Info("[SceneLoader] \"" + scene + "\" is already on its way");
      return;
    }
    S().loading = scene;
    const int request = ++S().lastRequest;
    loader->StartRoutine(loader->LoadRoutine(scene, request));
    return;
  }
  eng::Log::Info("[SceneLoader] Requesting scene: " + scene);
  engine.LoadSceneAsync(scene);
}

void SceneLoader::UpdateBackground() {
  SceneLoader* loader = S().instance.get();
  eng::GameObject* screen = loader ? loader->loadingScreen.get() : nullptr;
  if (!screen || screen->transform().childCount() == 0) return;
  for (auto& c : screen->transform().GetChild(0)->gameObject().components())
    if (auto* b = dynamic_cast<ILoadingBackdrop*>(c.get()); b && !c->destroyed()) b->ChooseImages();
}

void SceneLoader::ShowLoadingText(bool shown) {
  if (eng::GameObject* text = loadingText.get()) text->SetActive(shown);
}

eng::Routine SceneLoader::Fade(float to) {
  eng::UIGroup* g = Group();
  if (!g) co_return;
  eng::tween::Kill(g);
  eng::Ref<eng::UIGroup> ref(g);
  auto done = std::make_shared<bool>(false);
  eng::tween::Fade(*g, to, kFade)
      // A hint or the settings panel may stop game time; the cover still moves.
      .SetUpdate(true)
      .OnComplete([done] { *done = true; })
      .OnKill([done] { *done = true; });
  // Killed silently (the screen went away) counts as finished too. Waits
  // capture only trivially destructible values: GCC 12 destroys a lambda
  // temporary inside a co_await operand twice.
  co_await eng::Until{[d = done.get(), r = &ref] { return *d || !*r; }};
}

eng::Routine SceneLoader::LoadRoutine(std::string scene, int request) {
  auto superseded = [request] { return S().lastRequest != request; };
  eng::Log::Info("[SceneLoader] Requesting scene: " + scene);
  eng::Log::Info("[SceneLoader] Activating loading screen...");
  if (eng::GameObject* screen = loadingScreen.get()) {
    screen->SetActive(true);
    if (eng::UIGroup* g = Group()) {
      g->interactable = true;
      g->blocksRaycasts = true;  // no taps reach the scene being replaced
    }
  }
  ShowLoadingText(false);
  co_await Fade(1);
  if (superseded()) co_return;
  ShowLoadingText(true);

  eng::Log::Info("[SceneLoader] Waiting for scene to load: " + scene);
  auto op = eng::Engine::Get().LoadSceneAsync(scene);
  if (!op) {
    S().loading.clear();
    co_return;  // refused; the engine said why
  }
  co_await eng::Until{[o = op.get(), request] { return o->isDone || S().lastRequest != request; }};
  if (superseded()) co_return;
  S().loading.clear();

  eng::Log::Info("[SceneLoader] Deactivating loading screen...");
  ShowLoadingText(false);
  co_await Fade(0);
  if (superseded()) co_return;
  if (eng::GameObject* screen = loadingScreen.get()) screen->SetActive(false);
}

}  // namespace ember
