/*
 * Fills the text component beside it once, then moves the whole object up a little each frame; the
 * control methods only set isPlaying or the position, and Update acts on them.
 */
#include "shell/credits_text.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/ui/ui.h"

namespace ember {

void CreditsText::Start() {
  auto* text = GetComponent<eng::Text>();
  if (!text) return;
  if (const std::string* credits = eng::Resources::Get().LoadText("EmberlodeCredits")) {
    text->text = *credits;
  } else {
    eng::Log::Error("[CreditsText] There is no text asset \"EmberlodeCredits\"");
  }
}

void CreditsText::Update() {
  if (!isPlaying || eng::Input::touchCount() > 0 || eng::Input::GetMouseButton(0)) return;
  eng::Vec3 p = transform().localPosition();
  p.y += scrollScalar * eng::Time::unscaledDeltaTime();
  // Goes back to the origin and drops any overshoot: at 110 a second, a 0.02 s frame moves the
  // text 2.2.
  if (loopDistance > 0 && p.y > loopDistance) p = {};
  transform().SetLocalPosition(p);
}

void CreditsText::Stop() {
  isPlaying = false;
  transform().SetLocalPosition({});
}

void CreditsText::Restart() {
  transform().SetLocalPosition({});
  isPlaying = true;
}

}  // namespace ember
