// The data-folder check: tavelo-check [--repair-results] [FOLDER]. Checks the installation
// whose program folder is FOLDER (its own folder by default) and prints one line per finding,
// then the drills this computer still holds in its outboxes.
// tavelo-check --share-test [--seconds N] [FOLDER]: the share test (maintenance/share_check.h).
#include "maintenance/installation_check.h"
#include "maintenance/share_check.h"
#include "platform/files.h"
#include "storage/outbox.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

int main(int argc, char* argv[]) {
  // The report is the output: Qt's own notes (a runtime folder it would like, say) would
  // only clutter the terminal.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
      std::fputs((message + u'\n').toUtf8().constData(), stderr);
    }
  });
  QCoreApplication app(argc, argv);
  QString out;
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  int status = 0;
  if (arguments.contains(QStringLiteral("--share-test"))) {
    status = tavelo::maintenance::runShareTestCommand(arguments,
                                                      tavelo::platform::executableFolder(), out);
  } else {
    status = tavelo::maintenance::runCheck(arguments, tavelo::platform::executableFolder(),
                                           QDate::currentDate(), out);
    if (status != 2)
      out += tavelo::maintenance::outboxReport(
          {tavelo::storage::computerOutboxFolder(), tavelo::storage::loginOutboxFolder()});
  }
  std::fputs(out.toUtf8().constData(), stdout);
  return status;
}
