#pragma once

#include <QString>
#include <QtGlobal>

#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace tavelo::bench {

// Median and worst wall time of fn over the given runs, in milliseconds.
struct Timing {
  double median = 0;
  double worst = 0;
};

// The runs of each figure: the given number, or TAVELO_BENCH_RUNS (a run under callgrind
// counts instructions of a few runs).
inline int runs(int usual) {
  const int asked = qEnvironmentVariableIntValue("TAVELO_BENCH_RUNS");
  return asked > 0 ? asked : usual;
}

inline Timing time(int runs, const std::function<void()>& fn) {
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(runs));
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

inline void print(const char* what, Timing t, Timing baseline, double goalMs = 0) {
  std::printf("%-44s median %8.3f ms  worst %8.3f ms  | baseline median %8.3f ms  ratio %6.1fx",
              what, t.median, t.worst, baseline.median,
              baseline.median > 0 ? t.median / baseline.median : 0.0);
  if (goalMs > 0) std::printf("  | goal %5.1f ms", goalMs);
  std::printf("\n");
}

inline long peakMemoryKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace tavelo::bench
