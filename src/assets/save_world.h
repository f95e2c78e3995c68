#pragma once
// Tells the save store's checks what the game's data holds: the map's nodes
// (for "CurNode", the beaten nodes and the checkpoints) and the skill ids
// (for "skillsSave"). The game and `emberlode-tools save check` both call it,
// so both judge a file alike.
namespace ember {

void RegisterSaveWorld();

}  // namespace ember
