#pragma once
// What the game's objects are to the UI dump and the layout check: cards,
// map nodes, and hints with the rectangle they point at.
namespace ember {

// Sets the engine's UI tagger (engine/ui/ui_dump.h) for this game.
void InstallUiTags();

}  // namespace ember
