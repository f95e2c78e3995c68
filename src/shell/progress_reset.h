#pragma once
// Deleting all progress: the save store is wiped and the player record
// starts again from its initial stats.
namespace ember {

// Leaves the store holding the fresh record (initial stats, one checkpoint,
// current stats) and the mark of a store past its first-run wipe, so that the
// next start of the app does not wipe again what the player does from here.
void DeleteAllProgress();

}  // namespace ember
