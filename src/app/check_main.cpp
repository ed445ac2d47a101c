// The data-folder check: tavelo-check [--repair-results] [FOLDER]. Checks the installation
// whose program folder is FOLDER (its own folder by default) and prints one line per finding,
// then the drills this computer still holds in its outboxes.
// tavelo-check --share-test [--seconds N] [FOLDER]: the share test (maintenance/share_check.h).
#include "core/command_line.h"
#include "maintenance/installation_check.h"
#include "maintenance/share_check.h"
#include "platform/files.h"
#include "platform/headless_services.h"
#include "storage/outbox.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>

namespace {

tavelo::CommandSummary checkCommand() {
  return {
      QStringLiteral("tavelo-check"),
      {QStringLiteral("[--repair-results] [プログラムのフォルダ]"),
       QStringLiteral("--share-test [--seconds 秒] [プログラムのフォルダ]")},
      QStringLiteral(
          "インストールとデータのフォルダを、プログラムと同じ読み方で検査し、見つけた\n"
          "問題を一行ずつ（ファイル、行または記録の番号、内容）表示します。\n"
          "プログラムのフォルダを省くと、このコマンドが置かれたフォルダのインストールを\n"
          "検査します。画面は要りません。インストールのファイルは変更しません。\n"),
      {{QStringLiteral("--repair-results"),
        QStringLiteral("成績ファイルを直した写し「成績累積データrepaired.dat」を\n"
                       "成績ファイルの横に書く（成績ファイルそのものは変えない）")},
       {QStringLiteral("--share-test"),
        QStringLiteral("共有フォルダが記録を安全に保つかを調べる。教室の二台以上の\n"
                       "コンピュータで同時に実行する（約 20 秒。成績ファイルの横の\n"
                       "作業用ファイルだけを使い、終わると消す）")},
       {QStringLiteral("--seconds 秒"),
        QStringLiteral("--share-test で、20 秒の代わりに指定の秒数（1〜3600）だけ調べる")}},
      QStringLiteral("  0  問題はない（--share-test: 共有フォルダはドリルと記録の変更に安全）\n"
                     "  1  問題が見つかった、または写しを書けなかった（--share-test: 安全でない）\n"
                     "  2  使えないオプションが指定された\n"),
  };
}

}  // namespace

int main(int argc, char* argv[]) {
  if (const auto answered = tavelo::answerHelpOrVersion(argc, argv, checkCommand())) {
    return *answered;
  }
  // The report is the output: Qt's own notes (a runtime folder it would like, say) would
  // only clutter the terminal.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
      std::fputs((message + u'\n').toUtf8().constData(), stderr);
    }
  });
  QCoreApplication app(argc, argv);
  // The results file is read as a classroom computer reads it: under its shared lock.
  tavelo::platform::HeadlessServices quiet;
  QString out;
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  int status = 0;
  if (arguments.contains(QStringLiteral("--share-test"))) {
    status = tavelo::maintenance::runShareTestCommand(arguments,
                                                      tavelo::platform::executableFolder(), out);
  } else {
    status = tavelo::maintenance::runCheck(arguments, tavelo::platform::executableFolder(),
                                           QDate::currentDate(), quiet.services, out);
    if (status != 2)
      out += tavelo::maintenance::outboxReport(
          {tavelo::storage::computerOutboxFolder(), tavelo::storage::loginOutboxFolder()});
  }
  // A command line it does not take is told with the usage on the error stream.
  std::fputs(out.toUtf8().constData(), status == 2 ? stderr : stdout);
  return status;
}
