// Erases records of a results file as the records editor does, for the crash and
// concurrency tests:
//   erase_worker <results file> step <k> <number>  erases record <number>, printing the name
//       of each step of the rewrite; dies by SIGKILL right after step k (from 0; -1: never).
//   erase_worker <results file> loop               erases record 1 again and again until
//       the file is empty, printing a line after each erase.
//   erase_worker <results file> drain <student>    erases every record of the student, one
//       by one, while others append; prints how many it erased.
#include "core/shared_state.h"
#include "platform/quiet_services.h"
#include "storage/results_edit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>
#include <cstdio>

using namespace tavelo;

namespace {

int fail(const QString& message) {
  QTextStream(stderr) << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() < 3) return 2;
  platform::QuietServices worker;
  platform::Services& services = worker.services;
  auto state = std::make_unique<SharedState>();
  state->programDataFolder = QFileInfo(args[1]).absolutePath() + u'/';
  const QString mode = args[2];

  if (mode == QStringLiteral("step") && args.size() == 5) {
    const int killAt = args[3].toInt();
    const qint64 number = args[4].toLongLong();
    auto records = storage::readAllRecords(*state, services);
    if (!records) return fail(records.error().message);
    if (number < 1 || number > static_cast<qint64>(records->size())) return 2;
    int step = 0;
    const storage::RewriteHook hook = [&](const char* name) {
      std::printf("%s\n", name);
      std::fflush(stdout);
      if (step++ == killAt) ::raise(SIGKILL);
    };
    const Status erased = storage::eraseRecord(
        *state, services, number, (*records)[static_cast<std::size_t>(number - 1)], hook);
    return erased ? fail(erased->message) : 0;
  }

  if (mode == QStringLiteral("loop")) {
    for (;;) {
      auto records = storage::readAllRecords(*state, services);
      if (!records) return fail(records.error().message);
      if (records->empty()) return 0;
      if (Status erased = storage::eraseRecord(*state, services, 1, records->front())) {
        return fail(erased->message);
      }
      std::printf("erased\n");
      std::fflush(stdout);
    }
  }

  if (mode == QStringLiteral("drain") && args.size() == 4) {
    const int student = args[3].toInt();
    int erased = 0;
    for (int stale = 0; stale < 1000;) {
      auto records = storage::readAllRecords(*state, services);
      if (!records) return fail(records.error().message);
      const auto found = std::find_if(records->begin(), records->end(),
                                      [&](const auto& r) { return r.student == student; });
      if (found == records->end()) {
        std::printf("%d\n", erased);
        return 0;
      }
      const qint64 number = found - records->begin() + 1;
      if (Status failure = storage::eraseRecord(*state, services, number, *found)) {
        // Another eraser moved the records meanwhile: read them again.
        if (!failure->message.contains(QStringLiteral("ほかのコンピュータ"))) {
          return fail(failure->message);
        }
        ++stale;
        continue;
      }
      ++erased;
    }
    return fail(QStringLiteral("too many stale reads"));
  }
  return 2;
}
