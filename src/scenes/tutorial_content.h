#pragma once
// The tutorial's scene content, made from data/tutorial.json: the hint
// overlay, the tutorial battle's script and deck, and the first map visit's
// hints.
namespace eng {
class GameObject;
}

namespace ember {

class Deck;
class HintDisplay;
class HintManager;

// The hint overlay on its own canvas above the scene: the display with its
// highlight, shade, label and the tap catcher of tap-to-go-on hints.
HintDisplay* BuildHintOverlay();

// "TutNew": the overlay and the script of sections. Call at the end of the
// tutorial battle's build (it finds the battle's objects by name).
void BuildBattleTutorial();

// The tutorial battle's deck: the designed decks, then plain shuffles. A new
// player sent straight into the battle is recorded in the first fight.
Deck* AddTutorialBattleDeck(eng::GameObject& deckObject);

// "MapScene": the overlay and the first visit's lessons (see MapLesson),
// gated on the title's opening transition and on the player standing on the
// lessons' node. Call at the end of the map's build, once the objects the
// file names exist. Returns the manager.
HintManager* BuildMapTutorial();

}  // namespace ember
