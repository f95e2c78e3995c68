#pragma once
// The tutorial's data file (data/tutorial.json): the tutorial battle's
// script of sections with their hints and designed decks, and the hints of
// the first map visit. Targets are scene objects named in the file.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/turn_state.h"
#include "tutorial/designed_deck.h"
#include "tutorial/hint_label.h"
#include "tutorial/hint_manager.h"

namespace ember::tutorial {

struct HintData {
  std::string entry;  // where it stands in the file, for messages
  HintManager::HintType type = HintManager::HintType::Normal;
  std::string target;  // Normal, SkillManaCost (optional): the picture; Button: the button
  std::string zone;    // card hints: the zone's object name
  int cardIndex = 0;
  std::string skill;  // skill hints: the card holding this skill id, wherever it sits
  std::string text;
  HintLabel::TextOrientation orientation = HintLabel::TextOrientation::UP;
  float delay = 0;
  bool combat = true;
  int turn = 1;
  TurnState during = TurnState::PLAYER;
  bool analytics = true;
  // Its name in the analytics reports, unique in the file; by default the
  // list's name and the hint's place in it ("Captures.1", "map.beaten.0").
  std::string id;
  // Objects, by name, that the hint's label must not cover.
  std::vector<std::string> keepClear;
};

enum class SectionKind { Tap, Hints, Event };

struct SectionData {
  std::string entry;
  std::string name;
  SectionKind kind = SectionKind::Tap;
  // Tap: one hint on `target`, dismissed by a tap.
  std::string target;
  std::string text;
  HintLabel::TextOrientation orientation = HintLabel::TextOrientation::UP;
  // Hints: run in order; the section ends after the last.
  std::vector<HintData> hints;
  // Event: the section ends when this happens.
  std::string event;
};

struct TutorialData {
  // Shown under every hint that a tap anywhere dismisses.
  std::string tapToContinue = "Tap anywhere to continue";
  std::vector<SectionData> battle;
  std::vector<DeckObject> decks;
  // The first map visit: one lesson while the player stands on `mapNode` of
  // `mapPlanet` with its enemy still there, one once it is beaten.
  int mapPlanet = 1;
  int mapNode = 1;
  std::vector<HintData> mapHintsUnbeaten;
  std::vector<HintData> mapHintsBeaten;
};

// The events a section may wait for.
inline constexpr const char* kEventBattleEnd = "battleEnd";
inline constexpr const char* kEventVictoryLeft = "victoryScreenLeft";

// A map hint's target standing for whichever node the player can go to next,
// picked when the lesson starts.
inline constexpr const char* kTargetOpenNode = "OpenNode";

// Throws DataError naming the entry and the broken rule.
TutorialData ParseTutorialData(const nlohmann::json& doc);
// data/tutorial.json, or the built-in copy when it is broken; read once per run.
const TutorialData& LoadTutorialData();

}  // namespace ember::tutorial
