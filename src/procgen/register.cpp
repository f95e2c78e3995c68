/*
 * Fills eng::Resources with generated art and sounds. Builders draw into a Sink, and ApplyTo then
 * moves the finished sprites and clips into the resources. RunJobs gives every job its own Sink,
 * so drawing can be spread over threads while the resources are touched by the calling thread
 * alone. Some art is made up front, some is left to generators keyed by path prefix, and a
 * planet's background and portraits are made on request.
 */
#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "procgen/art.h"
#include "procgen/art_cache.h"
#include "procgen/procgen.h"
#include "engine/cores.h"

namespace ember::procgen {
namespace detail {

void Sink::Take(Sink& other) {
  for (auto& p : other.sprites_) sprites_.push_back(std::move(p));
  for (auto& p : other.sets_) sets_.push_back(std::move(p));
  for (auto& p : other.clips_) clips_.push_back(std::move(p));
  // Moving from the elements leaves empty shells behind, so the lists are cleared to keep a later
  // ApplyTo on other from adding them.
  other.sprites_.clear(), other.sets_.clear(), other.clips_.clear();
}

void Sink::ApplyTo(eng::Resources& res) {
  for (auto& [path, s] : sprites_) res.AddSprite(path, std::move(s));
  for (auto& [path, s] : sets_) res.AddSprites(path, std::move(s));
  for (auto& [name, c] : clips_) res.AddClip(name, std::move(c));
  sprites_.clear(), sets_.clear(), clips_.clear();
}

void RunJobs(const std::vector<std::function<void(Sink&)>>& jobs, eng::Resources& res, int threads) {
  std::vector<Sink> sinks(jobs.size());
  std::vector<std::exception_ptr> errors(jobs.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // fetch_add hands out each index once, so no two threads share a sink or an error slot and
    // neither vector needs a lock.
    for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
      try {
        jobs[i](sinks[i]);
      } catch (...) {
        // An exception that escaped a thread's function would end the program, so it is kept for
        // the calling thread.
        errors[i] = std::current_exception();
      }
    }
  };
  // Each job holds its canvases in floats while it draws: past two threads the
  // peak memory grows faster than start-up shrinks (and a second start reads the cache).
  if (threads <= 0) threads = std::min(2, eng::UsableCores());
  // No jobs gives 0 here: no thread starts, and work() returns at once.
  threads = std::min(threads, int(jobs.size()));
  std::vector<std::thread> pool;
  // Counts from 1 because the calling thread works too: with threads at 2, one extra thread
  // starts.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  // The failed job with the lowest index wins. This comes before any ApplyTo, so a failure adds
  // none of the results to res.
  for (auto& e : errors)
    if (e) std::rethrow_exception(e);
  // Results go in in job order, so the outcome never depends on scheduling.
  for (auto& s : sinks) s.ApplyTo(res);
}

}  // namespace detail

void RegisterArt(eng::Resources& res, int threads) {
  using namespace detail;
  // Roughly equal shares, the heaviest first; each read from the cache
  // folder when an earlier run drew it.
  auto cached = [](const char* key, std::function<void(Sink&)> build) {
    // Captures the key as a pointer, not its text, so pass string literals or something that
    // outlives the job.
    return [key, build = std::move(build)](Sink& s) { CachedBuild(key, s, build); };
  };
  std::vector<std::function<void(Sink&)>> jobs = {
      cached("cards", [](Sink& s) { RegisterCards(s); }),
      cached("skills-0", [](Sink& s) { RegisterSkillArt(s, 0, 2); }),
      cached("skills-1", [](Sink& s) { RegisterSkillArt(s, 1, 2); }),
      cached("space", [](Sink& s) { RegisterSpace(s); }),
      cached("interface", [](Sink& s) { RegisterInterface(s); }),
      cached("effects", [](Sink& s) { RegisterEffects(s); }),
      cached("pilot", [](Sink& s) { RegisterPilot(s); }),
      cached("battle-screen", [](Sink& s) { RegisterBattleScreen(s); }),
  };
  RunJobs(jobs, res, threads);
  // Only the map and the title show these: made on their first lookup.
  RegisterLazy(res, {kPlanetFolder + "/"}, RegisterPlanets);
  RegisterLazy(res, {"Title/", kLogo, kNebula}, RegisterTitle);
}

void detail::RegisterLazy(eng::Resources& res, std::vector<std::string> prefixes, void (*build)(detail::Sink&)) {
  res.AddGenerator(std::move(prefixes), [build](eng::Resources& r) {
    detail::Sink sink;
    build(sink);
    sink.ApplyTo(r);
  });
}

void EnsureBackground(int planet, eng::Resources& res) {
  if (planet < 0 || planet >= kPlanetCount) return;
  if (res.HasSprite(CombatBackgroundPath(planet, 0)) && res.HasSprite(MapBackgroundPath(planet))) return;
  detail::Sink sink;
  detail::CachedBuild("background-" + std::to_string(planet), sink, [planet](detail::Sink& s) { detail::BuildBackground(planet, s); });
  sink.ApplyTo(res);
}

void EnsurePortraits(int planet, eng::Resources& res) {
  if (planet < 0 || planet >= kPlanetCount) return;
  // The last portrait stands for the whole set.
  if (res.HasSprite(PortraitArtPath(planet, kRosterSize - 1))) return;
  detail::Sink sink;
  detail::CachedBuild("portraits-" + std::to_string(planet), sink, [planet](detail::Sink& s) { detail::BuildPortraits(planet, s); });
  sink.ApplyTo(res);
}

void RegisterEverything(eng::Resources& res, int threads) {
  using namespace detail;
  RegisterArt(res, threads);
  res.GenerateAll();
  std::vector<std::function<void(Sink&)>> jobs;
  // Jobs capture p by value, as they run after this loop has ended.
  for (int p = 0; p < kPlanetCount; ++p) {
    if (!res.HasSprite(CombatBackgroundPath(p, 0))) jobs.push_back([p](Sink& s) { BuildBackground(p, s); });
    if (!res.HasSprite(PortraitArtPath(p, kRosterSize - 1))) jobs.push_back([p](Sink& s) { BuildPortraits(p, s); });
  }
  RunJobs(jobs, res, threads);
  RegisterSounds(res, threads);
  res.GenerateAll();
}

}  // namespace ember::procgen
