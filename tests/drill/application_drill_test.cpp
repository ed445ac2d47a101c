/*
 * Runs the drill end to end through the real Application on a demo installation made in a
 * temporary folder, with fake clock, dialogs and sound services. The first test starts level 1
 * from the hub, answers every question by clicking the slots in the order the game screen reports,
 * and follows the completion screen back to the hub before reading the single record from the
 * results file. The second test raises SIGTERM after two questions and checks that all windows
 * close and the results file stays empty. In each test the Application lives in an inner block and
 * is destroyed before the results file is opened, and leftover top-level widgets are deleted at
 * the end so no window outlives the test.
 */
#include "app/application.h"
#include "core/catalogue.h"
#include "core/shared_state.h"
#include "demo/demo_installation.h"
#include "drill/completion_screen.h"
#include "drill/game_screen.h"
#include "fakes.h"
#include "hub/seisekitime1.h"
#include "platform/termination.h"
#include "storage/configuration.h"
#include "storage/results_file.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

#include "windows.h"

namespace tavelo {
namespace {

using testing::visibleWindow;

TEST(DrillInTheApplication, AHubStartedDrillRunsToTheCompletionScreenAndBackToTheHub) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  testing::FakeServices fakes;
  // A false result means the installation was made; it is given the fake clock's date.
  ASSERT_FALSE(demo::createDemoInstallation(dir.path(), {}, fakes.clock.now().date()));
  const QString programFolder = demo::demoLayout(dir.path()).programFolder;
  {
    Application app(fakes.services, programFolder);
    SharedState& state = app.state();
    // Configuration is loaded into the shared state and the level catalogue built before the hub
    // is shown.
    ASSERT_FALSE(storage::loadConfiguration(state, programFolder));
    buildLevelCatalogue(state);
    // Student 7 is checked again as the student field of the written record.
    state.studentIndex = 7;
    state.studentName = QStringLiteral("木村　みお");
    app.showLevelHub();
    auto* hub = visibleWindow<seisekitime1>();
    ASSERT_NE(hub, nullptr);

    // Starting from the hub with 1 selects level 1, as the levelIndex check shows, and hides the
    // hub.
    hub->Command4_Click(1);
    const QPointer<drill::MainFrm> game = visibleWindow<drill::MainFrm>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(state.levelIndex, 1);
    EXPECT_FALSE(hub->isVisible());
    // Level 1 has 10 questions of 3 pictures, so 30 clicks one fake second apart give the 30 s
    // checked on the completion screen and in the record.
    for (int question = 0; question < 10; ++question) {
      ASSERT_NE(game, nullptr);
      // The screen closes itself after the last answer; read the question first.
      const drill::SlotOrder order = game->slotOrder();
      const int pictures = game->picturesPerQuestion();
      for (int k = 1; k <= pictures; ++k) {
        fakes.clock.advanceMs(1000);
        // order[k] is the slot holding picture k (index 0 of SlotOrder is unused), so the label
        // named Image1_<slot> is the one to click for answer k.
        QTest::mouseClick(game->findChild<QLabel*>(
                              QStringLiteral("Image1_%1").arg(order[static_cast<std::size_t>(k)])),
                          Qt::LeftButton);
      }
    }
    auto* done = visibleWindow<drill::FrmSyuuryou>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->findChild<QLabel*>(QStringLiteral("Label18"))->text(),
              QStringLiteral("今の成績：30秒"));
    // The game screen is gone, and the hub stays hidden until the menu button is pressed.
    EXPECT_EQ(visibleWindow<drill::MainFrm>(), nullptr);
    EXPECT_FALSE(hub->isVisible());

    // offerButtons shows the buttons at once instead of waiting for the screen's half-second
    // timer; Command4 is the button back to the hub.
    done->offerButtons();
    QTest::mouseClick(done->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
    EXPECT_EQ(visibleWindow<drill::FrmSyuuryou>(), nullptr);
    ASSERT_NE(visibleWindow<seisekitime1>(), nullptr);
    // No dialog was shown anywhere on the way.
    EXPECT_TRUE(fakes.dialogs.messages.empty());
  }
  // The results file holds exactly one fixed-size record, decoded below.
  QFile results(demo::demoLayout(dir.path()).programDataFolder +
                QStringLiteral("成績累積データ.dat"));
  ASSERT_TRUE(results.open(QIODevice::ReadOnly));
  const QByteArray bytes = results.readAll();
  ASSERT_EQ(bytes.size(), storage::kRecordSize);
  const storage::ResultRecord record = storage::decodeRecord(bytes.constData());
  EXPECT_EQ(record.student, 7);
  EXPECT_EQ(record.level, 1);
  EXPECT_EQ(record.drillTime, 30);
  // Deleting the remaining top-level windows keeps them from leaking into the next test.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    delete window;
  }
}

// SIGTERM in the middle of a drill, handled as the program's main does: the drill is given
// up, nothing is recorded and every window closes.
TEST(DrillInTheApplication, ASignalToEndGivesUpTheDrillUnrecorded) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  testing::FakeServices fakes;
  ASSERT_FALSE(demo::createDemoInstallation(dir.path(), {}, fakes.clock.now().date()));
  const demo::DemoLayout layout = demo::demoLayout(dir.path());
  {
    Application app(fakes.services, layout.programFolder);
    // onSignal receives the signal number and ends the program with status 0, checked below as
    // exitStatus.
    platform::TerminationSignals termination;
    termination.onSignal = [&app](int) { app.endProgram(0); };
    SharedState& state = app.state();
    ASSERT_FALSE(storage::loadConfiguration(state, layout.programFolder));
    buildLevelCatalogue(state);
    state.studentIndex = 7;
    state.studentName = QStringLiteral("木村　みお");
    app.showLevelHub();
    visibleWindow<seisekitime1>()->Command4_Click(1);
    const QPointer<drill::MainFrm> game = visibleWindow<drill::MainFrm>();
    ASSERT_NE(game, nullptr);
    // Two questions answered, then the signal.
    for (int question = 0; question < 2; ++question) {
      // The order is read before the clicks because the question changes after its last click.
      const drill::SlotOrder order = game->slotOrder();
      for (int k = 1; k <= game->picturesPerQuestion(); ++k) {
        fakes.clock.advanceMs(1000);
        QTest::mouseClick(game->findChild<QLabel*>(
                              QStringLiteral("Image1_%1").arg(order[static_cast<std::size_t>(k)])),
                          Qt::LeftButton);
      }
    }
    // raise returns 0 when the signal was delivered to this process.
    ASSERT_EQ(::raise(SIGTERM), 0);
    // qWaitFor runs the event loop for up to 2000 ms until the game screen is deleted (the
    // QPointer turns null) or hidden.
    ASSERT_TRUE(QTest::qWaitFor([&] { return game == nullptr || !game->isVisible(); }, 2000));
    EXPECT_EQ(app.exitStatus(), 0);
    // No widget of any kind is left visible.
    EXPECT_EQ(visibleWindow<QWidget>(), nullptr);
    EXPECT_TRUE(fakes.dialogs.messages.empty());
  }
  QFile results(layout.programDataFolder + QStringLiteral("成績累積データ.dat"));
  ASSERT_TRUE(results.open(QIODevice::ReadOnly));
  // The file exists but holds no bytes: the two answered questions wrote nothing and the given-up
  // drill was not recorded.
  EXPECT_EQ(results.size(), 0);
  for (QWidget* window : QApplication::topLevelWidgets()) {
    delete window;
  }
}

}  // namespace
}  // namespace tavelo
