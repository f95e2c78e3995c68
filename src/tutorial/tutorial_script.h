#pragma once
// The tutorial scene's script: sections run one after the other. A section
// starts, the step components wired to it react (a hint, calls the content
// set), and it ends when its hint is dismissed or its event finishes it;
// when the list is used up the tutorial is finished and the map opens.
//
// Sections are shared assets that outlive the scene. Step components take
// their subscriptions back when they go, so a second load of the tutorial
// scene in one run plays the script exactly as the first did.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/vars.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/ui.h"
#include "tutorial/hint_display.h"

namespace ember::tutorial {

class TutorialObject {
 public:
  explicit TutorialObject(std::string assetName = "") : name(std::move(assetName)) {}
  std::string name;
  CallbackList<> OnSectionStart;
  // Called once when the section ends, then emptied.
  CallbackList<> OnSectionEnd;

  // Tutorial-step report 1, then the start callbacks in subscription order.
  void StartTutorial();
  // Tutorial-step report 2, then the end callbacks, which are then forgotten.
  void EndTutorial();

  // The section asset of this name, made on first use; lives for the run.
  static TutorialObject& Named(const std::string& name);
};

class TutorialManager : public eng::Component {
 public:
  int32_t tutStep = 0;
  std::vector<TutorialObject*> _steps;

  void ProcessNextStep();

  void Start() override;
  void OnDestroy() override;
  std::string TypeName() const override { return "TutorialManager"; }

 private:
  std::deque<TutorialObject*> steps;
  TutorialObject* running_ = nullptr;
  int endSubscription_ = 0;
};

class HintStep : public eng::Component {
 public:
  TutorialObject* tutorialObject = nullptr;
  eng::Ref<HintDisplay> hintDisplay;
  eng::Ref<eng::UIImage> target;
  std::string tutorialText;
  HintLabel::TextOrientation orientation = HintLabel::TextOrientation::UP;

  // The hint on `target`, touches passing through to it; the section ends
  // when the display is hidden.
  void ShowHint();

  void Awake() override;
  void OnDestroy() override;
  std::string TypeName() const override { return "HintStep"; }

 private:
  TutorialObject* subscribedTo_ = nullptr;
  int subscription_ = 0;
};

class EventDrivenStep : public eng::Component {
 public:
  TutorialObject* tutObject = nullptr;
  void FinishEvent();
  std::string TypeName() const override { return "EventDrivenStep"; }
};

class TutorialListener : public eng::Component {
 public:
  TutorialObject* listeningObject = nullptr;
  std::vector<std::function<void()>> OnSectionStart;

  void FireSectionEvent();

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  std::string TypeName() const override { return "TutorialListener"; }

 private:
  TutorialObject* subscribedTo_ = nullptr;
  int subscription_ = 0;
};

}  // namespace ember::tutorial
