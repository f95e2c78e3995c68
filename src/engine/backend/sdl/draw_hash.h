#pragma once
// A fingerprint of what one draw-list item puts on the screen: two items
// with the same fingerprint draw the same pixels. It lets a window skip a
// frame in which nothing moved and keep the unchanging bottom layers of a
// screen drawn once instead of every frame.
#include <cstdint>
#include <vector>

#include "engine/ui/ui.h"

namespace eng::sdl {

uint64_t ItemFingerprint(const DrawItem& item);
// What a picture item looks like apart from where it is moved to and how
// opaque it is drawn: two items with the same look differ only by a shift
// and a fade, so one drawing of it serves both.
uint64_t ImageLookFingerprint(const DrawItem& item);
// Fingerprints of `items`, in order, into `out`.
void Fingerprints(const std::vector<DrawItem>& items, std::vector<uint64_t>& out);

}  // namespace eng::sdl
