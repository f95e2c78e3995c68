#pragma once
// ALSA reports every failed probe on stderr by itself: on a machine with no
// sound card that is eight lines before the game's own warning says the same.

namespace eng::sdl {

// Silences the ALSA library's own error lines when the library is present;
// call before SDL opens sound. Does nothing elsewhere.
void QuietAlsaErrors();

}  // namespace eng::sdl
