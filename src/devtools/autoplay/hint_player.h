#pragma once
// How a bot plays through the tutorial's hints, as a player would: it reads
// a shown hint for a moment, then taps to dismiss it, or taps the card or
// button it points at. Any bot calls PlayHints() first in every frame and
// leaves the frame alone when it returns true.
namespace ember {

// True while a hint shows or is about to show (the bot must not move then),
// or when this frame was used for a tap.
bool PlayHints();

// Seconds of real time a shown hint is read before the bot acts on it.
inline constexpr float kHintReadTime = 0.8f;

}  // namespace ember
