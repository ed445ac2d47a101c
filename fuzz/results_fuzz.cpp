// The results file: loaded for the statistics, and read for the records editor's lines, the
// criteria editor's distributions and the CSV export.
#include "fuzz_support.h"

#include "maintenance/record_lines.h"
#include "maintenance/results_csv.h"
#include "maintenance/time_distribution.h"
#include "storage/results_file.h"
#include "storage/statistics.h"

// For each input the results file is loaded for the statistics; if that succeeds, the file is read
// again as records for the editor lines, the CSV lines and the time distributions.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavelo;
  fuzz::Installation& installation = fuzz::installation();
  // Built once: every level from 1 gets a target of 30 × level (level 3 → 90), a factor of 1.5 and
  // 7 pass days, and roster number 1 gets a name, so records have points and a name to show.
  static const std::unique_ptr<SharedState> state = [&] {
    auto state = installation.state();
    for (int level = 1; level <= kMaxLevel; ++level) {
      state->criteriaTargetTime[level] = 30 * level;
      state->criteriaPointFactor[level] = 1.5F;
      state->criteriaPassDays[level] = AnyValue(7.0);
    }
    state->rosterNames[1] = QStringLiteral("青木　さくら");
    return state;
  }();
  fuzz::writeFile(storage::resultsFilePath(*state), fuzz::bytesOf(data, size));
  // Cleared so a warning from the previous input does not carry over.
  state->resultsWarning.clear();
  platform::Services& services = installation.quiet.services;
  // A set Status means the load was refused, and nothing further is run.
  if (storage::loadResults(*state, services)) return 0;
  for (const LoadedResult& r : state->loadedResults) {
    (void)storage::recordPoints(*state, r.drillTime, r.level);
    (void)storage::timeKey(r.drillTime);
  }
  // Read separately from loadResults; an empty result means the read was refused.
  auto records = storage::readAllRecords(*state, services);
  if (!records) return 0;
  (void)maintenance::recordLines(*state, *records);
  (void)maintenance::resultsCsvLines(*state, *records);
  // Counted once and shared by both line builders for level 1.
  const maintenance::TimeDistribution distribution = maintenance::countDrillTimes(*records);
  (void)maintenance::allResultsLines(distribution, 1);
  (void)maintenance::bestTimeLines(distribution, 1);
  for (const storage::ResultRecord& r : *records) (void)storage::recordFaults(r);
  return 0;
}
