#pragma once
// Every change of scene goes through here: the loading screen covers it and
// the game's time scale goes back to 1.
#include <string>

#include "engine/engine.h"
#include "engine/ui/ui.h"

namespace ember {

// What sits on the loading screen's first child and redraws itself for the
// current planet (the constellation backdrop implements it).
struct ILoadingBackdrop {
  virtual ~ILoadingBackdrop() = default;
  virtual void ChooseImages() = 0;
};

class SceneLoader : public eng::Component {
 public:
  // With a UIGroup; may be absent. Keep it under the loader's object so it
  // survives the loads it covers.
  eng::Ref<eng::GameObject> loadingScreen;
  // Shown only while the screen covers everything: faded, it would stand
  // faint over the scenes before and after.
  eng::Ref<eng::GameObject> loadingText;
  // Time scale back to 1, then the load behind the loading screen; with no
  // loader the scene loads directly. A name that is not a scene of the game is
  // logged and nothing changes.
  static void LoadScene(const std::string& scene);
  // The backdrop on the loading screen's first child chooses its images again
  // for the current planet.
  static void UpdateBackground();
  static SceneLoader* instance();
  void Awake() override;
  std::string TypeName() const override { return "SceneLoader"; }

 private:
  eng::Routine LoadRoutine(std::string scene, int request);
  void ShowLoadingText(bool shown);
  eng::Routine Fade(float to);
  eng::UIGroup* Group() const;
};

}  // namespace ember
