// Saves pictures of the game and completion screens for the documentation when
// TAVELO_SCREENSHOT_DIR names a folder; skipped otherwise. The screens are scaled to the
// primary screen as the program scales them, so under
//   xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb ...
// the pictures show a 1920 x 1080 monitor.
#include "core/geometry.h"
#include "drill_fixture.h"

#include <QDir>
#include <QScreen>
#include <QTemporaryDir>

namespace tavelo::testing {
namespace {

class Screenshots : public DrillFixture {
 protected:
  void SetUp() override {
    folder = qEnvironmentVariable("TAVELO_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
      GTEST_SKIP() << "TAVELO_SCREENSHOT_DIR is not set";
    }
    DrillFixture::SetUp();
    state.screenScale = fittingScale(QGuiApplication::primaryScreen()->availableGeometry().size());
    state.studentName = QStringLiteral("上野　そうた");
    for (int i = 0; i < 3; ++i) addRecord(1, 30 + i);
    refreshStatistics();
  }
  void save(QWidget* window, const char* name) {
    QTest::qWait(200);  // the window takes the whole screen
    ASSERT_TRUE(window->grab().save(QDir(folder).filePath(QString::fromLatin1(name))));
  }
  QString folder;
};

TEST_F(Screenshots, GameScreen) {
  // Level 3 in the middle of the drill: two questions answered in 22 s, the third showing
  // its five numbers.
  drill::MainFrm* screen = start(3);
  ASSERT_NE(screen, nullptr);
  answer(screen, 2000);
  answer(screen, 2200);
  fakes.clock.advanceMs(1000);
  screen->clockTick();
  save(screen, "screenshot-game.png");
}

TEST_F(Screenshots, CompletionScreen) {
  // A personal record on level 5: faster than the student's earlier drills, slower than the
  // level's best, so the screen congratulates the student's own record.
  for (int i = 0; i < 4; ++i) addRecord(5, 40);
  addRecord(5, 15, 0, 11);
  refreshStatistics();
  drill::MainFrm* screen = start(5);
  ASSERT_NE(screen, nullptr);
  answer(screen, 1000);
  answer(screen, 1000);
  answer(screen, 1000);
  drill::FrmSyuuryou* done = completionScreen();
  ASSERT_NE(done, nullptr);
  ASSERT_EQ(text(done, "Label20"), QStringLiteral("新記録おめでとう"));
  done->offerButtons();
  save(done, "screenshot-completion.png");
}

// The share was away at the drill end: the drill waits on this computer, and the screen says so.
TEST_F(Screenshots, CompletionScreenWithTheShareAway) {
  QTemporaryDir local;
  state.outboxFolder = local.path() + QStringLiteral("/outbox/");
  const QString data = state.programDataFolder;
  ASSERT_TRUE(QDir().rename(data, local.path() + QStringLiteral("/away")));
  drill::MainFrm* screen = start(1);
  ASSERT_NE(screen, nullptr);
  for (int i = 0; i < 10; ++i) answer(screen, 1000);
  drill::FrmSyuuryou* done = completionScreen();
  ASSERT_NE(done, nullptr);
  done->offerButtons();
  save(done, "screenshot-completion-waiting.png");
  ASSERT_TRUE(QDir().rename(local.path() + QStringLiteral("/away"), data));
}

}  // namespace
}  // namespace tavelo::testing
