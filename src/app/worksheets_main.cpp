// The teacher's worksheet program: resolves the installation it lies in, as the drill
// program does, and opens the print settings screen.
#include "app/system_services.h"
#include "app/worksheet_program.h"
#include "core/command_line.h"
#include "platform/files.h"
#include "platform/termination.h"

#include <QApplication>

namespace {

tavelo::CommandSummary worksheetCommand() {
  return {
      QStringLiteral("tavelo-worksheets"),
      {QStringLiteral("[--help | --version]")},
      QStringLiteral(
          "問題プリント（先生用）。プログラムのフォルダの「プロト.csv」から、選んだレベルの\n"
          "問題を並べ替えたり一部を消したりして、A4 の問題プリントに印刷します。\n"
          "インストールは tavelo と同じく「パスデータ.txt」と「共通データ.txt」から\n"
          "見つけます。コマンドラインからは何も読みません。\n"
          "Qt の標準オプション（-platform、-style など）は使えます。\n"),
      {},
      QStringLiteral("  0  正常に終わった\n"
                     "  1  ファイルが見つからないか壊れていて、続けられなかった（画面に示します）\n"
                     "  2  使えないオプションが指定された\n"),
  };
}

}  // namespace

int main(int argc, char* argv[]) {
  const tavelo::CommandSummary command = worksheetCommand();
  if (const auto answered = tavelo::answerHelpOrVersion(argc, argv, command)) return *answered;
  QApplication qtApp(argc, argv);
  if (const auto refused = tavelo::beginWindowedProgram(command)) return *refused;
  // Before anything else: SIGTERM and SIGINT end the program through its event loop.
  tavelo::platform::TerminationSignals termination;
  tavelo::SystemServices system;
  tavelo::WorksheetProgram program(system.services, tavelo::platform::executableFolder());
  program.start();
  const int status = QApplication::exec();
  return program.failureStatus() != 0 ? program.failureStatus() : status;
}
