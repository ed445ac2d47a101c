#pragma once

#include "core/state/results_state.h"
#include "platform/result.h"
#include "storage/results_lock.h"

#include <QtGlobal>

#include <climits>

namespace tavelo {
struct SharedState;
namespace platform {
struct Services;
}
}  // namespace tavelo

namespace tavelo::storage {

// A drill time above 99997 is no result (99999: the drill ran out of time).
inline constexpr int kNoResultFrom = 99998;
[[nodiscard]] constexpr bool noResult(int drillTime) {
  return drillTime >= kNoResultFrom;
}

// The number formed by the first three digits of a drill time (1500 -> 150, 99999 -> 999).
[[nodiscard]] int timeKey(int drillTime);
// Points of a drill of drillTime seconds against the level's target time, before the
// level's point factor: what the results lists show beside a drill.
[[nodiscard]] int basePoints(const SharedState& state, int drillTime, int level);
// Points earned by a drill of drillTime seconds on a level: basePoints times the level's
// point factor.
[[nodiscard]] int recordPoints(const SharedState& state, int drillTime, int level);
// The most a drill earns before the level's factor (a drill in no time at all).
inline constexpr int kBestBasePoints = 55;
// The most points one drill earns, and the fewest, whatever the criteria say: a student's
// sums over every loaded drill then stay within 32 bits.
inline constexpr int kMaxDrillPoints = 100'000;
static_assert(static_cast<qint64>(kMaxDrillPoints) * kLoadedCapacity <= INT32_MAX);
// Whole part of points times factor, kept within -kMaxDrillPoints..kMaxDrillPoints (a factor
// that is not a number gives 0).
[[nodiscard]] int factoredPoints(int points, float factor);
// True when the student has cleared the level: enough completed drills and points.
[[nodiscard]] bool levelCleared(const SharedState& state, int student, int level);

// Reloads the results file and rebuilds every statistics table.
[[nodiscard]] Status computeStatistics(SharedState& state, platform::Services& services);

// Rebuilds every statistics table from the file's records of the last load and the drills
// waiting in this computer's outbox now, without reading the results file: for the completion
// screen of a drill that could not reach the share.
void computeStatisticsWithoutFile(SharedState& state, platform::Services& services);

// Records the drill just finished: sets alreadyCleared, newPersonalBest and newLevelBest
// and records it through this computer's outbox (storage/outbox.h). When the results file
// cannot be reached or stays locked, the drill waits in the outbox and resultWaiting is set;
// it counts as recorded. An Error means it was kept nowhere; the flags and the drill's
// figures stay for the completion screen. hook: see recordThroughOutbox.
[[nodiscard]] Status recordDrillResult(SharedState& state, platform::Services& services,
                                       const RewriteHook& hook = {});

}  // namespace tavelo::storage
