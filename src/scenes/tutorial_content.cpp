#include "scenes/tutorial_content.h"

#include "battle/skills/skill.h"
#include "battle/skills/skill_card.h"
#include "battle/skills/skill_zone.h"
#include "battle/victory/win_stats_increase.h"
#include "battle/zones/number_card_zone.h"
#include "assets/game_assets.h"
#include "scenes/map_lesson.h"
#include "procgen/paths.h"
#include "core/game_data.h"
#include "core/tutorial_stage.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/ui_build.h"
#include "map/map_node.h"
#include "tutorial/designed_deck.h"
#include "tutorial/hint_display.h"
#include "tutorial/hint_gates.h"
#include "tutorial/hint_manager.h"
#include "tutorial/hint_shade.h"
#include "tutorial/tutorial_data.h"
#include "tutorial/tutorial_script.h"

namespace ember {

using namespace tutorial;

namespace {

constexpr int kHintCanvasOrder = 50;  // above the battle, its overlays and the developer panel
constexpr const char* kTapCatcher = "HintTapCatcher";
constexpr eng::Vec2 kLabelSize{900, 250};
constexpr eng::Vec2 kLabelPadding{70, 50};  // what the text leaves free of the panel
constexpr float kHintFont = 46, kHintFontMin = 34;  // 34 units is 11.7 pt on a 390 pt wide phone
constexpr float kAnchorGap = 30;  // between the highlight's rim and the label

eng::GameObject* Named(const std::string& name) { return eng::Engine::Get().FindIncludingInactive(name); }

void Complain(const std::string& entry, const std::string& rule) {
  eng::Log::Error(GameData::Describe("tutorial.json", entry, rule));
}

// An anchor point on one side of the highlight, a little away from it.
eng::Transform* Anchor(eng::Transform* highlight, const std::string& name, eng::Vec2 at, eng::Vec2 away) {
  eng::Transform* t = eng::build::Rect(name, highlight, {away.x * kAnchorGap, away.y * kAnchorGap}, {0, 0});
  t->SetAnchors(at, at);
  return t;
}

// A `Normal` hint's picture, or a button hint's button: found by name.
eng::UIImage* ImageOf(const std::string& name) {
  eng::GameObject* go = Named(name);
  return go ? go->GetComponent<eng::UIImage>() : nullptr;
}

// The scene's objects for one hint; false (and a message) when one is missing.
bool Resolve(const HintData& d, HintManager::Hint& h) {
  using HT = HintManager::HintType;
  h.Type = d.type;
  h.Text = d.text;
  h.TextOrientation = d.orientation;
  h.DelayBeforeShowing = d.delay;
  h.CombatHint = d.combat;
  h.TurnNumber = d.turn;
  h.ShowDuringTurn = d.during;
  h.AnalyticsEventTrigger = d.analytics;
  h.CardIndex = d.cardIndex;
  h.Id = d.id;
  for (const std::string& name : d.keepClear) {
    if (eng::GameObject* go = Named(name)) h.KeepClear.emplace_back(&go->transform());
    // Only where the label goes depends on it: the hint still shows.
    else eng::Log::Warning(GameData::Describe("tutorial.json", d.entry, "no object named \"" + name + "\" to keep clear"));
  }
  switch (d.type) {
    case HT::Normal:
      h.Image = eng::Ref<eng::UIImage>(ImageOf(d.target));
      if (!h.Image) return Complain(d.entry, "no picture named \"" + d.target + "\" in this scene"), false;
      return true;
    case HT::Button: {
      eng::GameObject* go = Named(d.target);
      eng::Button* b = go ? go->GetComponent<eng::Button>() : nullptr;
      if (!b) return Complain(d.entry, "no button named \"" + d.target + "\" in this scene"), false;
      h.Button = eng::Ref<eng::Button>(b);
      eng::UIImage* look = go->GetComponent<eng::UIImage>();
      // A map node's button sits on a bare root; its picture is what a player sees.
      if (auto* node = go->GetComponent<MapNode>(); !look && node) look = node->NodeImage.get();
      h.Image = eng::Ref<eng::UIImage>(look);
      return true;
    }
    case HT::NumberCard: {
      eng::GameObject* go = Named(d.zone);
      auto* zone = go ? go->GetComponent<NumberCardZone>() : nullptr;
      if (!zone) return Complain(d.entry, "no number card zone named \"" + d.zone + "\" in this scene"), false;
      h.NumberCardZone = eng::Ref<NumberCardZone>(zone);
      return true;
    }
    case HT::SkillCard:
    case HT::SkillManaCost: {
      eng::GameObject* go = Named(d.zone);
      auto* zone = go ? go->GetComponent<SkillCardZone>() : nullptr;
      if (!zone) return Complain(d.entry, "no skill card zone named \"" + d.zone + "\" in this scene"), false;
      h.SkillCardZone = eng::Ref<SkillCardZone>(zone);
      if (d.skill.empty()) return true;
      // The hand's order follows the player's skills; the card is found by its skill.
      std::vector<SkillCard*> cards = zone->CardList();
      for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i]->SkillData && cards[i]->SkillData->id == d.skill) {
          h.CardIndex = int32_t(i);
          return true;
        }
      // Not a fault of the file: a player who has won skills holds others.
      eng::Log::Warning("[Tutorial] No \"" + d.skill + "\" card in the skill hand; the hints with " + d.entry + " are left out");
      return false;
    }
  }
  return false;
}

// A group of hints is one lesson: with a step missing, the others would
// speak of moves that are not there, so the whole group is left out.
std::vector<HintManager::Hint> ResolveAll(const std::vector<HintData>& data) {
  std::vector<HintManager::Hint> out;
  for (const HintData& d : data) {
    HintManager::Hint h;
    if (!Resolve(d, h)) return {};
    out.push_back(std::move(h));
  }
  return out;
}

// Ends its section when the player leaves the victory screen: the proceed
// press that comes when no level-up or skill screen is left to show.
class VictoryLeaveWatcher : public eng::Component {
 public:
  void Start() override {
    eng::GameObject* proceed = Named("ProceedButton");
    eng::Button* button = proceed ? proceed->GetComponent<eng::Button>() : nullptr;
    if (!button) {
      eng::Log::Error("[Tutorial] No \"ProceedButton\" on the victory screen; the last section cannot end");
      return;
    }
    eng::Ref<VictoryLeaveWatcher> self(this);
    button->AddListener([self] {
      if (VictoryLeaveWatcher* w = self.get(); w && w->lastScreen)
        if (auto* step = w->GetComponent<EventDrivenStep>()) step->FinishEvent();
    });
  }
  // Presses are handled before the frame's updates: this is the state the
  // press found.
  void Update() override {
    WinStatsIncrease* screen = WinStatsIncrease::instance();
    lastScreen = screen && !screen->levelUp && screen->newSkills.empty();
  }
  std::string TypeName() const override { return "VictoryLeaveWatcher"; }

 private:
  bool lastScreen = false;
};

eng::GameObject* StepObject(eng::Transform* parent, const SectionData& s) {
  return eng::GameObject::Create("Step" + s.name, parent);
}

}  // namespace

HintDisplay* BuildHintOverlay() {
  auto sprite = [](const std::string& path) { return eng::Resources::Get().LoadSprite(path); };
  auto* root = eng::GameObject::CreateUI("HintCanvas");
  root->AddComponent<eng::Canvas>()->sortingOrder = kHintCanvasOrder;

  auto* displayObject = eng::GameObject::CreateUI("HintDisplay", &root->transform());
  displayObject->transform().Stretch();
  displayObject->AddComponent<eng::UIGroup>()->Show(false);

  // The shade and rim go under the highlight; the label and the catcher over it.
  auto* shadeObject = eng::GameObject::CreateUI("HintShade", &displayObject->transform());
  shadeObject->transform().Stretch();
  auto* shade = shadeObject->AddComponent<HintShade>();

  eng::Transform* highlight = eng::build::Rect("CardHighlight", &displayObject->transform(), {0, 0}, {100, 100});
  highlight->SetAnchors({0, 0}, {0, 0});
  auto* highlightImage = highlight->gameObject().AddComponent<eng::UIImage>();
  // A faint copy: the real target shows through the shade's hole, its marks
  // (a card's mana cost) still readable.
  highlightImage->color = eng::Color(1, 1, 1, 0.25f);
  shade->Highlight = eng::Ref<eng::Transform>(highlight);

  auto* label = eng::build::Rect("HintLabel", &displayObject->transform(), {0, 0}, kLabelSize);
  label->SetAnchors({0, 0}, {0, 0});
  label->gameObject().AddComponent<eng::UIGroup>();
  auto* panel = label->gameObject().AddComponent<eng::UIImage>();
  panel->sprite = sprite(procgen::kPanel);
  panel->type = eng::ImageType::Sliced;
  panel->raycastTarget = false;
  eng::Transform* textRect = eng::build::Rect("HintText", label, {0, 0}, -kLabelPadding);
  textRect->Stretch();
  textRect->SetSizeDelta(-kLabelPadding);
  auto* text = eng::build::Label(*textRect, "HintTextLabel", "", kHintFont);
  text->autoSize = true;
  text->fontSizeMin = kHintFontMin;
  text->fontSizeMax = kHintFont;

  auto* hintLabel = label->gameObject().AddComponent<HintLabel>();
  hintLabel->ConfineToScreen = true;
  hintLabel->gap = kAnchorGap;
  hintLabel->UpTarget = eng::Ref<eng::Transform>(Anchor(highlight, "UpTarget", {0.5f, 1}, {0, 1}));
  hintLabel->RightTarget = eng::Ref<eng::Transform>(Anchor(highlight, "RightTarget", {1, 0.5f}, {1, 0}));
  hintLabel->DownTarget = eng::Ref<eng::Transform>(Anchor(highlight, "DownTarget", {0.5f, 0}, {0, -1}));
  hintLabel->LeftTarget = eng::Ref<eng::Transform>(Anchor(highlight, "LeftTarget", {0, 0.5f}, {-1, 0}));
  hintLabel->CenterTarget = eng::Ref<eng::Transform>(Anchor(highlight, "CenterTarget", {0.5f, 0.5f}, {0, 0}));

  auto* display = displayObject->AddComponent<HintDisplay>();
  display->CardHighlight = eng::Ref<eng::UIImage>(highlightImage);
  display->HintText = eng::Ref<eng::Text>(text);
  display->Label = eng::Ref<HintLabel>(hintLabel);
  display->fitLabelFontSize = kHintFont;
  display->labelPadding = kLabelPadding;

  // Tap-to-go-on hints of the script: the whole screen is the control that
  // hides the display. Switched on by those hints' sections only.
  auto* catcher = eng::GameObject::CreateUI(kTapCatcher, &displayObject->transform());
  catcher->transform().Stretch();
  auto* catcherImage = catcher->AddComponent<eng::UIImage>();
  catcherImage->color = eng::Color(0, 0, 0, 0);
  eng::Ref<HintDisplay> displayRef(display);
  eng::Ref<eng::GameObject> catcherRef(catcher);
  catcher->AddComponent<eng::Button>()->AddListener([displayRef, catcherRef] {
    if (eng::GameObject* c = catcherRef.get()) c->SetActive(false);
    if (HintDisplay* d = displayRef.get()) d->Hide();
  });
  catcher->SetActive(false);
  return display;
}

void BuildBattleTutorial() {
  const TutorialData& data = LoadTutorialData();
  HintDisplay* display = BuildHintOverlay();
  eng::GameObject* displayObject = &display->gameObject();
  eng::Transform* catcherRect = displayObject->transform().Find(kTapCatcher);
  eng::Ref<eng::GameObject> catcher(catcherRect ? &catcherRect->gameObject() : nullptr);

  auto* scriptObject = eng::GameObject::Create("TutorialScript");
  auto* manager = scriptObject->AddComponent<TutorialManager>();
  for (const SectionData& s : data.battle) {
    TutorialObject* section = &TutorialObject::Named(s.name);
    manager->_steps.push_back(section);
    eng::GameObject* stepObject = StepObject(&scriptObject->transform(), s);
    switch (s.kind) {
      case SectionKind::Tap: {
        auto* step = stepObject->AddComponent<HintStep>();
        step->tutorialObject = section;
        step->hintDisplay = eng::Ref<HintDisplay>(display);
        step->target = eng::Ref<eng::UIImage>(ImageOf(s.target));
        if (!step->target) Complain(s.entry, "no picture named \"" + s.target + "\" in this scene");
        step->tutorialText = s.text + "\n" + data.tapToContinue;
        step->orientation = s.orientation;
        auto* listener = stepObject->AddComponent<TutorialListener>();
        listener->listeningObject = section;
        listener->OnSectionStart.push_back([catcher] {
          if (eng::GameObject* c = catcher.get()) c->SetActive(true);
        });
        break;
      }
      case SectionKind::Hints: {
        auto* hints = displayObject->AddComponent<HintManager>();
        hints->tutorialEvent = &GameAssets::Get().tutorialEvent;
        hints->TapToContinue = data.tapToContinue;
        hints->SetEnabled(false);
        auto* step = stepObject->AddComponent<EventDrivenStep>();
        step->tutObject = section;
        eng::Ref<EventDrivenStep> stepRef(step);
        hints->OnHintsDone.push_back([stepRef] {
          if (EventDrivenStep* e = stepRef.get()) e->FinishEvent();
        });
        auto* listener = stepObject->AddComponent<TutorialListener>();
        listener->listeningObject = section;
        eng::Ref<HintManager> hintsRef(hints);
        // Targets are looked up when the section starts: some (the mana
        // orbs) are made only once the battle has begun.
        listener->OnSectionStart.push_back([hintsRef, hintData = s.hints] {
          if (HintManager* m = hintsRef.get()) {
            m->Hints = ResolveAll(hintData);
            m->SetEnabled(true);
          }
        });
        break;
      }
      case SectionKind::Event: {
        auto* step = stepObject->AddComponent<EventDrivenStep>();
        step->tutObject = section;
        if (s.event == kEventVictoryLeft) {
          stepObject->AddComponent<VictoryLeaveWatcher>();
        } else {
          auto* listener = stepObject->AddComponent<UniteEventListener>();
          listener->Event = &GameAssets::Get().OnGameEnd;
          eng::Ref<EventDrivenStep> stepRef(step);
          listener->response.push_back([stepRef] {
            if (EventDrivenStep* e = stepRef.get()) e->FinishEvent();
          });
        }
        break;
      }
    }
  }
}

Deck* AddTutorialBattleDeck(eng::GameObject& deckObject) {
  // Sent straight into the battle (no title screen before it): recorded in
  // the first fight, as the title's start control would have.
  try {
    if (TutorialProgress::Stage() == TutorialStage::START) TutorialProgress::Advance(false);
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[Tutorial] ") + e.what());
  }
  auto* deck = deckObject.AddComponent<DesignedDeck>();
  deck->_decks = LoadTutorialData().decks;
  return deck;
}

HintManager* BuildMapTutorial() {
  const TutorialData& data = LoadTutorialData();
  HintDisplay* display = BuildHintOverlay();
  eng::GameObject& object = display->gameObject();
  auto* hints = object.AddComponent<HintManager>();
  hints->tutorialEvent = &GameAssets::Get().tutorialEvent;
  hints->TapToContinue = data.tapToContinue;
  object.AddComponent<DelayHintIfComingFromTitle>();
  object.AddComponent<DisableHintIfMovedNode>()->NodeToShowHintsFor = data.mapNode;
  auto* lesson = object.AddComponent<MapLesson>();
  lesson->data = &data;
  lesson->resolve = ResolveAll;
  return hints;
}

}  // namespace ember
