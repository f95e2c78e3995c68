#pragma once
// The game's icon: the Sun of its own generated art, for the window and for
// the desktop entry an install puts in place.
#include "engine/image.h"
#include "engine/resources.h"

namespace ember {

// Square, 256 pixels a side, straight alpha. Makes the picture on first use.
eng::Image AppIcon(eng::Resources& res = eng::Resources::Get());

}  // namespace ember
