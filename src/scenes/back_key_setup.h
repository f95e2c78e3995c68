#pragma once
// Puts the Esc key (shell/back_key.h) into a scene: which panels it closes,
// and what it does when none is open.
namespace ember {

enum class BackKeyScene {
  Title,  // nothing open: asks whether to quit the game
  Play,   // the map and battles; nothing open: the settings
};

// Call after the scene's panels are built.
void AddBackKey(BackKeyScene scene);

}  // namespace ember
