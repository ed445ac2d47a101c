// The program as a real process on a demo installation: SIGTERM, SIGINT and SIGHUP (a kill,
// Ctrl-C, the end of the desktop session, a closed terminal) end it at once and cleanly, also
// after the sound system has started.
#include "demo/demo_installation.h"
#include "fakes.h"
#include "storage/file_names.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace tavelo {
namespace {

TEST(Termination, SigtermSigintAndSighupEndTheProgramWithinASecond) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_FALSE(demo::createDemoInstallation(dir.path(), QStringLiteral(TAVELO_PROGRAM),
                                              QDate::currentDate()));
    const demo::DemoLayout layout = demo::demoLayout(dir.path());
    // Name selection creates the missing results file as it reads it: then the program is
    // up, its sound system started and its event loop running.
    const QString results = layout.programDataFolder + storage::resultsFileName();
    ASSERT_TRUE(QFile::remove(results));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    program.setProcessEnvironment(environment);
    // With an argument that is no option, as a program menu may pass a start code: the
    // program reads no command line.
    program.start(layout.programFolder + QStringLiteral("/tavelo"), {QStringLiteral("001")});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(results); }, 30000)) << signal;
    QTest::qWait(200);
    ASSERT_EQ(program.state(), QProcess::Running);

    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), signal), 0);
    ASSERT_TRUE(program.waitForFinished(1000)) << signal;
    EXPECT_LT(clock.elapsed(), 1000);
    // Ended by the program itself, not killed by the signal.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << signal;
    EXPECT_EQ(program.exitCode(), 0) << signal;
    EXPECT_EQ(QFile(results).size(), 0);
  }
}

// Whatever the user-interface thread is doing, the program ends within a second: a cue that
// plays on stops at once and the program ends by itself; a thread that never comes back to
// the event loop (a long read) is ended by the watchdog, with 128 + the signal.
TEST(Termination, TheProgramEndsWithinASecondWhileASoundPlaysOrTheThreadIsBusy) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString wav = dir.filePath(QStringLiteral("long.wav"));
  {
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testing::silentWav(60));
  }
  struct Case {
    QStringList arguments;
    int signal;
    int status;
  };
  const Case cases[] = {{{QStringLiteral("sound"), wav}, SIGTERM, 0},
                        {{QStringLiteral("sound"), wav}, SIGHUP, 0},
                        {{QStringLiteral("busy")}, SIGTERM, 128 + SIGTERM},
                        {{QStringLiteral("busy")}, SIGINT, 128 + SIGINT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString() + " " + std::to_string(c.signal));
    QProcess worker;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    worker.setProcessEnvironment(environment);
    worker.start(QStringLiteral(TAVELO_TERMINATION_WORKER), c.arguments);
    ASSERT_TRUE(worker.waitForReadyRead(10000));
    // Still playing, or still busy, well after it began.
    QTest::qWait(1000);
    ASSERT_EQ(worker.state(), QProcess::Running);
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(worker.processId()), c.signal), 0);
    ASSERT_TRUE(worker.waitForFinished(2000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(worker.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(worker.exitCode(), c.status);
  }
}

}  // namespace
}  // namespace tavelo
