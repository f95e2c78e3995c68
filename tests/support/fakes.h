#pragma once
// Small stand-ins the battle tests share.
#include <memory>
#include <string>

#include "engine/image.h"
#include "engine/log.h"

namespace eng::test {

// A 4x4 white picture under a name, where the real art does not matter.
inline SpritePtr FakeSprite(const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  s->image = std::make_shared<Image>(4, 4, 0xffffffffu);
  return s;
}

}  // namespace eng::test
