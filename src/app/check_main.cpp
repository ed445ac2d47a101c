// The data-folder check: tavelo-check [--repair-results] [FOLDER]. Checks the installation
// whose program folder is FOLDER (its own folder by default) and prints one line per finding.
#include "maintenance/installation_check.h"
#include "platform/files.h"
#include "platform/quiet_services.h"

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
  // The results file is read as a classroom computer reads it: under its shared lock.
  tavelo::platform::QuietServices quiet;
  QString out;
  const int status = tavelo::maintenance::runCheck(QCoreApplication::arguments().mid(1),
                                                   tavelo::platform::executableFolder(),
                                                   QDate::currentDate(), quiet.services, out);
  std::fputs(out.toUtf8().constData(), stdout);
  return status;
}
