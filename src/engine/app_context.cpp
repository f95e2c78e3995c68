#include "engine/app_context.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/audio.h"

namespace eng {

namespace {
// The live contexts, oldest first; the last is current. The one place that
// knows which run is on.
std::vector<AppContext*> g_live;
AppContext* g_current = nullptr;  // g_live's last, read on every store lookup
}  // namespace

AppContext::AppContext() {
  // The mixer is the process's sound device (the audio thread reads it); a
  // run starts it silent, with no volumes set.
  AudioMixer::Get().Reset();
  g_live.push_back(this);
  g_current = this;
}

AppContext::~AppContext() {
  // Stores go newest first, while this run is still current: one store's
  // destructor may reach another.
  for (;;) {
    Store* store = nullptr;
    {
      std::lock_guard lock(making_);
      if (made_.empty()) break;
      store = stores_[made_.back()].exchange(nullptr);
      made_.pop_back();
    }
    delete store;
  }
  g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
  g_current = g_live.empty() ? nullptr : g_live.back();
}

AppContext& AppContext::Current() {
  if (g_current) return *g_current;
  // A program that never starts a run; it lives until the process ends.
  static AppContext* const process = new AppContext();
  return *process;
}

AppContext::Store* AppContext::Make(size_t slot, Store* (*make)()) {
  // Made outside the lock, so a store's constructor may reach another one.
  Store* made = make();
  std::lock_guard lock(making_);
  if (Store* found = stores_[slot].load(std::memory_order_acquire)) {
    delete made;  // another thread was first
    return found;
  }
  made_.push_back(slot);
  stores_[slot].store(made, std::memory_order_release);
  return made;
}

size_t AppContext::NewSlot() {
  static std::atomic<size_t> next{0};
  const size_t slot = next++;
  if (slot >= kMaxStores) {
    std::fprintf(stderr, "AppContext: more than %zu kinds of store; raise kMaxStores\n", kMaxStores);
    std::abort();
  }
  return slot;
}

}  // namespace eng
