/*
 * Stores pointer input as text, one JSON object per line, and plays it back. InputRecorder writes
 * events as Input::BeginFrame folds them; ReadInputRecording parses and checks such a file;
 * InputReplayer queues its events again ahead of the frame they belong to. Positions in the file
 * count y from the top and carry the screen size they were made on, so a replay can scale them to
 * another screen.
 */
#include "engine/input_record.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/engine.h"

namespace eng {

namespace {

using K = InputEvent::Kind;

struct EventName {
  K kind;
  const char* event;
  const char* device;
};
// Serves both writing and parsing, so each event and device pair must be unique. Kinds not listed,
// such as keys and text, are not recorded.
constexpr EventName kNames[] = {
    {K::TouchDown, "down", "touch"},  {K::TouchMove, "move", "touch"}, {K::TouchUp, "up", "touch"},
    {K::TouchCancel, "cancel", "touch"}, {K::MouseDown, "down", "mouse"}, {K::MouseMove, "move", "mouse"},
    {K::MouseUp, "up", "mouse"},      {K::MouseWheel, "wheel", "mouse"},
};

const EventName* NameOf(K kind) {
  for (const EventName& n : kNames)
    if (n.kind == kind) return &n;
  return nullptr;
}

Vec2 ScreenPixels() { return Engine::Exists() ? Engine::Get().backend().ScreenSize() : Vec2{}; }

// Returns whether parsing may go on. A missing optional key returns true and leaves `out` at the
// caller's default.
bool Number(const nlohmann::json& j, const char* key, double& out, std::string* why, bool required = true) {
  auto it = j.find(key);
  if (it == j.end()) {
    if (required && why) *why = std::string("\"") + key + "\" is missing";
    return !required;
  }
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    if (why) *why = std::string("\"") + key + "\" is not a number";
    return false;
  }
  out = it->get<double>();
  return true;
}

}  // namespace

std::optional<RecordedInput> ParseRecordedInput(const std::string& line, std::string* why) {
  // With exceptions turned off, malformed text comes back as a discarded value, tested next.
  nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    if (why) *why = "not a JSON object";
    return std::nullopt;
  }
  RecordedInput r;
  const std::string event = j.value("event", std::string());
  const std::string device = j.value("device", std::string("touch"));
  const EventName* name = nullptr;
  for (const EventName& n : kNames)
    if (event == n.event && device == n.device) name = &n;
  if (!name) {
    if (why) *why = "unknown event \"" + event + "\" of device \"" + device + "\"";
    return std::nullopt;
  }
  r.event.kind = name->kind;
  double t = 0, x = 0, y = 0, frame = 0, id = 0;
  if (!Number(j, "t", t, why) || !Number(j, "x", x, why) || !Number(j, "y", y, why) ||
      !Number(j, "frame", frame, why, false) || !Number(j, "id", id, why, false))
    return std::nullopt;
  // The limits come before the casts to int, so those cannot overflow. A frame of 12.5 is refused,
  // while `t` may be fractional.
  if (t < 0 || frame < 0 || frame != std::floor(frame) || frame > 1e9 || id < 0 || id > 1000 || id != std::floor(id)) {
    if (why) *why = "\"t\", \"frame\" and \"id\" must be whole or positive numbers in range";
    return std::nullopt;
  }
  r.t = t;
  r.frame = int(frame);
  r.event.id = int(id);
  r.event.position = {float(x), float(y)};
  if (name->kind == K::MouseWheel) {
    double dx = 0, dy = 0;
    if (!Number(j, "dx", dx, why, false) || !Number(j, "dy", dy, why, false)) return std::nullopt;
    r.event.delta = {float(dx), float(dy)};
  }
  // Optional. A side of at least 1 keeps the replayer's division away from zero.
  if (auto c = j.find("canvas"); c != j.end()) {
    if (!c->is_array() || c->size() != 2 || !(*c)[0].is_number() || !(*c)[1].is_number() || (*c)[0].get<double>() < 1 ||
        (*c)[1].get<double>() < 1 || (*c)[0].get<double>() > 1e5 || (*c)[1].get<double>() > 1e5) {
      if (why) *why = "\"canvas\" must be [width, height] in pixels";
      return std::nullopt;
    }
    r.canvas = {(*c)[0].get<float>(), (*c)[1].get<float>()};
  }
  return r;
}

// Gives an empty string for a kind outside kNames. The ordered JSON type keeps the keys in the
// order they are set here.
std::string RecordedInputLine(const RecordedInput& r) {
  const EventName* name = NameOf(r.event.kind);
  if (!name) return {};
  nlohmann::ordered_json j;
  // Left out when 0, which the parser reads back as 0, meaning that `t` decides when the event is
  // due.
  if (r.frame > 0) j["frame"] = r.frame;
  // Four decimals: 1.23456 becomes 12345.6, then 12346, and is stored as 1.2346.
  j["t"] = std::round(r.t * 1e4) / 1e4;
  j["event"] = name->event;
  j["device"] = name->device;
  j["id"] = r.event.id;
  j["x"] = std::round(double(r.event.position.x) * 10) / 10;
  j["y"] = std::round(double(r.event.position.y) * 10) / 10;
  if (r.event.kind == K::MouseWheel) {
    j["dx"] = r.event.delta.x;
    j["dy"] = r.event.delta.y;
  }
  if (r.canvas.x > 0) j["canvas"] = {int(std::lround(r.canvas.x)), int(std::lround(r.canvas.y))};
  return j.dump();
}

// Stops at the first bad line, leaving the events before it in `out`. If the file cannot be
// opened, `out` is untouched.
bool ReadInputRecording(const std::string& path, std::vector<RecordedInput>& out, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = path + ": cannot be read";
    return false;
  }
  out.clear();
  std::string line;
  int number = 0;
  const RecordedInput* last = nullptr;
  while (std::getline(in, line)) {
    // Blank lines are counted too, so the number in an error matches the file.
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::string why;
    std::optional<RecordedInput> r = ParseRecordedInput(line, &why);
    // The replayer stops at the first event not yet due, so order matters: frame 12 after frame 15
    // is refused. Frames are compared only when both lines have one.
    if (r && last && (r->t < last->t || (r->frame && last->frame && r->frame < last->frame))) {
      r.reset();
      why = "goes back in time";
    }
    if (!r) {
      if (error) *error = path + ":" + std::to_string(number) + ": " + why;
      return false;
    }
    out.push_back(*r);
    // Taken anew after each push_back, which may have moved the elements.
    last = &out.back();
  }
  return true;
}

InputRecorder::~InputRecorder() { Close(); }

bool InputRecorder::Open(const std::string& path, std::string* error) {
  Close();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    if (error) *error = path + ": cannot be written";
    return false;
  }
  // The observer holds `this`, so the recorder must stay at its address until Close. It is
  // installed only once the file is open.
  Input::SetFoldObserver([this](const InputEvent& e) { Write(e); });
  return true;
}

void InputRecorder::Close() {
  // Makes a second Close harmless, and a recorder that has no file open leaves the current
  // observer alone.
  if (!file_) return;
  Input::SetFoldObserver({});
  std::fclose(file_);
  file_ = nullptr;
}

void InputRecorder::Write(const InputEvent& e) {
  if (!file_ || !NameOf(e.kind)) return;
  if (e.kind == K::MouseDown) mouseHeld_ = true;
  if (e.kind == K::MouseUp) mouseHeld_ = false;
  // A pointer moving with no button down changes nothing a touch game sees.
  if (e.kind == K::MouseMove && !mouseHeld_) return;
  RecordedInput r;
  r.event = e;
  const Vec2 screen = ScreenPixels();
  // Input counts y from the bottom, the file from the top: y 100 on a 720 pixel high screen is
  // written as 620.
  r.event.position = {e.position.x, screen.y - e.position.y};
  r.canvas = screen;
  // BeginFrame folds the events before the frame's clock moves on.
  r.frame = Engine::Exists() ? Engine::Get().frameCount() + 1 : 0;
  r.t = Engine::Exists() ? double(Engine::Get().unscaledTime()) : 0;
  const std::string line = RecordedInputLine(r) + "\n";
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);  // a closed window or a kill keeps what was played
}

// Must run before Input::BeginFrame of the coming frame, which is what folds the events queued
// here.
void InputReplayer::BeforeFrame() {
  if (!Engine::Exists()) return;
  const Engine& e = Engine::Get();
  const int coming = e.frameCount() + 1;
  const Vec2 screen = ScreenPixels();
  while (next_ < events_.size()) {
    const RecordedInput& r = events_[next_];
    // A frame number wins over the time. The slack of 1e-4 covers the rounding of `t`: 1.23456 was
    // stored as 1.2346, yet is due when the clock shows 1.23456.
    const bool due = r.frame > 0 ? r.frame <= coming : r.t <= double(e.unscaledTime()) + 1e-4;
    if (!due) break;
    InputEvent ev = r.event;
    // An event without a canvas is taken as made on the current screen, so its scale is 1.
    const Vec2 from = r.canvas.x > 0 ? r.canvas : screen;
    const float sx = from.x > 0 ? screen.x / from.x : 1, sy = from.y > 0 ? screen.y / from.y : 1;
    // Scales first, then flips y back: 620 of 720 on a 1440 pixel high screen gives 1440 - 620 * 2
    // = 200.
    ev.position = {r.event.position.x * sx, screen.y - r.event.position.y * sy};
    Input::Queue(ev);
    ++next_;
  }
}

}  // namespace eng
