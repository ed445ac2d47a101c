// Counts in a shared file as the records editor changes a record: under the results file's
// lock, reads the first record, adds one to its drill time and writes it back in place.
//   counter_worker <file> <count>   prints how many of its own updates it made
#include "platform/headless_services.h"
#include "platform/result.h"
#include "storage/results_file.h"
#include "storage/results_lock.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QtEndian>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 3) return 2;
  tavelo::platform::HeadlessServices worker;
  const int count = args[2].toInt();
  for (int k = 0; k < count; ++k) {
    auto file = tavelo::storage::LockedResultsFile::open(args[1], worker.services,
                                                         QStringLiteral("counter"));
    if (!file) {
      QTextStream(stderr) << file.error().message << '\n';
      return 1;
    }
    auto bytes = (*file)->read(0, tavelo::storage::kRecordSize);
    if (!bytes) {
      QTextStream(stderr) << bytes.error().message << '\n';
      return 1;
    }
    const auto value = qFromLittleEndian<qint32>(bytes->constData() + 20);
    qToLittleEndian<qint32>(value + 1, bytes->data() + 20);
    if (auto failed = (*file)->rewrite({0, *bytes, tavelo::storage::kRecordSize})) {
      QTextStream(stderr) << failed->message << '\n';
      return 1;
    }
  }
  QTextStream(stdout) << count << '\n';
  return 0;
}
