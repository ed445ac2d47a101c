/*
 * Tests the completion screen FrmSyuuryou on DrillFixture's shared state, fake services, fake
 * navigator and waiting screen. Most tests go through finish, which puts a level and drill time
 * into the state, writes the drill to the results file as the drill end does, then builds, shows
 * and activates the screen; the screen then fills its labels from the state and the refreshed
 * statistics, plays its sounds and hides the waiting screen. Table-driven tests cover the points
 * and time texts, the result line and its sound, cleared and goal levels and levels overdone in a
 * day. Others cover scaling, the buttons offered after the timer, an outbox used when the share is
 * gone, an unreadable results file, long names and closing the window.
 */
#include "core/geometry.h"
#include "drill_fixture.h"

#include <QDir>
#include <QFontMetrics>
#include <QScreen>
#include <QTemporaryDir>

namespace tavelo::testing {
namespace {

using drill::FrmSyuuryou;

// The completion screen as the drill end shows it, for a drill already in the results file.
class CompletionScreen : public DrillFixture {
 protected:
  // Records a drill of drillTime on level as the drill end does, then shows the screen.
  FrmSyuuryou* finish(int level, int drillTime, bool recorded = true) {
    // The level and time go into the shared state because the screen reads them from there rather
    // than from arguments.
    state.levelIndex = static_cast<qint16>(level);
    state.drillTime = drillTime;
    // timedOut is 1 only for a drill time equal to kTimedOut, matching what the drill end would
    // store.
    state.timedOut = drillTime == kTimedOut ? 1 : 0;
    // With recorded false nothing is written, and the same flag is passed to the screen so it
    // knows the drill is not in the file.
    if (recorded) {
      EXPECT_FALSE(storage::recordDrillResult(state, fakes.services));
    }
    // Earlier sounds are dropped so each test sees only the sounds this screen plays.
    fakes.sound.played.clear();
    // The waiting screen is shown first so tests can check the completion screen hides it.
    waiting.show();
    auto* screen = new FrmSyuuryou(state, fakes.services, navigator, waiting, recorded);
    // WA_DeleteOnClose lets buttons that close the screen free it; tests that keep it open delete
    // it themselves.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    // activate starts the screen's work, including its half-second button timer.
    screen->activate();
    return screen;
  }

  // Five quick drills today on level: enough to clear it (5 drills, 40 points).
  void clearLevelBefore(int level) {
    // Five 5-s records on the level for the current student, then a statistics refresh so the
    // screen sees the level as cleared.
    for (int i = 0; i < 5; ++i) {
      addRecord(level, 5);
    }
    refreshStatistics();
  }

  // A child's visibility by object name, used for the labels, pictures and buttons the screen
  // shows or hides.
  static bool shown(const QWidget* screen, const char* name) {
    return child(screen, QString::fromLatin1(name))->isVisible();
  }
};

struct FiguresCase {
  int target;
  float factor;
  int drillTime;
  const char* points;
  const char* time;
};

// The two earlier records on levels 1 and 2 start the day at two tries, so the first case is try 3
// overall and try 1 on level 3; each later case adds one try unless its time is 6000 s or more.
// With target 60 and factor 1.5, 60 s gives 5 points and 5 × 1.5 = 7.5 shows as 7; the 99999 case
// shows the no-record text instead of a time.
TEST_F(CompletionScreen, ShowsTheDrillsTimePointsAndTries) {
  const FiguresCase cases[] = {
      {60, 1.0F, 30, "獲得ポイント：11点×1→11点", "今の成績：30秒"},
      {60, 1.5F, 60, "獲得ポイント：5点×1.5→7点", "今の成績：60秒"},
      {60, 1.0F, 0, "獲得ポイント：55点×1→55点", "今の成績：0秒"},
      {60, 1.2F, 119, "獲得ポイント：4点×1.2→4点", "今の成績：119秒"},
      {60, 1.0F, 600, "獲得ポイント：0点×1→0点", "今の成績：600秒"},
      {60, 1.0F, 99999, "獲得ポイント：0点×1→0点", "記録なし"},
  };
  addRecord(1, 50);
  addRecord(2, 50);
  refreshStatistics();
  int tries = 2;
  for (const FiguresCase& c : cases) {
    // The criteria arrays are indexed by level, so only level 3's target and factor change from
    // case to case.
    state.criteriaTargetTime[3] = c.target;
    state.criteriaPointFactor[3] = c.factor;
    FrmSyuuryou* screen = finish(3, c.drillTime);
    // Mirrors the screen's counting: a drill of 6000 s or more is not a try, so the 99999 case
    // keeps tries at 7.
    if (c.drillTime < 6000) ++tries;
    EXPECT_EQ(text(screen, "Label19"), QString::fromUtf8(c.points)) << c.drillTime;
    EXPECT_EQ(text(screen, "Label18"), QString::fromUtf8(c.time)) << c.drillTime;
    EXPECT_EQ(text(screen, "Label17"), QStringLiteral("上野　そうた"));
    EXPECT_EQ(text(screen, "Label15"), QStringLiteral("Tavelo"));
    EXPECT_EQ(text(screen, "Label16"), QStringLiteral("ﾚﾍﾞﾙ3"));
    // Label13 is the try count on the level (tries less the two on other levels), Label14 the
    // count for the day.
    EXPECT_EQ(text(screen, "Label13"), QStringLiteral(" (このレベル　%1回目)").arg(tries - 2));
    EXPECT_EQ(text(screen, "Label14"), QStringLiteral("（%1回目)").arg(tries));
    EXPECT_FALSE(waiting.isShown());
    const auto* background = child<QLabel>(screen, QStringLiteral("Image1"));
    EXPECT_FALSE(background->pixmap().isNull());
    // At the default scale the background covers the 1024 x 768 design exactly.
    EXPECT_EQ(background->geometry(), QRect(0, 0, 1024, 768));
    delete screen;
  }
}

TEST_F(CompletionScreen, TheScaledDesignLiesInTheMiddleOfAFullScreenBackground) {
  const QRect whole = QGuiApplication::primaryScreen()->geometry();
  // 0.9 of the fitting scale leaves the design smaller than the screen, so its centring can be
  // measured.
  state.screenScale = fittingScale(whole.size()) * 0.9;
  const ScreenScale scale(state.screenScale);
  FrmSyuuryou* screen = finish(3, 40);
  QApplication::processEvents();
  EXPECT_TRUE(screen->isFullScreen());
  EXPECT_EQ(screen->geometry(), whole);
  // The background picture covers the design, which keeps its proportions.
  const auto* background = child<QLabel>(screen, QStringLiteral("Image1"));
  const QWidget* stage = background->parentWidget();
  EXPECT_EQ(background->geometry(), QRect(QPoint(0, 0), scale.pixelSize(1024, 768)));
  // The design is centred with integer halves of the spare width and height.
  EXPECT_EQ(stage->pos(),
            QPoint((whole.width() - stage->width()) / 2, (whole.height() - stage->height()) / 2));
  const auto* menu = child<QPushButton>(screen, QStringLiteral("Command4"));
  // Button positions are given in twips and converted by the same ScreenScale the screen uses; its
  // 16-point font grows by the same factor.
  EXPECT_EQ(menu->geometry(), scale.twipRect(7860, 10260, 3000, 840));
  EXPECT_DOUBLE_EQ(menu->font().pointSizeF(), 16 * state.screenScale);
  delete screen;
}

struct ResultLineCase {
  const char* name;
  int previousBest;  // the student's earlier time on the level (99999: none)
  int othersBest;    // another student's time on the level (99999: none)
  int drillTime;
  const char* line;   // nullptr: the result line stays hidden
  const char* sound;  // nullptr: no sound
};

// Each case empties the results file and takes a new student index, so only the case's own records
// count: previousBest is the student's, othersBest belongs to student 999. For "personal best" 40
// s beats the student's 50 but not the other's 30; for "within minimum" 40 s is no best but within
// level 2's 60-s minimum, so the line stays hidden while one sound plays; 61 s is over the minimum
// and plays nothing.
TEST_F(CompletionScreen, TheResultLineAndItsSoundFollowTheRecords) {
  // Level 2: target 25 s, minimum 60 s.
  const ResultLineCase cases[] = {
      {"both bests", 99999, 99999, 40, "！！！最高新記録！！！", "最高1"},
      {"level best too", 50, 45, 40, "！！！最高新記録！！！", "最高1"},
      {"personal best", 50, 30, 40, "新記録おめでとう", "じこベスト"},
      {"within minimum", 30, 20, 40, nullptr, "ざんねん"},
      {"equal to best", 40, 20, 40, nullptr, "ざんねん"},
      {"slower than minimum", 30, 20, 61, nullptr, nullptr},
      {"timed out", 99999, 99999, 99999, "時間切れ", nullptr},
  };
  int student = 10;
  for (const ResultLineCase& c : cases) {
    // A fresh student and level history for every case.
    QFile::resize(storage::resultsFilePath(state), 0);
    state.studentIndex = static_cast<qint16>(++student);
    if (c.previousBest != 99999) addRecord(2, c.previousBest, 0, student);
    // Student 999 stands for any other student whose time may hold the level best.
    if (c.othersBest != 99999) addRecord(2, c.othersBest, 0, 999);
    refreshStatistics();
    // finish records the drill, so the bests here come from the records, not from flags set by
    // hand.
    FrmSyuuryou* screen = finish(2, c.drillTime);
    if (c.line == nullptr) {
      EXPECT_FALSE(shown(screen, "Label20")) << c.name;
    } else {
      EXPECT_TRUE(shown(screen, "Label20")) << c.name;
      EXPECT_EQ(text(screen, "Label20"), QString::fromUtf8(c.line)) << c.name;
    }
    if (c.sound == nullptr) {
      EXPECT_TRUE(fakes.sound.played.isEmpty()) << c.name;
    } else {
      EXPECT_EQ(fakes.sound.played, QStringList{soundPath(c.sound)}) << c.name;
    }
    // The screen clears both best flags after using them, whatever the recording set.
    EXPECT_EQ(state.newPersonalBest, 0) << c.name;
    EXPECT_EQ(state.newLevelBest, 0) << c.name;
    delete screen;
  }
}

struct FlagsCase {
  const char* name;
  int level;     // the goal level is 5; level 3 lies below it (minimum 70 s on 3, 120 s on 5)
  bool cleared;  // the level is cleared in the statistics the screen computes
  qint16 alreadyCleared;
  qint16 newPersonalBest;
  qint16 newLevelBest;
  int drillTime;                    // 99999: timed out
  const char* line;                 // Label20; nullptr: hidden
  bool congratulated;               // Picture1
  std::vector<const char*> sounds;  // in the order played
};

// The screen as the drill end leaves it: the recording flags are set, the results file
// holds what decides cleared. Messages and sounds follow the flags, the cleared and goal
// states and the minimum time.
TEST_F(CompletionScreen, MessagesAndSoundsFollowTheFlagsTheClearedAndGoalStatesAndTheMinimumTime) {
  // Here the screen is built without recording: the best flags and alreadyCleared are set by hand
  // and the screen must follow them. cleared adds five 5-s records for the student so the
  // statistics show the level cleared, which shows Label2; Picture1 appears only for cleared goal
  // level 5. The pass sound comes after the best sound only when alreadyCleared is 0: "goal
  // cleared first, slow" (121 s over the 120-s minimum) plays the pass sound alone, while "goal
  // cleared before" at 100 s plays only the within-minimum sound.
  const FlagsCase cases[] = {
      {"level best", 3, false, 0, 1, 1, 40, "！！！最高新記録！！！", false, {"最高1"}},
      {"level best alone", 3, false, 0, 0, 1, 40, "！！！最高新記録！！！", false, {"最高1"}},
      {"personal best", 3, false, 0, 1, 0, 40, "新記録おめでとう", false, {"じこベスト"}},
      {"within the minimum", 3, false, 0, 0, 0, 70, nullptr, false, {"ざんねん"}},
      {"slower than the minimum", 3, false, 0, 0, 0, 71, nullptr, false, {}},
      {"timed out", 3, false, 0, 0, 0, 99999, "時間切れ", false, {}},
      {"cleared below the goal", 3, true, 0, 0, 0, 40, nullptr, false, {"ざんねん"}},
      {"goal not cleared", 5, false, 0, 1, 0, 40, "新記録おめでとう", false, {"じこベスト"}},
      {"goal cleared first, personal best",
       5,
       true,
       0,
       1,
       0,
       40,
       "新記録おめでとう",
       true,
       {"じこベスト", "合格"}},
      {"goal cleared first, level best",
       5,
       true,
       0,
       1,
       1,
       40,
       "！！！最高新記録！！！",
       true,
       {"最高1", "合格"}},
      {"goal cleared first, slow", 5, true, 0, 0, 0, 121, nullptr, true, {"合格"}},
      {"goal cleared before", 5, true, 1, 0, 0, 100, nullptr, true, {"ざんねん"}},
      {"goal cleared before, timed out", 5, true, 1, 0, 0, 99999, "時間切れ", true, {}},
  };
  // Students from 41 on are new, so records from other cases count only as other students'
  // records.
  int student = 40;
  for (const FlagsCase& c : cases) {
    state.studentIndex = static_cast<qint16>(++student);
    if (c.cleared) {
      for (int i = 0; i < 5; ++i) addRecord(c.level, 5, 0, student);
    }
    refreshStatistics();
    state.levelIndex = static_cast<qint16>(c.level);
    state.drillTime = c.drillTime;
    state.timedOut = c.drillTime == kTimedOut ? 1 : 0;
    state.alreadyCleared = c.alreadyCleared;
    state.newPersonalBest = c.newPersonalBest;
    state.newLevelBest = c.newLevelBest;
    fakes.sound.played.clear();
    waiting.show();
    // The last argument true says the drill is recorded, although this test wrote no record for
    // it.
    auto* screen = new FrmSyuuryou(state, fakes.services, navigator, waiting, true);
    screen->show();
    screen->activate();

    if (c.line == nullptr) {
      EXPECT_FALSE(shown(screen, "Label20")) << c.name;
    } else {
      EXPECT_TRUE(shown(screen, "Label20")) << c.name;
      EXPECT_EQ(text(screen, "Label20"), QString::fromUtf8(c.line)) << c.name;
    }
    // Label2 follows the cleared state the statistics report, not the alreadyCleared flag.
    EXPECT_EQ(shown(screen, "Label2"), c.cleared) << c.name;
    EXPECT_EQ(shown(screen, "Picture1"), c.congratulated) << c.name;
    QStringList sounds;
    for (const char* stem : c.sounds) sounds << soundPath(stem);
    EXPECT_EQ(fakes.sound.played, sounds) << c.name;
    EXPECT_EQ(state.newPersonalBest, 0) << c.name;
    EXPECT_EQ(state.newLevelBest, 0) << c.name;
    EXPECT_FALSE(waiting.isShown()) << c.name;
    delete screen;
  }
}

// Figures still come from the state, but the result line reports that recording failed and no
// sound plays.
TEST_F(CompletionScreen, AnUnrecordedDrillShowsItsFiguresButClaimsNoRecord) {
  FrmSyuuryou* screen = finish(2, 12, false);
  EXPECT_EQ(text(screen, "Label18"), QStringLiteral("今の成績：12秒"));
  EXPECT_EQ(text(screen, "Label20"), QStringLiteral("成績を記録できませんでした"));
  EXPECT_TRUE(fakes.sound.played.isEmpty());
}

// The share went away at the drill end: the drill waits in this computer's outbox, the child
// is told so in plain words, and the figures count the drill without waiting for the share.
TEST_F(CompletionScreen, ADrillWaitingOnThisComputerCountsAndSaysWhere) {
  QTemporaryDir local;
  // The outbox is a local folder, separate from the program data folder renamed away below.
  state.outboxFolder = local.path() + QStringLiteral("/outbox/");
  addRecord(2, 50);
  refreshStatistics();
  const QString data = state.programDataFolder;
  // Renaming the program data folder makes the share unreachable during recording.
  ASSERT_TRUE(QDir().rename(data, local.path() + QStringLiteral("/away")));
  FrmSyuuryou* screen = finish(2, 12);
  // Recording still reports success, with the drill left waiting in the outbox; no dialog appears
  // and the program is not ended (endedWith stays -1).
  EXPECT_TRUE(state.resultWaiting);
  EXPECT_TRUE(fakes.dialogs.messages.empty());
  EXPECT_EQ(navigator.endedWith, -1);
  EXPECT_TRUE(shown(screen, "Label21"));
  EXPECT_EQ(text(screen, "Label21"), drill::waitingResultText());
  // One earlier record plus the waiting drill make this the second try on level 2.
  EXPECT_EQ(text(screen, "Label13"), QStringLiteral(" (このレベル　2回目)"));
  EXPECT_EQ(text(screen, "Label20"), QStringLiteral("！！！最高新記録！！！"));
  delete screen;
  // The folder is moved back so the next statistics load can reach the share again.
  ASSERT_TRUE(QDir().rename(local.path() + QStringLiteral("/away"), data));
  // Back on the share at the next load, once.
  refreshStatistics();
  // Two records on the share (the earlier one and the moved drill) and a today count of 2 show the
  // drill was added once.
  EXPECT_EQ(storage::readAllRecords(state, fakes.services)->size(), 2U);
  EXPECT_EQ(state.todayCount(state.studentIndex, 2), 2);
}

TEST_F(CompletionScreen, TheFirstClearOfTheGoalLevelIsCongratulatedWithThePassSound) {
  // Four 20-s drills on level 5; the fifth, from finish, reaches the five needed to clear it.
  for (int i = 0; i < 4; ++i) addRecord(5, 20);
  refreshStatistics();
  FrmSyuuryou* screen = finish(5, 20);  // the fifth drill clears level 5, the goal
  // alreadyCleared is 0 because level 5 was not cleared before this drill.
  EXPECT_EQ(state.alreadyCleared, 0);
  EXPECT_TRUE(shown(screen, "Label2"));
  EXPECT_EQ(text(screen, "Label2"), QStringLiteral("このレベルクリア"));
  EXPECT_TRUE(shown(screen, "Picture1"));
  // openEndedLevels is 0 here and -1 in the open-ended test below.
  EXPECT_EQ(screen->openEndedLevels(), 0);
  EXPECT_EQ(fakes.sound.played.last(), soundPath("合格"));

  // Offering the buttons takes Picture1 away and shows both the menu and again buttons.
  screen->offerButtons();
  EXPECT_FALSE(shown(screen, "Picture1"));
  EXPECT_TRUE(shown(screen, "Command4"));
  EXPECT_TRUE(shown(screen, "Command5"));
  delete screen;

  // A later drill on the cleared goal level: congratulated, but no pass sound.
  screen = finish(5, 25);
  // After that drill the goal level counts as cleared before, so Picture1 returns but the pass
  // sound does not.
  EXPECT_EQ(state.alreadyCleared, 1);
  EXPECT_TRUE(shown(screen, "Picture1"));
  EXPECT_FALSE(fakes.sound.played.contains(soundPath("合格")));
}

TEST_F(CompletionScreen, AnOpenEndedLevelSuppressesTheCongratulation) {
  // A clear count of 9999 at index 17 makes the screen report -1 from openEndedLevels and withhold
  // Picture1 although level 5 is cleared.
  state.criteriaClearCount[17] = 9999;
  clearLevelBefore(5);
  FrmSyuuryou* screen = finish(5, 20);
  EXPECT_TRUE(shown(screen, "Label2"));
  EXPECT_FALSE(shown(screen, "Picture1"));
  EXPECT_EQ(screen->openEndedLevels(), -1);
}

// Level 3 lies below the goal: cleared shows Label2 but neither Picture1 nor the pass sound.
TEST_F(CompletionScreen, ClearingALevelBelowTheGoalShowsNoCongratulation) {
  clearLevelBefore(3);
  FrmSyuuryou* screen = finish(3, 20);
  EXPECT_TRUE(shown(screen, "Label2"));
  EXPECT_FALSE(shown(screen, "Picture1"));
  EXPECT_FALSE(fakes.sound.played.contains(soundPath("合格")));
}

struct OverdoCase {
  const char* name;
  int level;
  int drillsToday;  // of 10 s on the level (15 points each on levels 1 and 2)
  qint16 goalPassed;
  bool again;          // "もう一度" offered
  const char* notice;  // Label2 afterwards; nullptr: hidden
};

// drillsToday earlier records plus the finished drill: 14 + 1 = 15 reaches level 2's daily limit,
// so below the goal with goalPassed 0 the again button is withheld and Label2 changes to the
// move-on notice. goalPassed 1 or only 5 earlier drills keep the again button and the cleared
// text; on goal level 5, 9 + 1 = 10 still offers again but hides Label2.
TEST_F(CompletionScreen, AStudentWhoOverdoesAClearedLevelIsSentOn) {
  // Levels 1-5 allow 15 drills (10 on level 5) a day.
  const OverdoCase cases[] = {
      {"overdone below the goal", 2, 14, 0, false, "次のレベルへ進みましょう"},
      {"goal already passed", 2, 14, 1, true, "このレベルクリア"},
      {"not overdone", 2, 5, 0, true, "このレベルクリア"},
      {"overdone goal level", 5, 9, 0, true, nullptr},
  };
  // Each case takes a new student so its records start from none.
  int student = 20;
  for (const OverdoCase& c : cases) {
    state.studentIndex = static_cast<qint16>(++student);
    for (int i = 0; i < c.drillsToday; ++i) addRecord(c.level, 10, 0, student);
    refreshStatistics();
    state.goalPassed = c.goalPassed;
    // Every drill here is 10 s, so the level is cleared in all cases and Label2 shows before the
    // buttons.
    FrmSyuuryou* screen = finish(c.level, 10);
    EXPECT_TRUE(shown(screen, "Label2")) << c.name;
    EXPECT_FALSE(shown(screen, "Command4")) << c.name;
    EXPECT_FALSE(shown(screen, "Command5")) << c.name;
    // The overdo decision shows only once the buttons are offered.
    screen->offerButtons();
    EXPECT_TRUE(shown(screen, "Command4")) << c.name;
    EXPECT_EQ(shown(screen, "Command5"), c.again) << c.name;
    if (c.notice == nullptr) {
      EXPECT_FALSE(shown(screen, "Label2")) << c.name;
    } else {
      EXPECT_TRUE(shown(screen, "Label2")) << c.name;
      EXPECT_EQ(text(screen, "Label2"), QString::fromUtf8(c.notice)) << c.name;
    }
    delete screen;
  }
}

TEST_F(CompletionScreen, TheTimerOffersTheButtonsHalfASecondAfterActivation) {
  FrmSyuuryou* screen = finish(1, 40);
  auto* timer1 = child<QTimer>(screen, QStringLiteral("Timer1"));
  EXPECT_TRUE(timer1->isActive());
  // A single 500-ms wait; firing it shows both buttons and stops the timer.
  EXPECT_EQ(timer1->interval(), 500);
  EXPECT_FALSE(shown(screen, "Command4"));
  fire(timer1);
  EXPECT_TRUE(shown(screen, "Command4"));
  EXPECT_FALSE(timer1->isActive());
  EXPECT_TRUE(shown(screen, "Command5"));
}

TEST_F(CompletionScreen, MenuGoesBackToTheHub) {
  const QPointer<FrmSyuuryou> screen(finish(1, 40));
  screen->offerButtons();
  QTest::mouseClick(child<QPushButton>(screen, QStringLiteral("Command4")), Qt::LeftButton);
  // The menu button asks the navigator for the hub once and opens no game screen.
  EXPECT_EQ(navigator.hubShows, 1);
  EXPECT_EQ(navigator.gameScreens, 0);
  // The QPointer is null when the screen deleted itself on closing; either way it is no longer
  // visible.
  EXPECT_TRUE(screen == nullptr || !screen->isVisible());
}

TEST_F(CompletionScreen, AgainStartsAnotherDrillOnTheSameLevel) {
  const QPointer<FrmSyuuryou> screen(finish(4, 40));
  screen->offerButtons();
  // Non-zero values set before the click show that the new drill resets them.
  state.correctCount = 4;
  state.drillFinished = 1;
  QTest::mouseClick(child<QPushButton>(screen, QStringLiteral("Command5")), Qt::LeftButton);
  EXPECT_TRUE(screen == nullptr || !screen->isVisible());
  EXPECT_EQ(navigator.hubShows, 0);
  EXPECT_EQ(navigator.gameScreens, 1);
  ASSERT_NE(navigator.game, nullptr);
  EXPECT_TRUE(navigator.game->isVisible());
  // The level stays 4, and the new game uses level 4's 6 pictures per question.
  EXPECT_EQ(state.levelIndex, 4);
  EXPECT_EQ(state.correctCount, 0);
  EXPECT_EQ(state.drillFinished, 0);
  EXPECT_EQ(navigator.game->picturesPerQuestion(), 6);
  // The new game screen has closed the waiting screen.
  EXPECT_FALSE(waiting.isShown());
}

// The drill was recorded, then the results file became unreadable (here: a folder took its
// place) before the screen could count it.
TEST_F(CompletionScreen, AnUnreadableResultsFileShowsOneMessageAndEndsTheProgram) {
  state.levelIndex = 1;
  state.drillTime = 40;
  state.timedOut = 0;
  // The drill is first recorded normally, so only the later read can fail.
  ASSERT_FALSE(storage::recordDrillResult(state, fakes.services));
  const QString path = storage::resultsFilePath(state);
  ASSERT_TRUE(QFile::remove(path));
  // A folder at the results file's path makes the file unreadable to the screen.
  ASSERT_TRUE(QDir().mkpath(path));
  fakes.sound.played.clear();
  waiting.show();
  auto* screen = new FrmSyuuryou(state, fakes.services, navigator, waiting, true);
  screen->show();
  screen->activate();
  // Exactly one critical message naming the path, and the program ended with status 1.
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(fakes.dialogs.messages[0].kind, QStringLiteral("critical"));
  EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(path));
  EXPECT_EQ(navigator.endedWith, 1);
  EXPECT_TRUE(fakes.sound.played.isEmpty());
  // The failure stops the screen before its timer, its sounds and its result line.
  EXPECT_FALSE(child<QTimer>(screen, QStringLiteral("Timer1"))->isActive());
  EXPECT_FALSE(shown(screen, "Label20"));
  EXPECT_FALSE(waiting.isShown());
  delete screen;
}

// A 20-character name is cut to fit the game screen's header and the completion screen,
// and shown whole as the tooltip.
TEST_F(CompletionScreen, LongNamesFitTheirLabels) {
  const QString name = QStringLiteral("寿限無寿限無五劫の擦り切れ海砂利水魚の水");
  state.studentName = name;
  state.siteName = QStringLiteral("とても長い名前の学習教室みどりが丘本校");
  // The game screen opens first so its header labels can be checked along with the completion
  // screen's.
  drill::MainFrm* game = start(1);
  ASSERT_NE(game, nullptr);
  FrmSyuuryou* done = finish(1, 40);
  const std::pair<QLabel*, QString> labels[] = {
      {child<QLabel>(game, QStringLiteral("sLabel7")), name},
      {child<QLabel>(game, QStringLiteral("sLabel14")), state.siteName},
      {child<QLabel>(done, QStringLiteral("Label17")), name}};
  for (const auto& [label, whole] : labels) {
    EXPECT_EQ(label->toolTip(), whole) << label->objectName().toStdString();
    EXPECT_TRUE(label->text().endsWith(u'…')) << label->objectName().toStdString();
    // The cut text plus its ellipsis fits inside the label's contents rectangle in the label's own
    // font.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()),
              label->contentsRect().width())
        << label->objectName().toStdString();
  }
  delete done;
}

TEST_F(CompletionScreen, ClosingTheWindowGoesBackToTheHub) {
  FrmSyuuryou* screen = finish(1, 40);
  // closeByWindowButton returns whether the close was accepted; it is, and the hub is shown once
  // with the timer stopped.
  EXPECT_TRUE(closeByWindowButton(screen));
  EXPECT_EQ(navigator.hubShows, 1);
  EXPECT_FALSE(child<QTimer>(screen, QStringLiteral("Timer1"))->isActive());
}

}  // namespace
}  // namespace tavelo::testing
