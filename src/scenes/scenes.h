#pragma once
// The game's scenes, built in code from the data files.
namespace ember {

void RegisterScenes();
// The title: consent, the start control, settings and the tip jar.
void BuildTitleScene();
// Each scene begins with the persistent services, then builds its own objects.
void BuildCombatScene();
// The tutorial battle: designed decks in the stage FIGHT1, the first tutorial enemy.
void BuildTutorialScene();

}  // namespace ember
