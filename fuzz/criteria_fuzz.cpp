// The criteria file, and the rules that take its values: points, time limits, checks.
#include "fuzz_support.h"

#include "drill/drill_rules.h"
#include "storage/criteria.h"
#include "storage/statistics.h"

// Each input replaces the criteria file, then the criteria are loaded afresh; only when the load
// succeeds are the point, lamp and time-limit rules run for every level from 0 to kMaxLevel.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavelo;
  fuzz::Installation& installation = fuzz::installation();
  // Built once and kept across inputs, so its folders point into the shared installation.
  static const std::unique_ptr<SharedState> state = installation.state();
  const QString path = state->programDataFolder + storage::criteriaFileName();
  fuzz::writeFile(path, fuzz::bytesOf(data, size));
  // Only the criteria part of the state is reset, so values from the previous input cannot survive
  // a refused or partial load.
  static_cast<CriteriaState&>(*state) = CriteriaState{};
  if (storage::loadCriteria(*state, path)) return 0;
  for (int level = 0; level <= kMaxLevel; ++level) {
    // A spread from negative times through zero to large values.
    for (const int t : {-5, 0, 1, 30, 599, 5999, 99998, 99999}) {
      const int points = storage::recordPoints(*state, t, level);
      // A score outside plus or minus kMaxDrillPoints traps, so the fuzzer reports it as a crash.
      if (points > storage::kMaxDrillPoints || points < -storage::kMaxDrillPoints) __builtin_trap();
      (void)drill::pointsText(t, state->criteriaTargetTime[level],
                              state->criteriaPointFactor[level]);
      (void)drill::redLampsOut(t, state->criteriaTargetTime[level],
                               state->criteriaMinimumTime[level]);
    }
    (void)drill::drillTimeLimit(state->criteriaMinimumTime[level]);
  }
  // The rows are read from the file again, apart from the loaded state.
  if (auto rows = storage::readCriteriaRows(path)) {
    (void)storage::implausibleCriteria(*rows);
    (void)storage::criteriaFileText(*rows);
  }
  return 0;
}
