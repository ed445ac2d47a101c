/*
 * Tests the application's start-up on a demo installation: a normal hand-over to name selection,
 * the start-up screen closed during that hand-over, a missing shared configuration file, and a
 * missing code page 932 converter. Each test makes a fresh Application on the fixture's
 * installation and calls start. It then runs the event loop with qWaitFor until name selection
 * appears or handedOver turns true. Finally it checks failureStatus, which screens exist and what
 * the fake dialogs were asked to show.
 */
#include "app/application.h"
#include "core/geometry.h"
#include "core/shared_state.h"
#include "demo/demo_installation.h"
#include "fakes.h"
#include "storage/file_names.h"
#include "storage/sjis.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace tavelo {
namespace {

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_FALSE(demo::createDemoInstallation(dir.path(), {}, QDate(2026, 3, 15)).has_value());
    // The fake clock's time of day is what the random generator is seeded with.
    fakes.clock.set(QDateTime(QDate(2026, 3, 15), QTime(9, 30, 5)));
  }
  QTemporaryDir dir;
  testing::FakeServices fakes;
};

TEST_F(Startup, ReachesTheHandOverOnTheDemoInstallation) {
  Application app(fakes.services, demo::demoLayout(dir.path()).programFolder);
  app.start();
  auto* splash = qobject_cast<QWidget*>(QApplication::activeWindow());
  (void)splash;
  // 9:30:05 gives 9 × 3600 + 30 × 60 + 5 = 34205 seconds since midnight, the one seed expected.
  EXPECT_EQ(fakes.random.seeds, std::vector<std::uint32_t>{9 * 3600 + 30 * 60 + 5});
  EXPECT_EQ(app.state().seasonColour, QColor(192, 255, 192));
  // Right after start() the hand-over has not run yet; it needs the event loop, which qWaitFor
  // turns for up to two seconds.
  EXPECT_FALSE(app.handedOver());
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.nameSelection() != nullptr; }, 2000));
  EXPECT_TRUE(app.handedOver());
  EXPECT_EQ(app.failureStatus(), 0);
  EXPECT_TRUE(app.nameSelection()->isVisible());
  EXPECT_EQ(app.state().siteName, QStringLiteral("みどり教室"));
  EXPECT_TRUE(fakes.dialogs.messages.empty());
  // The screens are scaled to the test screen, and name selection is drawn at that scale.
  const double scale = fittingScale(QGuiApplication::primaryScreen()->availableGeometry().size());
  EXPECT_DOUBLE_EQ(app.state().screenScale, scale);
  // Name selection has an 800 × 600 design size; at scale 1.5 it would be 1200 × 900 pixels.
  EXPECT_EQ(app.nameSelection()->size(), ScreenScale(scale).pixelSize(800, 600));
}

// Closes the start-up screen as its window's close button would, just as the hand-over
// begins: the close arrives while name selection lets events run.
class CloseAtHandOver final : public QObject {
 public:
  // Holds the start-up screen until the first timer event, then drops it so only one close event
  // is ever posted.
  explicit CloseAtHandOver(QWidget* screen) : screen_(screen) {}
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Timer && screen_ != nullptr) {
      // Posted, not sent, so the close is delivered only when name selection next lets events run.
      QCoreApplication::postEvent(screen_->windowHandle(), new QCloseEvent());
      screen_ = nullptr;
    }
    // Returning false lets the timer event through, so the hand-over still proceeds.
    return false;
  }

 private:
  QWidget* screen_;
};

TEST_F(Startup, TheStartUpScreenClosedDuringTheHandOver) {
  Application app(fakes.services, demo::demoLayout(dir.path()).programFolder);
  app.start();
  QWidget* splash = nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    // The start-up screen is found by its object name among the top-level widgets.
    if (window->objectName() == QStringLiteral("Firstfrm")) splash = window;
  }
  ASSERT_NE(splash, nullptr);
  auto* timer = splash->findChild<QTimer*>(QStringLiteral("Timer1"));
  ASSERT_NE(timer, nullptr);
  CloseAtHandOver closer(splash);
  timer->installEventFilter(&closer);
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.nameSelection() != nullptr; }, 2000));
  // Gives the posted close event time to arrive before name selection is checked.
  QTest::qWait(10);
  EXPECT_TRUE(app.nameSelection()->isVisible());
  EXPECT_EQ(app.failureStatus(), 0);
}

TEST_F(Startup, AMissingFileStopsWithAMessageAndAFailureStatus) {
  const QString configFile =
      demo::demoLayout(dir.path()).dataRoot + storage::sharedConfigFileName();
  QFile::remove(configFile);
  Application app(fakes.services, demo::demoLayout(dir.path()).programFolder);
  app.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.handedOver(); }, 2000));
  EXPECT_EQ(app.failureStatus(), 1);
  EXPECT_EQ(app.nameSelection(), nullptr);
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  // The one message names the full path of the removed file.
  EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(configFile));
}

// Without the converter every file would read as empty text: start-up reads nothing,
// says why and ends with a failure status.
TEST_F(Startup, WithoutTheCodePage932ConverterStartUpSaysSoAndEnds) {
  EXPECT_TRUE(storage::codePage932Available());  // this machine has it
  Application app(fakes.services, demo::demoLayout(dir.path()).programFolder);
  // The real check says the converter is present, so the failure here comes only from this
  // override.
  app.codePage932Available = [] { return false; };
  app.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.handedOver(); }, 2000));
  EXPECT_EQ(app.failureStatus(), 1);
  EXPECT_EQ(app.nameSelection(), nullptr);
  EXPECT_TRUE(app.state().dataRoot.isEmpty());  // nothing was read
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(fakes.dialogs.messages[0].kind, QStringLiteral("critical"));
  EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(QStringLiteral("コードページ 932")));
}

}  // namespace
}  // namespace tavelo
