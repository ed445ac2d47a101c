// Class lists from spreadsheets and the roster's writer: the bytes read as a class list and
// planned against themselves read as a roster, the roster exported, and pupils written into
// it (a damaged roster must be refused or kept, never crash the writer).
#include "fuzz_support.h"

#include "maintenance/roster_csv.h"
#include "storage/roster.h"
#include "storage/roster_write.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavelo;
  constexpr int kSchoolYear = 2026;
  const QByteArray bytes = fuzz::bytesOf(data, size);
  const QString path = storage::rosterFileName();
  const maintenance::ClassList list = maintenance::readClassList(bytes, kSchoolYear);
  const storage::RosterFile roster = storage::parseRosterBytes(path, bytes);
  (void)maintenance::planRosterImport(roster, list.pupils, kSchoolYear).preview();
  (void)maintenance::rosterCsvBytes(roster, kSchoolYear, maintenance::CsvEncoding::CodePage932);
  static const std::vector<storage::RosterPupil> pupils{
      {1, 2019, QStringLiteral("青木　はると"), 0},
      {2, 2015, QStringLiteral("石田, ゆい"), storage::kStatusLeft},
      {5000, 2010, QStringLiteral(" 上野 "), 2}};
  (void)storage::rosterWithPupils(path, bytes, pupils);
  return 0;
}
