// The classroom's administration without a display: tavelo-admin roster import|export,
// settings [set], init (maintenance/admin_command.h).
#include "core/command_line.h"
#include "maintenance/admin_command.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

namespace {

// Feeds the help, version and usage-refusal texts, and lists the five command forms and their
// options.
tavelo::CommandSummary adminCommand() {
  return {
      QStringLiteral("tavelo-admin"),
      {QStringLiteral("roster import CSVファイル [--apply] [プログラムのフォルダ]"),
       QStringLiteral("roster export [--sjis] CSVファイル [プログラムのフォルダ]"),
       QStringLiteral("settings [プログラムのフォルダ]"),
       QStringLiteral("settings set 名前 値 [プログラムのフォルダ]"),
       QStringLiteral("init フォルダ [--roster CSVファイル]")},
      QStringLiteral(
          "名簿「新名簿.txt」と教室の設定を、Shift-JIS のファイルを手で直さずに整えます。\n"
          "roster import: 表計算ソフトの CSV（UTF-8 か Shift-JIS。列「番号」「名前」「学年」、\n"
          "  あれば「状態」。学年は 小1 などか 4 桁の年）から名簿を作ります。--apply がなければ\n"
          "  変わることを表示するだけです。一覧にない人は消さずに状態 1 にして隠します。\n"
          "  おかしな行が一つでもあれば、その行をすべて示して何も書きません。\n"
          "roster export: 名簿を CSV（UTF-8、--sjis で Shift-JIS）に書き出します。\n"
          "settings: 設定を表示し、set で一つ変えます。名前は password、site-code、\n"
          "  site-name、start-month（1〜12）、status2-listed（0/1）、hide-names（0/1）。\n"
          "init: 空の新しいインストールを作り、データ変更パスワードを表示します。\n"
          "書き換える前のファイルは「バックアップ」フォルダに残り、変更は変更記録.txt に\n"
          "記録されます。プログラムのフォルダを省くと、このコマンドが置かれたフォルダの\n"
          "インストールを使います。画面は要りません。\n"),
      {{QStringLiteral("--apply"), QStringLiteral("roster import で、名簿に書き込む")},
       {QStringLiteral("--sjis"),
        QStringLiteral("roster export で、UTF-8 の代わりに Shift-JIS で書き出す")},
       {QStringLiteral("--roster CSVファイル"),
        QStringLiteral("init で、作ったインストールの名簿にこの CSV を取り込む")}},
      QStringLiteral("  0  できた\n"
                     "  1  断った、またはできなかった（理由を表示します）\n"
                     "  2  使い方が違う\n"),
  };
}

}  // namespace

// Runs one administration command and returns its status: 0 done, 1 refused or failed, 2 wrong
// usage.
int main(int argc, char* argv[]) {
  const tavelo::CommandSummary command = adminCommand();
  // Help and version are answered before any Qt object exists, and their status ends the run at
  // once.
  if (const auto answered = tavelo::answerHelpOrVersion(argc, argv, command)) return *answered;
  // Only critical and fatal Qt messages reach stderr; the others are dropped, so the output holds
  // only the command's own report.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
      std::fputs((message + u'\n').toUtf8().constData(), stderr);
    }
  });
  // The application object lets QCoreApplication::arguments() give the command line as decoded
  // strings.
  QCoreApplication app(argc, argv);
  // The program name is dropped; the executable's folder is the default installation, and the
  // current time is passed in.
  const tavelo::maintenance::AdminOutcome outcome = tavelo::maintenance::runAdmin(
      QCoreApplication::arguments().mid(1), tavelo::platform::executableFolder(),
      QDateTime::currentDateTime());
  // A usage error goes to refuseCommandLine with the problem, in place of the normal output.
  if (outcome.status == 2) return tavelo::refuseCommandLine(command, outcome.problem);
  std::fputs(outcome.out.toUtf8().constData(), stdout);
  // A problem is printed to stderr whenever one is set, whatever the status.
  if (!outcome.problem.isEmpty())
    std::fputs((outcome.problem + u'\n').toUtf8().constData(), stderr);
  // The status from runAdmin is the exit code.
  return outcome.status;
}
