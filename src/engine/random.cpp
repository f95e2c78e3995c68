/*
 * Keeps one process-wide generator and derives clock-like values that repeat when a run seed is
 * set. Once SetRunSeed has stored a seed and restarted the generator, SeededTicks and
 * SeededSeconds hash that seed and add in simulated time instead of asking the system clocks.
 * Neither touches the generator's state, so calling them does not shift the random sequence.
 */
#include "engine/random.h"

#include <time.h>

#include <chrono>

#include "engine/app_context.h"
#include "engine/engine.h"

namespace eng {
namespace {
// xorshift128, seeded through a 32-bit mixer so nearby seeds differ.
RandomState g_state{{0x12345678u, 0x9abcdef0u, 0x0fedcba9u, 0x87654321u}};

uint32_t Next() {
  uint32_t* s = g_state.s;
  uint32_t t = s[3];
  uint32_t x = s[0];
  s[3] = s[2];
  s[2] = s[1];
  s[1] = x;
  t ^= t << 11;
  t ^= t >> 8;
  s[0] = t ^ x ^ (x >> 19);
  return s[0];
}
}  // namespace

void Random::InitState(int seed) {
  uint32_t z = uint32_t(seed);
  for (auto& w : g_state.s) {
    z += 0x9e3779b9u;
    uint32_t v = z;
    v = (v ^ (v >> 16)) * 0x85ebca6bu;
    v = (v ^ (v >> 13)) * 0xc2b2ae35u;
    w = v ^ (v >> 16);
    // An all-zero state would make Next return zero forever, so no word may stay zero.
    if (w == 0) w = 1;
  }
}

int Random::Range(int a, int b) {
  if (a == b) return a;
  if (a > b) std::swap(a, b);  // a range given backwards still draws inside it
  // 64 bits hold even the full int span, which is nonzero here because equal bounds returned
  // above. Range(5, 2) becomes 2 and 5 with span 3, yielding 2, 3 or 4.
  uint64_t span = uint64_t(int64_t(b) - int64_t(a));
  return int(int64_t(a) + int64_t(uint64_t(Next()) % span));
}

float Random::Value() { return float(Next() >> 8) / float(0xFFFFFF); }

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

RandomState Random::GetState() { return g_state; }
void Random::SetState(const RandomState& s) { g_state = s; }

int TickCountMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // Wraps at 32 bits: 2147483648 ms, nearly 25 days, already reads as a negative int.
  return int(uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u));
}

namespace {
std::optional<int> g_runSeed;
// A restarted app (in tests) draws its sequence anew; the seed is the app's option and stays.
struct SeededDraws {
  uint32_t count = 0;
};
uint32_t& Draws() { return AppContext::Current().Get<SeededDraws>().count; }

uint32_t Mix(uint32_t a, uint32_t b) {
  uint32_t v = a * 0x9e3779b9u ^ (b + 0x7f4a7c15u + (a << 6) + (a >> 2));
  v = (v ^ (v >> 16)) * 0x85ebca6bu;
  v = (v ^ (v >> 13)) * 0xc2b2ae35u;
  return v ^ (v >> 16);
}

double SimulatedSeconds() { return Engine::Exists() ? double(Engine::Get().realtimeSinceStartup()) : 0.0; }
}  // namespace

void SetRunSeed(std::optional<int> seed) {
  g_runSeed = seed;
  Draws() = 0;
  if (seed) Random::InitState(*seed);
}

std::optional<int> RunSeed() { return g_runSeed; }

int SeededTicks() {
  if (!g_runSeed) return TickCountMs();
  const uint32_t ms = uint32_t(uint64_t(SimulatedSeconds() * 1000.0));
  // The count gives two calls within one simulated millisecond different inputs.
  return int(Mix(Mix(uint32_t(*g_runSeed), ms), ++Draws()));
}

int32_t SeededSeconds() {
  if (!g_runSeed) {
    auto secs = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return int32_t(secs.count());
  }
  // A plausible date in 2020 to 2023, the same for the same seed.
  const int32_t epoch = 1'577'836'800 + int32_t(Mix(uint32_t(*g_runSeed), 0) % 100'000'000u);
  return epoch + int32_t(SimulatedSeconds());
}

}  // namespace eng
