#pragma once
// How this run of the game is set up from its command line; kept in the
// run's app context.
namespace ember {

struct GameConfig {
  bool autoplay = false;   // bots play the player's side and print one line per battle
  bool analytics = true;   // reports go to "analytics.jsonl" in the data folder
  bool headless = false;
  bool dev = false;        // the developer panel in battles
  int journeys = 0;  // the run quits when the Sun's boss has fallen this often; 0 plays on
};

void ConfigureGame(const GameConfig& config);
const GameConfig& CurrentGameConfig();

}  // namespace ember
