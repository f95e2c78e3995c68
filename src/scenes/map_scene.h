#pragma once
// "MapScene": the overview of the solar system and the current planet's map.
namespace ember {

void BuildMapScene();
// Checks the map data against the enemy roster once at start-up and logs
// what does not fit.
void CheckMapContent();

}  // namespace ember
