#pragma once
// The game's content: the scenes, templates, generated art and sound, and
// data assets, registered with the engine.
#include <iosfwd>
#include <string>
#include <vector>

namespace ember {

// Registers every scene and resource; safe to call again after a restart.
void RegisterContent();
// The scene the app opens when none is asked for.
std::string FirstSceneName();

}  // namespace ember
