// Builds a demo installation:
//   tavelo-make-demo [--empty] <folder> [<executable to copy in> [<program menu to copy in>]]
// with six weeks of invented drills up to now, or with an empty results file (--empty).
// Without a program menu argument, the stand-in built beside this tool is used when present.
// Installed (in <prefix>/bin), the tool copies in the installed program and program menu
// from <prefix>/lib/tavelo when no arguments name them.
#include "core/command_line.h"
#include "demo/demo_history.h"
#include "demo/demo_installation.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>

namespace {

tavelo::CommandSummary demoCommand() {
  return {
      QStringLiteral("tavelo-make-demo"),
      {QStringLiteral("[--empty] フォルダ [プログラム [プログラムメニュー]]")},
      QStringLiteral(
          "試しに使うためのインストール一式をフォルダに作ります: パスデータ.txt、プログラムの\n"
          "フォルダ（プログラム、絵、完了画面の背景、問題プリントの元データ「プロト.csv」）、\n"
          "代わりのプログラムメニュー、架空の児童 40 人と「先生」の名簿、共通データ\n"
          "（データのパスワードは 1234）、基準、音、今日までの 6 週間の架空の成績。\n"
          "プログラムを省くと、インストールされた /usr/lib/tavelo/tavelo/tavelo と、\n"
          "その横の tavelo-worksheets、tavelo-check と tavelo-admin "
          "を写します。画面は要りません。\n"),
      {{QStringLiteral("--empty"),
        QStringLiteral("架空の成績を書かず、成績ファイルを空のままにする")}},
      QStringLiteral("  0  作った\n"
                     "  1  作れなかった（理由を表示します）\n"
                     "  2  使い方が違う\n"),
  };
}

}  // namespace

int main(int argc, char* argv[]) {
  const tavelo::CommandSummary command = demoCommand();
  if (const auto answered = tavelo::answerHelpOrVersion(argc, argv, command)) return *answered;
  // Pictures are drawn off screen, so no display is needed to build an installation.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QStringList args = QGuiApplication::arguments();
  const bool empty = args.removeAll(QStringLiteral("--empty")) > 0;
  if (const auto option = tavelo::firstOption(args.mid(1))) {
    return tavelo::refuseOption(command, *option);
  }
  if (args.size() < 2 || args.size() > 4) {
    return tavelo::refuseCommandLine(command, QStringLiteral("フォルダを一つ指定してください"));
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
  const QDateTime now = QDateTime::currentDateTime();
  auto status =
      tavelo::demo::createDemoInstallation(args.at(1), executable, now.date(), programMenu);
  if (!status && !empty) status = tavelo::demo::writeDemoHistory(args.at(1), now);
  if (status) {
    QTextStream(stderr) << status->message << '\n';
    return 1;
  }
  return 0;
}
