/*
 * Starts the drill program. It answers --help or --version from the raw arguments and, only if
 * neither is given, builds the QApplication so that Qt takes its own options, then refuses any
 * option left over. It then sets up signal handling, the system services and the Application, and
 * runs the event loop. A nonzero failure status from the application is returned in place of the
 * loop's own status.
 */
#include "app/application.h"
#include "app/system_services.h"
#include "core/command_line.h"
#include "platform/files.h"
#include "platform/termination.h"

#include <QApplication>

namespace {

tavelo::CommandSummary drillCommand() {
  return {
      QStringLiteral("tavelo"),
      {QStringLiteral("[--help | --version]")},
      QStringLiteral(
          "順番記憶ドリル。児童が名簿から自分の名前を選び、レベルを選んで、数字の付いた\n"
          "絵の順番を覚えてクリックします。ドリルの結果は、教室のコンピュータが共有する\n"
          "成績ファイル「成績累積データ.dat」に追記されます。データのありかは、プログラムの\n"
          "フォルダの一つ上の「パスデータ.txt」に書きます（パッケージでは\n"
          "/etc/tavelo/パスデータ.txt）。コマンドラインからは何も読みません。\n"
          "オプションでない引数（プログラムメニューが渡す起動コードなど）は無視します。\n"
          "Qt の標準オプション（-platform、-style など）は使えます。\n"),
      {},
      QStringLiteral("  0  正常に終わった（プログラムメニューへ移った、終了の合図を受けた）\n"
                     "  1  ファイルが見つからないか壊れていて、続けられなかった（画面に示します）\n"
                     "  2  使えないオプションが指定された\n"),
  };
}

}  // namespace

int main(int argc, char* argv[]) {
  const tavelo::CommandSummary command = drillCommand();
  // This runs before any QApplication exists, so --help and --version work without a display.
  if (const auto answered = tavelo::answerHelpOrVersion(argc, argv, command)) return *answered;
  QApplication qtApp(argc, argv);
  // By now QApplication has taken its own options out of the arguments, so any option still
  // present is refused with status 2.
  if (const auto refused = tavelo::beginWindowedProgram(command)) return *refused;
  // Before anything else: SIGTERM and SIGINT end the program through its event loop.
  tavelo::platform::TerminationSignals termination;
  tavelo::SystemServices system;
  tavelo::Application app(system.services, tavelo::platform::executableFolder());
  // A drill in progress is given up unrecorded, as when its window is closed.
  termination.onSignal = [&app](int) { app.endProgram(0); };
  app.start();
  const int status = QApplication::exec();
  // A failure the application recorded, such as 1 for a missing or damaged file, takes precedence
  // over the event loop's status.
  return app.failureStatus() != 0 ? app.failureStatus() : status;
}
