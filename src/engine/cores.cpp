/*
 * Settles how many cores the process may use by taking the smaller of the affinity count and the
 * cgroup CPU quota, with the result worked out once.
 */
#include "engine/cores.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace eng {

int UsableCoresFrom(int affinityCount, const char* cpuMax) {
  int n = std::max(1, affinityCount);
  if (!cpuMax) return n;
  std::istringstream in(cpuMax);
  std::string quota;
  long long period = 0;
  // With an affinity of 8, "150000 100000" gives (150000 + 99999) / 100000 = 2, while "max 100000"
  // keeps 8.
  if (!(in >> quota >> period) || quota == "max" || period <= 0) return n;
  char* end = nullptr;
  const long long q = std::strtoll(quota.c_str(), &end, 10);
  if (end == quota.c_str() || *end != '\0' || q <= 0) return n;
  // A quota of 1.5 cores still keeps two threads busy part of the time.
  const int allowed = int(std::max(1LL, (q + period - 1) / period));
  return std::min(n, allowed);
}

int UsableCores() {
  // Computed on the first call and kept, so a later change of mask or quota goes unnoticed.
  static const int cores = [] {
    int n = int(std::max(1u, std::thread::hardware_concurrency()));
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) n = std::max(1, CPU_COUNT(&set));
    std::ifstream f("/sys/fs/cgroup/cpu.max");
    std::string line;
    if (f && std::getline(f, line)) return UsableCoresFrom(n, line.c_str());
#endif
    return n;
  }();
  return cores;
}

}  // namespace eng
