#pragma once
// How many cores this process may run on: the CPU affinity mask (taskset,
// cpusets) and a cgroup CPU quota (containers) both count, where the
// machine's core count alone would ask for threads that only wait.
namespace eng {

// At least 1.
int UsableCores();

// For tests: the figure from an affinity count and the text of a cgroup v2
// "cpu.max" file ("max 100000", "150000 100000"); a missing or broken file
// (empty text) leaves the affinity count.
int UsableCoresFrom(int affinityCount, const char* cpuMax);

}  // namespace eng
