// The program as a real process on a demo installation: SIGTERM, SIGINT and SIGHUP (a kill,
// Ctrl-C, the end of the desktop session, a closed terminal) end it at once and cleanly, also
// after the sound system has started.
#include "demo/demo_installation.h"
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

}  // namespace
}  // namespace tavelo
