#include "engine/backend/sdl/layout_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/backend/sdl/png_writer.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/backend/sdl/ui_capture.h"
#include "engine/engine.h"
#include "engine/input_driver.h"
#include "engine/log.h"

namespace eng {

namespace {
constexpr float kLookEvery = 0.25f;  // seconds of game time between looks
constexpr float kTourStep = 1.0f;    // between two taps of the tour
constexpr float kTourGiveUp = 15.0f; // an object that never shows is skipped
constexpr int kSettleLooks = 8;      // a screen still moving after this many looks is judged as it is

// What makes a screen: the scene, the elements by kind and path, and what a hint says.
std::string Look(const UiFrame& f) {
  std::vector<std::string> parts;
  for (const UiElement& e : f.elements) parts.push_back(e.kind + ":" + e.path + (e.kind == "hint" ? "=" + e.text : ""));
  std::sort(parts.begin(), parts.end());
  parts.erase(std::unique(parts.begin(), parts.end()), parts.end());
  std::string look = SceneManager::ActiveSceneName();
  for (const std::string& p : parts) look += "\n" + p;
  return look;
}

// The elements' sizes to 4 pixels and texts' fades to a tenth, in their
// order: the same while nothing is scaled or fading.
std::string Sizes(const UiFrame& f) {
  std::string out;
  for (const UiElement& e : f.elements) {
    const Rect& r = e.hit ? *e.hit : e.rect;
    out += std::to_string(int(std::lround(r.width / 4))) + "x" + std::to_string(int(std::lround(r.height / 4)));
    if (!e.hit) out += "@" + std::to_string(int(std::lround(e.color.a * 10)));
    out += " ";
  }
  return out;
}
}  // namespace

void LayoutWatch::AfterFrame() {
  Tour();
  lookWait_ -= Time::unscaledDeltaTime();
  if (lookWait_ > 0) return;
  lookWait_ = kLookEvery;
  const UiFrame frame = CollectUiElements(Engine::Get().backend().ScreenSize());
  const std::string look = Look(frame);
  const std::string sizes = Sizes(frame);
  // Judged once it has held for two looks, so panels and banners have
  // arrived, and nothing in it grows, shrinks or fades any more (a card
  // turning or flying to the table, a note going), or it has held for long
  // enough anyway.
  heldLooks_ = look == lastLook_ ? heldLooks_ + 1 : 0;
  const bool settled = sizes == lastSizes_ || heldLooks_ >= kSettleLooks;
  lastLook_ = look;
  lastSizes_ = sizes;
  // After a tap of the tour the screen is judged again even when it looks
  // the same by its elements (the next page of a text).
  if (heldLooks_ == 0 || !settled || (checked_.count(look) && !tourTapped_)) return;
  checked_.insert(look);
  tourTapped_ = false;
  std::string screen = SceneManager::ActiveSceneName() + " screen " + std::to_string(screens_ + 1);
  for (const UiElement& e : frame.elements)
    if (e.kind == "hint") {
      std::string said = e.text.substr(0, 32);
      std::replace(said.begin(), said.end(), '\n', ' ');
      std::replace(said.begin(), said.end(), '|', ' ');
      screen += ", hint \"" + said + "\"";
    }
  Check(SceneManager::ActiveSceneName(), screen);
}

void LayoutWatch::Check(const std::string& scene, const std::string& screen) {
  ++screens_;
  Image shot;
  const bool drawn = sdl_ && sdl_->CaptureFrame(shot);
  const UiFrame frame = CaptureUiFrame(sdl_);
  for (LayoutBreach& b : CheckLayout(frame, drawn ? &shot : nullptr)) {
    Seen& s = breaches_[{b.rule, scene, b.element}];
    if (s.times++ == 0) {
      s.detail = b.detail;
      s.screen = screen;
    }
  }
  Log::Info("[LayoutCheck] " + screen + ": " + std::to_string(frame.elements.size()) + " elements");
  // What the screen holds, by the groups its elements sit in.
  std::vector<std::string> groups;
  for (const UiElement& e : frame.elements) {
    const std::string group = e.path.substr(0, e.path.find('/'));
    if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
  }
  std::string held;
  for (size_t i = 0; i < groups.size() && i < 24; ++i) held += (i ? ", " : "") + groups[i];
  screenList_ += "  " + screen + ": " + std::to_string(frame.elements.size()) + " elements (" + held + ")\n";
  if (drawn && !pictures_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(pictures_, ec);
    char name[32];
    std::snprintf(name, sizeof name, "%03d-", screens_);
    png::Write(pictures_ + "/" + name + scene + ".png", shot);
    std::ofstream(pictures_ + "/" + name + scene + ".json") << UiDumpJson(frame);
  }
}

void LayoutWatch::Tour() {
  if (tourHeld_) {
    InputDriver::TouchUp(tourAt_);
    tourHeld_ = false;
  }
  if (tourNext_ >= tour_.size()) return;
  tourWait_ += Time::unscaledDeltaTime();
  if (tourWait_ < kTourStep) return;
  GameObject* go = Engine::Get().Find(tour_[tourNext_]);
  if (!go) {
    if (tourWait_ >= kTourGiveUp) {
      Log::Warning("[LayoutCheck] The tour's " + tour_[tourNext_] + " never showed; skipped");
      ++tourNext_;
      tourWait_ = 0;
    }
    return;
  }
  Log::Info("[LayoutCheck] Tapping " + tour_[tourNext_]);
  tourAt_ = InputDriver::ScreenCentre(*go);
  InputDriver::TouchDown(tourAt_);
  tourHeld_ = true;
  tourTapped_ = true;
  heldLooks_ = 0;
  ++tourNext_;
  tourWait_ = 0;
}

std::string LayoutWatch::Report() const {
  std::map<std::string, int> byRule;
  for (const auto& [key, seen] : breaches_) ++byRule[std::get<0>(key)];
  std::string out = "layout check: " + std::to_string(screens_) + " screens, " + std::to_string(breaches_.size()) +
                    " breaches\n";
  for (const auto& [rule, n] : byRule) out += "  " + rule + ": " + std::to_string(n) + "\n";
  out += "screens:\n" + screenList_ + "breaches (rule | scene | element | detail):\n";
  for (const auto& [key, seen] : breaches_)
    out += std::get<0>(key) + " | " + std::get<1>(key) + " | " + std::get<2>(key) + " | " + seen.detail + " (" +
           seen.screen + (seen.times > 1 ? ", seen " + std::to_string(seen.times) + " times" : "") + ")\n";
  return out;
}

}  // namespace eng
