#pragma once
// The layout check over a run: whenever the screen shows a new set of
// elements (a scene, a panel, a hint) and holds it, with nothing in it still
// growing, shrinking or fading, the frame is drawn and judged by the phone's rules
// (layout_rules.h). Each breach is kept once per rule, scene and element,
// with the first screen it was seen on.
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/layout_rules.h"

namespace eng {

class SdlBackend;

class LayoutWatch {
 public:
  // `tour`: objects to tap in turn, by name, a second apart, once each shows.
  // `pictures`: a folder for each judged screen's picture and UI dump ("" for none).
  LayoutWatch(SdlBackend* sdl, std::vector<std::string> tour, std::string pictures)
      : sdl_(sdl), tour_(std::move(tour)), pictures_(std::move(pictures)) {}
  // Call after every frame.
  void AfterFrame();
  // The report: a summary, the count per rule, the screens, then one line per
  // breach, "rule | scene | element | detail (screen)".
  std::string Report() const;
  int screens() const { return screens_; }

 private:
  void Check(const std::string& scene, const std::string& screen);
  void Tour();

  SdlBackend* sdl_;
  std::vector<std::string> tour_;
  std::string pictures_;
  std::string screenList_;
  size_t tourNext_ = 0;
  float tourWait_ = 0;
  bool tourHeld_ = false;
  bool tourTapped_ = false;  // the screen after a tour tap is judged even if it looks known
  Vec2 tourAt_;
  float lookWait_ = 0;
  std::string lastLook_, lastSizes_;
  int heldLooks_ = 0;
  std::set<std::string> checked_;
  int screens_ = 0;
  struct Seen {
    std::string detail, screen;
    int times = 0;
  };
  std::map<std::tuple<std::string, std::string, std::string>, Seen> breaches_;
};

}  // namespace eng
