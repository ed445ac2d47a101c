// Appends records to a results file as a classroom computer would:
//   append_worker <results file> <student> <count>
//       appends straight to the file; record k has drill time k.
//   append_worker <results file> <student> <count> <outbox folder> <step>
//       records each drill as the drill end does, through the outbox in <outbox folder>,
//       and dies by SIGKILL right after the named step of the first drill ("outbox written",
//       "records appended"; anything else: never).
#include "core/shared_state.h"
#include "platform/headless_services.h"
#include "storage/results_file.h"
#include "storage/statistics.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 4 && args.size() != 6) return 2;
  tavelo::platform::HeadlessServices worker;
  tavelo::platform::Services& services = worker.services;

  auto state = std::make_unique<tavelo::SharedState>();
  state->programDataFolder = QFileInfo(args[1]).absolutePath() + u'/';
  state->siteCode = QStringLiteral("54321");
  state->studentIndex = static_cast<qint16>(args[2].toInt());
  state->levelIndex = 3;
  const int count = args[3].toInt();
  const bool throughOutbox = args.size() == 6;
  if (throughOutbox) state->outboxFolder = args[4];
  const QByteArray killAfter = throughOutbox ? args[5].toUtf8() : QByteArray();
  const tavelo::storage::RewriteHook hook = [&](const char* step) {
    if (killAfter == step) ::raise(SIGKILL);
  };
  for (int k = 1; k <= count; ++k) {
    state->drillTime = k;
    const tavelo::Status failure = throughOutbox
                                       ? tavelo::storage::recordDrillResult(*state, services, hook)
                                       : tavelo::storage::appendResult(*state, services);
    if (failure) {
      QTextStream(stderr) << failure->message << '\n';
      return 1;
    }
  }
  return 0;
}
