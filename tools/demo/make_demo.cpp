// Builds a demo installation:
//   tavelo-make-demo <folder> [<executable to copy in> [<program menu to copy in>]]
// Without a program menu argument, the stand-in built beside this tool is used when present.
// Installed (in <prefix>/bin), the tool copies in the installed program and program menu
// from <prefix>/lib/tavelo when no arguments name them.
#include "demo/demo_installation.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
  // Pictures are drawn off screen, so no display is needed to build an installation.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() < 2) {
    QTextStream(stderr) << "usage: tavelo-make-demo <folder> [<executable> [<program menu>]]\n";
    return 2;
  }
  const QString here = QGuiApplication::applicationDirPath();
  const QString installed = here + QStringLiteral("/../lib/tavelo/");
  const auto firstExecutable = [](const QStringList& candidates) {
    for (const QString& path : candidates) {
      if (QFileInfo(path).isExecutable()) return QFileInfo(path).canonicalFilePath();
    }
    return QString();
  };
  const QString executable =
      args.size() > 2 ? args.at(2) : firstExecutable({installed + QStringLiteral("tavelo/tavelo")});
  QString programMenu = args.size() > 3 ? args.at(3) : QString();
  if (programMenu.isEmpty()) {
    programMenu = firstExecutable({here + QStringLiteral("/tavelo-program-menu"),
                                   installed + QStringLiteral("起動/プログラムメニューc.exe")});
  }
  const auto status = tavelo::demo::createDemoInstallation(args.at(1), executable,
                                                           QDate::currentDate(), programMenu);
  if (status) {
    QTextStream(stderr) << status->message << '\n';
    return 1;
  }
  return 0;
}
