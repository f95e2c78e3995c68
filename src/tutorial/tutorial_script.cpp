/*
 * Runs the tutorial as a queue of shared sections. The manager takes the front section, subscribes
 * to its end and starts it; the start callbacks make hint steps show their hint and listeners fire
 * their calls. A hidden hint or a finished event then calls EndTutorial, whose callback brings the
 * manager back for the next section, until the queue is empty and the map loads. Components
 * subscribe in Awake, so their section pointer must be set before that.
 */
#include "tutorial/tutorial_script.h"

#include <map>
#include <memory>

#include "core/analytics.h"
#include "core/audio_manager.h"
#include "core/game_names.h"
#include "core/scene_loader.h"
#include "core/tutorial_stage.h"
#include "engine/app_context.h"
#include "engine/log.h"

namespace ember::tutorial {

namespace {
// Section start and end in the tutorial-step report.
constexpr int32_t kSectionStarted = 1;
constexpr int32_t kSectionEnded = 2;

struct SectionTable {
  std::map<std::string, std::unique_ptr<TutorialObject>> byName;
};
std::map<std::string, std::unique_ptr<TutorialObject>>& Sections() {
  return eng::AppContext::Current().Get<SectionTable>().byName;
}
}  // namespace

// Whoever asks for the same name gets the same object, so a step and the manager meet on one set
// of callbacks.
TutorialObject& TutorialObject::Named(const std::string& name) {
  auto& slot = Sections()[name];
  if (!slot) slot = std::make_unique<TutorialObject>(name);
  return *slot;
}

void TutorialObject::StartTutorial() {
  AnalyticsManager::TutorialProgression(kSectionStarted);
  if (!OnSectionStart.empty()) OnSectionStart.Invoke();
}

void TutorialObject::EndTutorial() {
  AnalyticsManager::TutorialProgression(kSectionEnded);
  // Taken out first: an end callback may start a section that ends at once.
  CallbackList<> ending = OnSectionEnd;
  // With the list emptied, a second EndTutorial on the same section finds no callback and cannot
  // advance the manager twice.
  OnSectionEnd.Clear();
  if (!ending.empty()) ending.Invoke();
}

void TutorialManager::Start() {
  // Null entries are dropped here because ProcessNextStep uses the front of the queue unchecked.
  // An empty list finishes the tutorial at once.
  for (TutorialObject* section : _steps)
    if (section) steps.push_back(section);
  ProcessNextStep();
}

void TutorialManager::ProcessNextStep() {
  ++tutStep;
  // The old subscription needs no removal: EndTutorial cleared the list before calling here.
  running_ = nullptr;
  endSubscription_ = 0;
  if (steps.empty()) {
    TutorialProgress::SetStage(TutorialStage::FINISHED);
    PlayMusic(music::kMapTheme);
    SceneLoader::LoadScene(scenes::kMap);
    return;
  }
  TutorialObject* section = steps.front();
  steps.pop_front();
  eng::Log::Info("Processing hint: " + section->name);
  eng::Ref<TutorialManager> self(this);
  running_ = section;
  // Subscribed before StartTutorial, since a section may end inside its own start callbacks; added
  // afterwards, the subscription would miss that end and the script would stall.
  endSubscription_ = section->OnSectionEnd.Add([self] {
    if (TutorialManager* m = self.get()) m->ProcessNextStep();
  });
  section->StartTutorial();
}

void TutorialManager::OnDestroy() {
  // A scene left in mid-section must not leave this manager on the section.
  if (running_ && endSubscription_) running_->OnSectionEnd.Remove(endSubscription_);
  running_ = nullptr;
}

void HintStep::Awake() {
  if (!tutorialObject) return;
  eng::Ref<HintStep> self(this);
  subscribedTo_ = tutorialObject;
  subscription_ = tutorialObject->OnSectionStart.Add([self] {
    if (HintStep* s = self.get()) s->ShowHint();
  });
}

void HintStep::OnDestroy() {
  // Goes by the section remembered in Awake, as the public tutorialObject may point elsewhere by
  // now.
  if (subscribedTo_ && subscription_) subscribedTo_->OnSectionStart.Remove(subscription_);
  subscribedTo_ = nullptr;
  subscription_ = 0;
}

void HintStep::ShowHint() {
  HintDisplay* display = hintDisplay.get();
  if (!display) {
    eng::Log::Error("[HintStep] " + gameObject().name() + " has no hint display; its section cannot end");
    return;
  }
  TutorialObject* section = tutorialObject;
  // Captures the section instead of this step: the section outlives the scene, so the callback
  // does not depend on the step still existing.
  display->ShowHint(target.get(), tutorialText, orientation, false, [section] {
    if (section) section->EndTutorial();
  });
}

void EventDrivenStep::FinishEvent() {
  eng::Log::Info("Finishing event " + gameObject().name());
  if (tutObject) tutObject->EndTutorial();
}

void TutorialListener::Awake() {
  if (!listeningObject) return;
  eng::Ref<TutorialListener> self(this);
  subscribedTo_ = listeningObject;
  subscription_ = listeningObject->OnSectionStart.Add([self] {
    if (TutorialListener* l = self.get()) l->FireSectionEvent();
  });
}

void TutorialListener::OnDisable() {
  if (subscribedTo_ && subscription_) subscribedTo_->OnSectionStart.Remove(subscription_);
  // Resetting both fields makes a second call harmless, which happens when OnDestroy follows a
  // disable.
  subscribedTo_ = nullptr;
  subscription_ = 0;
}

void TutorialListener::FireSectionEvent() {
  // Loops over a copy, so a call may change the list or remove this listener without upsetting the
  // loop.
  auto calls = OnSectionStart;
  for (auto& call : calls)
    if (call) call();
}

}  // namespace ember::tutorial
