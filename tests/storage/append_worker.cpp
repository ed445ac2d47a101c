// Appends records to a results file as a classroom computer would:
// append_worker <results file> <student> <count>; record k has drill time k.
#include "core/shared_state.h"
#include "platform/quiet_services.h"
#include "storage/results_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 4) return 2;
  tavelo::platform::QuietServices worker;
  tavelo::platform::Services& services = worker.services;

  auto state = std::make_unique<tavelo::SharedState>();
  state->programDataFolder = QFileInfo(args[1]).absolutePath() + u'/';
  state->siteCode = QStringLiteral("54321");
  state->studentIndex = static_cast<qint16>(args[2].toInt());
  state->levelIndex = 3;
  const int count = args[3].toInt();
  for (int k = 1; k <= count; ++k) {
    state->drillTime = k;
    if (auto failure = tavelo::storage::appendResult(*state, services)) {
      QTextStream(stderr) << failure->message << '\n';
      return 1;
    }
  }
  return 0;
}
