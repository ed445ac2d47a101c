// The roster: read, loaded into the tables, and every line's grade worked out.
#include "fuzz_support.h"

#include "storage/roster.h"

// A fixed date keeps the school year, and so every grade, independent of the clock.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavelo;
  fuzz::Installation& installation = fuzz::installation();
  static const std::unique_ptr<SharedState> state = installation.state();
  fuzz::writeFile(installation.dataRoot + storage::rosterFileName(), fuzz::bytesOf(data, size));
  auto findings = storage::loadRoster(*state, QDate(2026, 12, 10));
  // Without findings the roster did not load, and there are no entries to grade.
  if (!findings) return 0;
  (void)storage::rosterFindingsText(*findings);
  for (const RosterEntry& entry : state->roster) {
    // The grade comes from the entry's number through the loaded state.
    const int grade = storage::gradeNumber(*state, entry.number);
    (void)storage::gradeShortCode(grade);
    (void)storage::gradeMatches(QStringLiteral("小学生全体"), grade);
  }
  return 0;
}
