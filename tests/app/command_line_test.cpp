// Every command of the package as a real process: --help and --version answer in Japanese
// without a display, and an unknown option gets the usage and status 2. (That the drill
// program ignores a program menu's start code is shown by the termination test.) The demo
// builder's own option.
#include "core/startup.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavelo {
namespace {

struct Command {
  QString name;
  QString path;
};

const Command kCommands[] = {
    {QStringLiteral("tavelo"), QStringLiteral(TAVELO_PROGRAM)},
    {QStringLiteral("tavelo-worksheets"), QStringLiteral(TAVELO_WORKSHEETS)},
    {QStringLiteral("tavelo-check"), QStringLiteral(TAVELO_CHECK)},
    {QStringLiteral("tavelo-make-demo"), QStringLiteral(TAVELO_MAKE_DEMO)},
    {QStringLiteral("tavelo-admin"), QStringLiteral(TAVELO_ADMIN)},
};

struct Outcome {
  int status = -1;
  QString out;
  QString err;
};

// Runs a command to its end; without a display unless `offscreen`.
Outcome run(const Command& command, const QStringList& arguments, bool offscreen) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    environment.remove(QString::fromLatin1(name));
  }
  if (offscreen) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(command.path, arguments);
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) return {};
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

TEST(CommandLine, HelpAndVersionAnswerInJapaneseWithoutADisplay) {
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.name.toStdString());
    const Outcome help = run(command, {QStringLiteral("--help")}, false);
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("使い方: ") + command.name + u' '))
        << help.out.toStdString();
    for (const char* part : {"--help", "--version", "オプション:", "終了ステータス:"}) {
      EXPECT_TRUE(help.out.contains(QString::fromUtf8(part))) << part;
    }
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();

    // The version as the version screen shows it, whatever else is on the line.
    const Outcome version =
        run(command, {QStringLiteral("--version"), QStringLiteral("--bogus")}, false);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.section(u'\n', 0, 0), command.name + u' ' + versionText());
    EXPECT_TRUE(version.out.contains(QStringLiteral("GNU 一般公衆利用許諾書 第3版またはそれ以降")));
  }
}

TEST(CommandLine, UnknownOptionsGetTheUsageAndStatusTwo) {
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.name.toStdString());
    for (const QString& option : {QStringLiteral("--bogus"), QStringLiteral("-x")}) {
      const Outcome refused = run(command, {option}, true);
      EXPECT_EQ(refused.status, 2);
      EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
      EXPECT_TRUE(refused.err.contains(QStringLiteral("使い方: ") + command.name + u' '))
          << refused.err.toStdString();
    }
  }
  const Outcome noFolder = run(kCommands[3], {}, false);
  EXPECT_EQ(noFolder.status, 2);
  EXPECT_TRUE(noFolder.err.contains(QStringLiteral("使い方: tavelo-make-demo")));
}

// The demo comes with six weeks of drills; --empty, wherever it stands, keeps the results
// file empty.
TEST(CommandLine, MakeDemoWritesDrillsUnlessEmptyIsAsked) {
  const QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString results = QStringLiteral("/data/tavelo/成績累積データ.dat");
  const struct {
    QStringList arguments;
    bool empty;
  } cases[] = {
      {{dir.filePath(QStringLiteral("history"))}, false},
      {{QStringLiteral("--empty"), dir.filePath(QStringLiteral("empty"))}, true},
      {{dir.filePath(QStringLiteral("empty2")), QStringLiteral("--empty")}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    const Outcome made = run(kCommands[3], c.arguments, false);
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    const QString folder = c.arguments.at(c.arguments.first() == QStringLiteral("--empty") ? 1 : 0);
    const QFileInfo file(folder + results);
    ASSERT_TRUE(file.exists());
    if (c.empty) {
      EXPECT_EQ(file.size(), 0);
    } else {
      EXPECT_GT(file.size(), 1000 * 44);
      EXPECT_EQ(file.size() % 44, 0);
    }
  }
}

}  // namespace
}  // namespace tavelo
