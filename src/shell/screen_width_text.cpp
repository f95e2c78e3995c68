/*
 * Fills a text from a named asset and scales its width with the screen's shape: a baseWidth of
 * 1000 on a 1920 by 1080 screen gives about 1778.
 */
#include "shell/screen_width_text.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/ui.h"

namespace ember {

void ScreenWidthText::Start() {
  const float height = eng::Screen::height();
  // A height of zero would divide by zero, so the width is then left alone.
  if (height > 0) transform().SetSizeWithCurrentAnchors(0, eng::Screen::width() / height * baseWidth);
  auto* text = GetComponent<eng::Text>();
  if (!text) return;
  if (const std::string* body = eng::Resources::Get().LoadText(asset_)) {
    text->text = *body;
  } else {
    eng::Log::Error(
        std::string("[").append(TypeName()).append("] There is no text asset \"").append(asset_).append("\""));
  }
}

}  // namespace ember
