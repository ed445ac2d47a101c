/*
 * Tests the game screen MainFrm on DrillFixture, usually opened with start(level). The screen
 * shows the level's pictures in shuffled slots with numbers over them until its number timer fires
 * or the first click, takes clicks in number order, scores a complete question and shows a wrong
 * one again, and after the last question records the drill and hands over to the completion
 * screen. The fake clock sets elapsed time, and clockTick and minutesTick are called by hand to
 * stand in for the screen's timers. fakes.events.onWait runs while the drill end waits, letting
 * tests look at the cover and waiting screen or bring in a close, a second end or the program's
 * end at that moment.
 */
#include "core/geometry.h"
#include "drill_fixture.h"

#include <QScreen>

#include <cmath>
#include <functional>
#include <set>

namespace tavelo::testing {
namespace {

using drill::MainFrm;

class GameScreen : public DrillFixture {
 protected:
  // Counts visible picture slots among all kSlotCount of them.
  static int visibleSlots(const MainFrm* screen) {
    int visible = 0;
    for (int n = 1; n <= drill::kSlotCount; ++n) {
      visible += slot(screen, n)->isVisible() ? 1 : 0;
    }
    return visible;
  }

  // Counts visible number labels among all kSlotCount slots.
  static int visibleNumbers(const MainFrm* screen) {
    int visible = 0;
    for (int n = 1; n <= drill::kSlotCount; ++n) {
      visible += number(screen, n)->isVisible() ? 1 : 0;
    }
    return visible;
  }
};

// Level 5 settings: 3 questions, 8 pictures and numbers shown for 8000 ms.
TEST_F(GameScreen, Level5ShowsEightNumberedSlotsOfOnePictureForEightSeconds) {
  MainFrm* screen = start(5);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->picturesPerQuestion(), 8);
  EXPECT_EQ(state.questionCount, 3);
  // sLabel9 shows the questions still to answer.
  EXPECT_EQ(text(screen, "sLabel9"), QStringLiteral("3"));
  EXPECT_EQ(visibleSlots(screen), 8);
  EXPECT_EQ(visibleNumbers(screen), 8);
  std::set<int> occupied;
  std::set<qint64> pictures;
  // Each number k must sit on a different slot and show k.
  for (int k = 1; k <= 8; ++k) {
    const int n = slotNumbered(screen, k);
    occupied.insert(n);
    EXPECT_TRUE(slot(screen, n)->isVisible());
    EXPECT_EQ(number(screen, n)->text(), QString::number(k));
    // The number lies over the slot's upper left corner.
    EXPECT_EQ(number(screen, n)->geometry().topLeft(),
              slot(screen, n)->geometry().topLeft() - QPoint(10, 12));
    // A shared cacheKey means every slot of the question shows the same picture.
    pictures.insert(slot(screen, n)->pixmap().cacheKey());
  }
  EXPECT_EQ(occupied.size(), 8U);
  EXPECT_EQ(pictures.size(), 1U);
  EXPECT_FALSE(slot(screen, slotNumbered(screen, 1))->pixmap().isNull());

  auto* timer1 = child<QTimer>(screen, QStringLiteral("Timer1"));
  EXPECT_TRUE(timer1->isActive());
  EXPECT_EQ(timer1->interval(), 8000);
  // Firing the number timer stops it and hides the numbers, while all 8 pictures stay.
  fire(timer1);
  EXPECT_FALSE(timer1->isActive());
  EXPECT_EQ(visibleNumbers(screen), 0);
  EXPECT_EQ(visibleSlots(screen), 8);
}

struct ScaleCase {
  double factor;
  QRect slot1;    // Image1_1 on the play area
  QRect number1;  // Label1_1 on the play area
  QSize stage;    // the whole design
  double numberPoints;
};

// At factor 1.0, 15 twips make a pixel: 4740 / 15 = 316, 1080 / 15 = 72, and the number at 4590,
// 4230 gives 306, 282. At 1.875, 8 twips make a pixel and results round to the nearest: 4740 / 8 =
// 592.5 gives 593, 645 / 8 = 80.6 gives 81, and the 24-point number font becomes 45.
TEST_F(GameScreen, SlotsAndNumbersGrowWithTheScreenScale) {
  // Slot 1 lies at (4740, 4410) twips, 1080 x 960; its number 150 twips left and 180 up,
  // 600 x 645.
  const ScaleCase cases[] = {
      {1.0, {316, 294, 72, 64}, {306, 282, 40, 43}, {1024, 768}, 24},
      {1.875, {593, 551, 135, 120}, {574, 529, 75, 81}, {1920, 1440}, 45},
  };
  for (const ScaleCase& c : cases) {
    // The scale is read by start, so it is set before each screen is opened.
    state.screenScale = c.factor;
    MainFrm* screen = start(1);
    ASSERT_NE(screen, nullptr) << c.factor;
    EXPECT_EQ(slot(screen, 1)->geometry(), c.slot1) << c.factor;
    EXPECT_EQ(number(screen, 1)->geometry(), c.number1) << c.factor;
    EXPECT_DOUBLE_EQ(number(screen, 1)->font().pointSizeF(), c.numberPoints) << c.factor;
    // The play area starts under the header and ends with the design.
    const QWidget* playArea = child<QWidget>(screen, QStringLiteral("Picture2"));
    // The play area's parent is the scaled design, 1024 x 768 times the factor.
    const QWidget* stage = playArea->parentWidget();
    EXPECT_EQ(stage->size(), c.stage) << c.factor;
    // The play area begins right below the header picture and reaches the design's last row.
    EXPECT_EQ(playArea->y(), child<QWidget>(screen, QStringLiteral("sPicture1"))->height());
    EXPECT_EQ(playArea->geometry().bottom(), c.stage.height() - 1) << c.factor;
    delete screen;
  }
}

TEST_F(GameScreen, TheDesignLiesInTheMiddleOfAFullScreenBackgroundOfThePlayAreasColour) {
  // A factor at which the design fits the test screen, as start-up fits it to a monitor.
  const QRect whole = QGuiApplication::primaryScreen()->geometry();
  // 0.9 of the fitting scale keeps the design smaller than the test screen, so the border around
  // it shows.
  state.screenScale = fittingScale(whole.size()) * 0.9;
  MainFrm* screen = start(1);
  ASSERT_NE(screen, nullptr);
  QApplication::processEvents();
  EXPECT_TRUE(screen->isFullScreen());
  EXPECT_EQ(screen->geometry(), whole);
  const QWidget* playArea = child<QWidget>(screen, QStringLiteral("Picture2"));
  const QWidget* stage = playArea->parentWidget();
  EXPECT_EQ(stage->size(), ScreenScale(state.screenScale).pixelSize(1024, 768));
  // The design is centred with integer halves of the spare space.
  EXPECT_EQ(stage->pos(),
            QPoint((whole.width() - stage->width()) / 2, (whole.height() - stage->height()) / 2));
  EXPECT_EQ(screen->palette().color(QPalette::Window), playArea->palette().color(QPalette::Window));
  // The window paints its own background in the play area's colour, so the border around the
  // design matches it.
  EXPECT_TRUE(screen->autoFillBackground());
}

// Level 1 has 10 questions of 3 pictures.
TEST_F(GameScreen, AnsweringInOrderHidesTheClickedSlotsAndScoresTheQuestion) {
  MainFrm* screen = start(1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(text(screen, "sLabel9"), QStringLiteral("10"));
  const int first = slotNumbered(screen, 1);
  const int second = slotNumbered(screen, 2);
  const int third = slotNumbered(screen, 3);
  // Correct clicks hide their slots and advance nextPosition; no sound plays until the question is
  // complete.
  clickNumbered(screen, 1);
  clickNumbered(screen, 2);
  EXPECT_FALSE(slot(screen, first)->isVisible());
  EXPECT_FALSE(slot(screen, second)->isVisible());
  EXPECT_TRUE(slot(screen, third)->isVisible());
  EXPECT_EQ(screen->nextPosition(), 3);
  EXPECT_TRUE(fakes.sound.played.isEmpty());

  clickNumbered(screen, 3);
  // The third right click completes the question: one correct answer and 9 questions left.
  EXPECT_EQ(state.correctCount, 1);
  EXPECT_EQ(text(screen, "sLabel9"), QStringLiteral("9"));
  // One of two right-answer sounds plays; either is accepted.
  ASSERT_EQ(fakes.sound.played.size(), 1);
  EXPECT_TRUE(fakes.sound.played[0] == soundPath("ピンポン") ||
              fakes.sound.played[0] == soundPath("せいかい"))
      << fakes.sound.played[0].toStdString();
  // A new question with its numbers showing.
  EXPECT_EQ(screen->nextPosition(), 1);
  // A new question starts with 3 slots and their numbers showing.
  EXPECT_EQ(visibleSlots(screen), 3);
  EXPECT_EQ(visibleNumbers(screen), 3);
}

TEST_F(GameScreen, AWrongClickShowsTheQuestionAgainAndTakesBackAnAnswerOnLowLevels) {
  MainFrm* screen = start(1);
  ASSERT_NE(screen, nullptr);
  // One answered question first, so there is an answer to take back.
  answer(screen);
  EXPECT_EQ(text(screen, "sLabel9"), QStringLiteral("9"));
  const drill::SlotOrder question = screen->slotOrder();

  clickNumbered(screen, 1);  // right, then the slot numbered 3 instead of 2
  clickNumbered(screen, 3);
  // The wrong click plays the wrong sound and shows the same order again from position 1, numbers
  // included.
  EXPECT_EQ(fakes.sound.played.last(), soundPath("ブブー"));
  EXPECT_EQ(screen->slotOrder(), question);
  EXPECT_EQ(screen->nextPosition(), 1);
  EXPECT_EQ(visibleSlots(screen), 3);
  EXPECT_EQ(visibleNumbers(screen), 3);
  // On level 1 the wrong click takes back the earlier answer: 1 becomes 0 and the questions left
  // go from 9 back to 10.
  EXPECT_EQ(state.correctCount, 0);
  EXPECT_EQ(text(screen, "sLabel9"), QStringLiteral("10"));
  auto* timer1 = child<QTimer>(screen, QStringLiteral("Timer1"));
  EXPECT_TRUE(timer1->isActive());
  // The number timer restarts with level 1's 800 ms.
  EXPECT_EQ(timer1->interval(), 800);

  // Never below zero.
  clickNumbered(screen, 2);
  // At zero correct answers another wrong click takes nothing more.
  EXPECT_EQ(state.correctCount, 0);
  EXPECT_EQ(text(screen, "sLabel9"), QStringLiteral("10"));
}

// On level 4 a wrong click adds 10 s instead of taking back an answer: 3 s elapsed plus 1 s plus
// 10 s shows 14, and 4 questions remain.
TEST_F(GameScreen, AWrongClickOnLevel4CostsTenSeconds) {
  MainFrm* screen = start(4);
  ASSERT_NE(screen, nullptr);
  fakes.clock.advanceMs(3000);
  screen->clockTick();
  EXPECT_EQ(text(screen, "sLabel10"), QStringLiteral("3"));
  clickNumbered(screen, 2);
  EXPECT_EQ(text(screen, "sLabel9"), QStringLiteral("4"));
  EXPECT_EQ(state.correctCount, 0);
  fakes.clock.advanceMs(1000);
  screen->clockTick();
  EXPECT_EQ(text(screen, "sLabel10"), QStringLiteral("14"));
}

// A double-click is one click, as on the window system's own controls: a child who
// double-clicks a wrong slot hears one wrong sound and pays one penalty.
TEST_F(GameScreen, ADoubleClickOnASlotCountsOnce) {
  MainFrm* screen = start(4);
  ASSERT_NE(screen, nullptr);
  QLabel* wrong = slot(screen, slotNumbered(screen, 2));
  // The double-click goes to the native window at the wrong slot's centre, as a real user's would.
  QWindow* window = screen->windowHandle();
  ASSERT_NE(window, nullptr);
  QTest::mouseDClick(window, Qt::LeftButton, {},
                     window->mapFromGlobal(wrong->mapToGlobal(wrong->rect().center())));
  // One wrong sound only.
  ASSERT_EQ(fakes.sound.played.size(), 1);
  EXPECT_EQ(fakes.sound.played[0], soundPath("ブブー"));
  screen->clockTick();
  // No time has passed on the fake clock, so the 10 shown is a single penalty.
  EXPECT_EQ(text(screen, "sLabel10"), QStringLiteral("10"));
  // The next click counts as usual.
  clickNumbered(screen, 1);
  // The wrong click reset the position to 1, so this right click moves it to 2.
  EXPECT_EQ(screen->nextPosition(), 2);
}

// Level 3 shows 5 numbers.
TEST_F(GameScreen, TheFirstClickHidesAllNumbersAndCancelsTheirTimer) {
  MainFrm* screen = start(3);
  ASSERT_NE(screen, nullptr);
  auto* timer1 = child<QTimer>(screen, QStringLiteral("Timer1"));
  EXPECT_TRUE(timer1->isActive());
  EXPECT_EQ(visibleNumbers(screen), 5);
  // The first right click stops the number timer, hides all numbers and removes one of the 5
  // slots.
  clickNumbered(screen, 1);
  EXPECT_FALSE(timer1->isActive());
  EXPECT_EQ(visibleNumbers(screen), 0);
  EXPECT_EQ(visibleSlots(screen), 4);
}

TEST_F(GameScreen, ANumberLabelTakesTheClickForItsSlot) {
  MainFrm* screen = start(2);
  ASSERT_NE(screen, nullptr);
  const int first = slotNumbered(screen, 1);
  // Clicking a slot's number label counts as clicking the slot.
  QTest::mouseClick(number(screen, first), Qt::LeftButton);
  EXPECT_EQ(screen->nextPosition(), 2);
  EXPECT_FALSE(slot(screen, first)->isVisible());
}

// Two tries today on level 1, one counted try on level 3, one timed-out and one from yesterday:
// the timed-out and yesterday's records do not count.
TEST_F(GameScreen, HeaderShowsWhoPlaysAndTheirTriesOfTheDay) {
  addRecord(1, 30);
  addRecord(1, 40);
  addRecord(3, 50);
  addRecord(3, 99999);  // timed out: not a try that counts
  addRecord(2, 45, 1);  // yesterday
  refreshStatistics();
  fakes.clock.advanceMs(125'000);
  MainFrm* screen = start(1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(text(screen, "sLabel7"), QStringLiteral("上野　そうた"));
  EXPECT_EQ(text(screen, "sLabel14"), QStringLiteral("みどり教室"));
  EXPECT_EQ(text(screen, "sLabel8"), QStringLiteral("ﾚﾍﾞﾙ1"));
  // Try 3 on level 1 (two earlier plus this one) and try 4 of the day (three counted plus this
  // one).
  EXPECT_EQ(text(screen, "sLabel11"), QStringLiteral("3"));
  EXPECT_EQ(text(screen, "sLabel12"), QStringLiteral("4"));
  EXPECT_EQ(text(screen, "sLabel13"), QStringLiteral("12"));
  EXPECT_EQ(text(screen, "sLabel10"), QStringLiteral("0"));
  // totalTries holds the three counted tries before this drill.
  EXPECT_EQ(state.totalTries, 3);
  EXPECT_EQ(child<QLabel>(screen, QStringLiteral("sLabel2"))->font().pointSizeF(), 16.8);
  // All lamp pictures from 10 to 39 show at the start.
  for (int element = 10; element < 40; ++element) {
    EXPECT_TRUE(child(screen, QStringLiteral("sPicture3_%1").arg(element))->isVisible());
  }
  // One more minute on the clock raises the minutes shown by one.
  fakes.clock.advanceMs(60'000);
  screen->minutesTick();
  EXPECT_EQ(text(screen, "sLabel13"), QStringLiteral("13"));
}

// The name was confirmed at 10:00:00.6 (rounded: 10:00:01); the drill starts 0.1 s later.
TEST_F(GameScreen, ADrillStartedInTheSecondOfTheNameShowsNoMinutes) {
  // The start seconds are taken from the fake clock at 10:00:00.6.
  fakes.clock.set(QDateTime(fakes.clock.now().date(), QTime(10, 0, 0, 600)));
  state.studentStartSeconds = platform::secondsSinceMidnight(fakes.clock.now().time());
  fakes.clock.advanceMs(100);
  MainFrm* screen = start(1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(text(screen, "sLabel13"), QStringLiteral("0"));
  // 10:00:00.7 plus 60.4 s is 10:01:01.1, one full minute after the rounded 10:00:01.
  fakes.clock.advanceMs(60'400);
  screen->minutesTick();
  EXPECT_EQ(text(screen, "sLabel13"), QStringLiteral("1"));
}

// Practice level 7 is built on the stack without start, and its setup is called directly.
TEST_F(GameScreen, APracticeLevelHeaderShowsDashesAndALongTitleSmallerType) {
  state.programTitle = QStringLiteral("0123456789");
  state.levelIndex = 7;
  MainFrm screen(state, fakes.services, navigator, waiting);
  screen.初期設定();
  // The try counts show dashes on a practice level.
  EXPECT_EQ(text(&screen, "sLabel11"), QStringLiteral("－"));
  EXPECT_EQ(text(&screen, "sLabel12"), QStringLiteral("－"));
  EXPECT_EQ(text(&screen, "sLabel8"), QStringLiteral("レベル３練習"));
  // The ten-character title is set at 14 points, against 16.8 for the usual title above.
  EXPECT_EQ(child<QLabel>(&screen, QStringLiteral("sLabel2"))->font().pointSizeF(), 14.0);
}

// Level 1's target 25 s and minimum 60 s give a 300-s bar (five times the minimum).
TEST_F(GameScreen, TimeBarIsScaledFromTheLevelCriteria) {
  MainFrm* screen = start(1);  // target 25 s, minimum 60 s: the bar is 300 s
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(state.timeBarMax, 300);
  const int bar = child(screen, QStringLiteral("sShape5"))->width();
  // The bar is 1007 px, so the scale is 1007 / 300, about 3.357 px per second.
  EXPECT_EQ(bar, 1007);
  EXPECT_DOUBLE_EQ(state.timeBarScale, bar / 300.0);
  // 25 s × 3.357 = 83.9 gives 84 px; 60 s gives 201.4, so 201 px.
  EXPECT_EQ(child(screen, QStringLiteral("sShape3"))->width(), 84);   // 25 s
  EXPECT_EQ(child(screen, QStringLiteral("sShape4"))->width(), 201);  // 60 s
  EXPECT_EQ(child(screen, QStringLiteral("sShape2"))->width(), 0);
  fakes.clock.advanceMs(90'000);
  screen->clockTick();
  // After 90 s the filled bar is 302.1, so 302 px, starting at the bar's left edge.
  EXPECT_EQ(child(screen, QStringLiteral("sShape2"))->width(), 302);  // 90 s
  EXPECT_EQ(child(screen, QStringLiteral("sShape2"))->x(),
            child(screen, QStringLiteral("sShape5"))->x());
}

TEST_F(GameScreen, RedLampsGoOutOneByOneOverTheLastTenSecondsBeforeTheTarget) {
  // Target 40 s on level 1, so the lamps go out from 31 s to 40 s.
  state.criteriaTargetTime[1] = 40;
  MainFrm* screen = start(1);
  ASSERT_NE(screen, nullptr);
  // Counts lamps 30 to 39 that are hidden.
  const auto lampsOut = [&] {
    int out = 0;
    for (int j = 0; j < 10; ++j) {
      out += child(screen, QStringLiteral("sPicture3_%1").arg(30 + j))->isVisible() ? 0 : 1;
    }
    return out;
  };
  fakes.clock.advanceMs(30'000);
  screen->clockTick();
  EXPECT_EQ(lampsOut(), 0);
  for (int second = 31; second <= 40; ++second) {
    fakes.clock.advanceMs(1000);
    screen->clockTick();
    // At each second one more lamp is out, and the newest out is lamp 30 + second - 31.
    EXPECT_EQ(lampsOut(), second - 30) << "at " << second << " s";
    EXPECT_FALSE(child(screen, QStringLiteral("sPicture3_%1").arg(30 + second - 31))->isVisible());
  }
  // Five seconds past the target all ten stay out, and the other lamps are untouched.
  fakes.clock.advanceMs(5000);
  screen->clockTick();
  EXPECT_EQ(lampsOut(), 10);
  EXPECT_TRUE(child(screen, QStringLiteral("sPicture3_10"))->isVisible());
  EXPECT_TRUE(child(screen, QStringLiteral("sPicture3_29"))->isVisible());
}

// Level 5: 3 questions of 8 pictures.
TEST_F(GameScreen, AFinishedDrillIsRecordedAndHandsOverToTheCompletionScreen) {
  MainFrm* screen = start(5);
  ASSERT_NE(screen, nullptr);
  const QPointer<MainFrm> game(screen);
  bool coverSeen = false;
  // Runs each time the drill end waits; the first time it checks the screen's state during the
  // one-second wait.
  fakes.events.onWait = [&] {
    // During the one-second wait the covered game screen and the waiting screen show.
    if (game != nullptr && !coverSeen) {
      coverSeen = true;
      EXPECT_TRUE(child(game, QStringLiteral("sPicture2"))->isVisible());
      EXPECT_TRUE(child(game, QStringLiteral("lblsss1"))->isVisible());
      EXPECT_FALSE(child(game, QStringLiteral("lblsss2"))->isVisible());
      EXPECT_TRUE(waiting.isShown());
      // The record is already written when the wait begins.
      EXPECT_EQ(records().size(), 1U);
    }
  };
  // 24 clicks of 1.25 s: 30 seconds. The correct sounds after the clicks take no drill time.
  answer(screen, 1250);
  answer(screen, 1250);
  answer(screen, 1250);
  EXPECT_TRUE(coverSeen);
  EXPECT_EQ(state.drillFinished, 1);
  EXPECT_EQ(state.drillTime, 30);
  EXPECT_TRUE(game == nullptr || !game->isVisible());

  const auto saved = records();
  ASSERT_EQ(saved.size(), 1U);
  EXPECT_EQ(saved[0].student, kStudent);
  EXPECT_EQ(saved[0].level, 5);
  EXPECT_EQ(saved[0].drillTime, 30);
  // The first 5 bytes of the site code hold the fixture's code.
  EXPECT_EQ(QByteArray(saved[0].siteCode.data(), 5), QByteArray("12345"));

  // The completion screen takes over once the game screen is gone.
  drill::FrmSyuuryou* done = completionScreen();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(text(done, "Label18"), QStringLiteral("今の成績：30秒"));
  // Target 50 s, factor 1.5: (20/50)^3 x 50 + 5 = 8.2 -> 8 points, x 1.5 -> 12.
  EXPECT_EQ(text(done, "Label19"), QStringLiteral("獲得ポイント：8点×1.5→12点"));
  EXPECT_EQ(text(done, "Label20"), QStringLiteral("！！！最高新記録！！！"));
  EXPECT_EQ(text(done, "Label13"), QStringLiteral(" (このレベル　1回目)"));
  EXPECT_EQ(text(done, "Label14"), QStringLiteral("（1回目)"));
  // The first drill on the level is a level best, so the level-best sound plays and the
  // personal-best sound does not.
  EXPECT_EQ(fakes.sound.played.last(), soundPath("最高1"));
  EXPECT_FALSE(fakes.sound.played.contains(soundPath("じこベスト")));
  EXPECT_FALSE(waiting.isShown());
  EXPECT_TRUE(fakes.dialogs.messages.empty());
}

TEST_F(GameScreen, ReachingTheTimeLimitEndsTheDrillAsTimedOut) {
  // The screen is kept in a QPointer because the drill end may delete it.
  MainFrm* screen = start(1);  // minimum 60 s: the limit is 300 s
  ASSERT_NE(screen, nullptr);
  const QPointer<MainFrm> game(screen);
  // 299.4 s rounds to 299: still in time.
  fakes.clock.advanceMs(299'400);
  screen->clockTick();
  EXPECT_EQ(state.timedOut, 0);
  EXPECT_EQ(text(screen, "sLabel10"), QStringLiteral("299"));

  // During the wait the time-out cover shows instead of the usual one, with the filled bar at full
  // width.
  bool coverSeen = false;
  fakes.events.onWait = [&] {
    if (game != nullptr && !coverSeen) {
      coverSeen = true;
      EXPECT_TRUE(child(game, QStringLiteral("lblsss2"))->isVisible());
      EXPECT_FALSE(child(game, QStringLiteral("lblsss1"))->isVisible());
      EXPECT_EQ(child(game, QStringLiteral("sShape2"))->width(),
                child(game, QStringLiteral("sShape5"))->width());
    }
  };
  // 0.6 s more makes exactly 300 s, the limit, and this tick ends the drill.
  fakes.clock.advanceMs(600);
  screen->clockTick();
  EXPECT_TRUE(coverSeen);
  EXPECT_EQ(state.timedOut, 1);
  // A timed-out drill is stored with 99999 as its time.
  EXPECT_EQ(state.drillTime, 99999);
  const auto saved = records();
  ASSERT_EQ(saved.size(), 1U);
  EXPECT_EQ(saved[0].drillTime, 99999);

  drill::FrmSyuuryou* done = completionScreen();
  ASSERT_NE(done, nullptr);
  // The completion screen shows the no-record text, 0 points, the time-out line and plays no
  // sound.
  EXPECT_EQ(text(done, "Label18"), QStringLiteral("記録なし"));
  EXPECT_EQ(text(done, "Label19"), QStringLiteral("獲得ポイント：0点×1→0点"));
  EXPECT_EQ(text(done, "Label20"), QStringLiteral("時間切れ"));
  EXPECT_TRUE(child(done, QStringLiteral("Label20"))->isVisible());
  EXPECT_TRUE(fakes.sound.played.isEmpty());
}

TEST_F(GameScreen, ALevelWithoutAMinimumTimeHasNoTimeLimit) {
  // A zero minimum leaves the level without a bar or a limit.
  state.criteriaMinimumTime[2] = 0;
  MainFrm* screen = start(2);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(state.timeBarMax, 0);
  fakes.clock.advanceMs(3'600'000);
  screen->clockTick();
  EXPECT_EQ(state.timedOut, 0);
  EXPECT_EQ(state.endingStarted, 0);
  // After an hour the clock shows 3600 s and nothing has ended or been recorded.
  EXPECT_EQ(text(screen, "sLabel10"), QStringLiteral("3600"));
  EXPECT_TRUE(records().empty());
}

// The last answer comes before the clock has ticked at or past the limit; a tick that
// arrives while the drill end lets events run changes nothing.
TEST_F(GameScreen, ALastAnswerAtOrPastTheTimeLimitIsATimeOut) {
  struct Case {
    int waitMs;  // before the last answer; the first two answers take 1.6 s
    bool tickDuringEnd;
    qint32 recorded;
  };
  // The first two answers take 8 clicks of 100 ms each, 1.6 s; the last answer adds no time. 1.6 +
  // 597.9 = 599.5 s rounds to 600, the limit.
  const Case cases[] = {
      {597'400, false, 599},    // 599 s: in time
      {597'800, true, 599},     // 599.4 s rounds to 599
      {597'900, false, 99999},  // 599.5 s rounds to 600: the limit
      {598'400, false, 99999},  // 600 s
      {600'000, true, 99999},   // 602 s
  };
  for (const Case& c : cases) {
    // Records pile up across cases, so each case counts from the number before it.
    const std::size_t before = records().size();
    MainFrm* screen = start(5);  // minimum 120 s: the limit is 600 s
    ASSERT_NE(screen, nullptr);
    answer(screen, 100);
    answer(screen, 100);
    fakes.clock.advanceMs(c.waitMs);
    if (c.tickDuringEnd) {
      // A zero-delay tick runs once the drill end lets events run, which must not change the
      // recorded time.
      QTimer::singleShot(0, screen, [screen] { screen->clockTick(); });
    }
    bool coverSeen = false;
    const QPointer<MainFrm> game(screen);
    fakes.events.onWait = [&] {
      if (game != nullptr && !coverSeen) {
        coverSeen = true;
        EXPECT_EQ(child(game, QStringLiteral("lblsss2"))->isVisible(), c.recorded == 99999);
        EXPECT_EQ(child(game, QStringLiteral("lblsss1"))->isVisible(), c.recorded != 99999);
      }
    };
    // The last answer with no time between clicks.
    answer(screen, 0);
    // The hook is cleared so it cannot reach into later cases.
    fakes.events.onWait = nullptr;
    EXPECT_TRUE(coverSeen) << c.waitMs;
    EXPECT_EQ(state.timedOut, c.recorded == 99999 ? 1 : 0) << c.waitMs;
    const auto saved = records();
    ASSERT_EQ(saved.size(), before + 1) << c.waitMs;
    EXPECT_EQ(saved.back().drillTime, c.recorded) << c.waitMs;
    drill::FrmSyuuryou* done = completionScreen();
    ASSERT_NE(done, nullptr);
    // The in-time cases all come out at 599 s.
    EXPECT_EQ(text(done, "Label18"),
              c.recorded == 99999 ? QStringLiteral("記録なし") : QStringLiteral("今の成績：599秒"));
    if (c.recorded == 99999) {
      EXPECT_EQ(text(done, "Label20"), QStringLiteral("時間切れ"));
    }
    delete done;
  }
}

// The wall clock passes midnight during the drill: drill time comes from the monotonic
// clock, the record's date and time of day from the wall clock.
TEST_F(GameScreen, ADrillAcrossMidnightKeepsItsTimeAndIsDatedTheNewDay) {
  const QDate day = fakes.clock.now().date();
  // The drill starts 10 s before midnight.
  fakes.clock.set(QDateTime(day, QTime(23, 59, 50)));
  state.studentStartSeconds = 23 * 3600 + 50 * 60;  // ten minutes before
  MainFrm* screen = start(5);
  ASSERT_NE(screen, nullptr);
  // The first two answers take 20 s, ending at 00:00:10 on the wall clock.
  answer(screen, 1250);  // 10 s: midnight
  answer(screen, 1250);  // 20 s: 00:00:10
  screen->clockTick();
  EXPECT_EQ(text(screen, "sLabel10"), QStringLiteral("20"));
  // The bar follows the drill time: 20 s times the bar scale, rounded.
  EXPECT_EQ(child(screen, QStringLiteral("sShape2"))->width(),
            static_cast<int>(std::lround(20 * state.timeBarScale)));
  screen->minutesTick();
  // Ten minutes since the name was confirmed, counted across midnight.
  EXPECT_EQ(text(screen, "sLabel13"), QStringLiteral("10"));
  answer(screen, 1250);  // 30 s: 00:00:20

  EXPECT_EQ(state.timedOut, 0);
  EXPECT_EQ(state.drillTime, 30);
  const auto saved = records();
  ASSERT_EQ(saved.size(), 1U);
  EXPECT_EQ(saved[0].drillTime, 30);
  // The record carries the new day's date and a time of day within one second of 00:00:20.
  EXPECT_EQ(saved[0].date, platform::daySerial(day.addDays(1)));
  EXPECT_NEAR(saved[0].timeOfDay, platform::dayFraction(QTime(0, 0, 20)), 1.0 / 86400);
  drill::FrmSyuuryou* done = completionScreen();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(text(done, "Label18"), QStringLiteral("今の成績：30秒"));
  // The drill counts as the first of the new day.
  EXPECT_EQ(text(done, "Label13"), QStringLiteral(" (このレベル　1回目)"));
}

TEST_F(GameScreen, TheTimeLimitComesAfterMidnightToo) {
  const QDate day = fakes.clock.now().date();
  // The drill starts at 23:58:00, so the 300-s limit falls at 00:03:00 the next day.
  fakes.clock.set(QDateTime(day, QTime(23, 58, 0)));
  MainFrm* screen = start(1);  // minimum 60 s: the limit is 300 s, at 00:03:00
  ASSERT_NE(screen, nullptr);
  fakes.clock.advanceMs(299'000);
  screen->clockTick();
  EXPECT_EQ(text(screen, "sLabel10"), QStringLiteral("299"));
  EXPECT_EQ(state.timedOut, 0);
  // 299 s plus 1 s reaches the limit and ends the drill as timed out.
  fakes.clock.advanceMs(1000);
  screen->clockTick();
  EXPECT_EQ(state.timedOut, 1);
  const auto saved = records();
  ASSERT_EQ(saved.size(), 1U);
  EXPECT_EQ(saved[0].drillTime, 99999);
  EXPECT_EQ(saved[0].date, platform::daySerial(day.addDays(1)));
  ASSERT_NE(completionScreen(), nullptr);
  EXPECT_EQ(text(completionScreen(), "Label18"), QStringLiteral("記録なし"));
}

TEST_F(GameScreen, ASecondDrillEndRecordsNothingMore) {
  MainFrm* screen = start(5);
  ASSERT_NE(screen, nullptr);
  const QPointer<MainFrm> game(screen);
  int repeats = 0;
  // Asks for up to three further ends while the first end waits.
  fakes.events.onWait = [&] {
    // Another end request arrives while the first end waits before the completion screen.
    if (game != nullptr && game->isVisible() && repeats < 3) {
      ++repeats;
      game->endDrill();
    }
  };
  answer(screen);
  answer(screen);
  answer(screen);
  EXPECT_GE(repeats, 1);
  // Only the first end records; the others add no record and no second completion screen.
  EXPECT_EQ(records().size(), 1U);
  int completionScreens = 0;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    completionScreens += qobject_cast<drill::FrmSyuuryou*>(window) != nullptr ? 1 : 0;
  }
  EXPECT_EQ(completionScreens, 1);
  // The only record makes this the first try of the day.
  EXPECT_EQ(text(completionScreen(), "Label14"), QStringLiteral("（1回目)"));
}

TEST_F(GameScreen, APracticeLevelIsPlayedButNotRecorded) {
  // A practice name for level 2 makes it a practice level.
  state.levelNames[2] = QStringLiteral("ﾚﾍﾞﾙ2練習");
  MainFrm* screen = start(2);
  ASSERT_NE(screen, nullptr);
  const QPointer<MainFrm> game(screen);
  EXPECT_EQ(text(screen, "sLabel11"), QStringLiteral("－"));
  EXPECT_EQ(text(screen, "sLabel12"), QStringLiteral("－"));
  // Level 2 has 6 questions.
  for (int question = 0; question < 6; ++question) {
    ASSERT_NE(game, nullptr);
    answer(screen);
  }
  EXPECT_EQ(state.drillFinished, 1);
  // The practice drill goes back to the hub, with no record and no completion screen.
  EXPECT_EQ(navigator.hubShows, 1);
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(completionScreen(), nullptr);
  EXPECT_TRUE(game == nullptr || !game->isVisible());
  EXPECT_FALSE(waiting.isShown());
}

// Answer sounds are played from files; a missing file is a failed sound. Here the wrong
// answer's file is gone while the right answer's files are there.
TEST_F(GameScreen, AMissingSoundFileCountsAsAFailedSound) {
  // The wrong-answer sound file is removed; the right-answer files stay.
  ASSERT_TRUE(QFile::remove(soundPath("ブブー")));
  // A sound fails when its file does not exist.
  fakes.sound.failWhen = [](const QString& path) { return !QFile::exists(path); };
  MainFrm* screen = start(1);
  ASSERT_NE(screen, nullptr);
  const auto wrong = [&](int times) {
    for (int i = 0; i < times; ++i) clickNumbered(screen, 2);
  };
  // Three failed wrong sounds in a row.
  wrong(3);
  EXPECT_EQ(state.soundFailures, 3);
  answer(screen);  // the right answer's sound plays: the count starts again
  // The right answer's sound succeeds, which resets the count.
  EXPECT_EQ(state.soundFailures, 0);
  wrong(3);
  EXPECT_TRUE(fakes.dialogs.messages.empty());
  EXPECT_EQ(navigator.endedWith, -1);
  // The fourth failure in a row shows the sound message and ends the program with status 1.
  wrong(1);
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(fakes.dialogs.messages[0].title, QStringLiteral("音声エラー"));
  EXPECT_TRUE(fakes.dialogs.messages[0].text.startsWith(
      QStringLiteral("音声がでません。先生を呼びなさい。\r\n")));
  EXPECT_EQ(navigator.endedWith, 1);
  EXPECT_TRUE(records().empty());
}

TEST_F(GameScreen, APracticeDrillGoesBackToTheHubWithoutRecording) {
  // Level 7, a practice level, built directly rather than through start.
  state.levelIndex = 7;
  auto* screen = new MainFrm(state, fakes.services, navigator, waiting);
  screen->setAttribute(Qt::WA_DeleteOnClose);
  const QPointer<MainFrm> game(screen);
  screen->show();
  screen->初期設定();
  // The drill is marked finished before endDrill, as if all questions were answered.
  state.drillFinished = 1;
  screen->endDrill();
  EXPECT_EQ(navigator.hubShows, 1);
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(completionScreen(), nullptr);
  EXPECT_TRUE(game == nullptr || !game->isVisible());
  EXPECT_FALSE(waiting.isShown());
}

TEST_F(GameScreen, AFailedRecordIsReportedAndNoRecordIsClaimed) {
  // The fake lock answers busy on every attempt, so recording cannot take the file.
  fakes.locker.busyAnswers = 1'000'000;  // another computer keeps the results file
  MainFrm* screen = start(5);
  ASSERT_NE(screen, nullptr);
  answer(screen);
  answer(screen);
  answer(screen);
  EXPECT_TRUE(records().empty());
  // One warning naming the results file's path.
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(fakes.dialogs.messages[0].kind, QStringLiteral("warning"));
  EXPECT_TRUE(fakes.dialogs.messages[0].text.contains(storage::resultsFilePath(state)));

  drill::FrmSyuuryou* done = completionScreen();
  ASSERT_NE(done, nullptr);
  // The 24 clicks give 24 s, still shown although nothing was recorded.
  EXPECT_EQ(text(done, "Label18"), QStringLiteral("今の成績：24秒"));
  EXPECT_EQ(text(done, "Label20"), QStringLiteral("成績を記録できませんでした"));
  EXPECT_FALSE(fakes.sound.played.contains(soundPath("最高1")));
  EXPECT_FALSE(fakes.sound.played.contains(soundPath("じこベスト")));
  // With nothing recorded this drill is try 0 on the level.
  EXPECT_EQ(text(done, "Label13"), QStringLiteral(" (このレベル　0回目)"));
}

TEST_F(GameScreen, TheProgramEndingWhileTheDrillWaitsForTheLockLeavesNoHalfRecord) {
  // The program ends (as on SIGTERM: every window closed, the game screen deleted) while
  // the drill's end waits for another computer's lock. Once the lock comes free the record
  // is written whole; when it never comes the drill stays unrecorded. Either way nothing
  // more happens on the deleted screen: no message, no completion screen, no hub.
  struct Case {
    int busyAnswers;
    std::size_t records;
  };
  // Two busy answers then a free lock give one whole record; a lock that stays busy gives none.
  const Case cases[] = {{2, 1}, {1'000'000, 0}};
  for (const Case& c : cases) {
    QFile::remove(storage::resultsFilePath(state));
    fakes.dialogs.messages.clear();
    navigator.hubShows = 0;
    fakes.locker.attempts = 0;
    // busyAnswers sets how many attempts the fake lock refuses before it comes free.
    fakes.locker.busyAnswers = c.busyAnswers;
    MainFrm* screen = start(5);
    ASSERT_NE(screen, nullptr) << c.busyAnswers;
    const QPointer<MainFrm> game(screen);
    bool ended = false;
    // On the first wait after a lock attempt the game screen is closed and deleted at once, as
    // happens on SIGTERM.
    fakes.events.onWait = [&] {
      if (!ended && fakes.locker.attempts > 0 && game) {
        ended = true;
        game->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      }
    };
    answer(screen);
    answer(screen);
    answer(screen);
    fakes.events.onWait = nullptr;
    // Deletes anything the drill end left waiting for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ended) << c.busyAnswers;
    EXPECT_TRUE(game.isNull()) << c.busyAnswers;
    const auto saved = records();
    ASSERT_EQ(saved.size(), c.records) << c.busyAnswers;
    if (!saved.empty()) {
      EXPECT_EQ(saved[0].level, 5);
      EXPECT_EQ(saved[0].drillTime, 24);
    }
    // Nothing more happens on the deleted screen: no message, no completion screen, no hub.
    EXPECT_TRUE(fakes.dialogs.messages.empty()) << c.busyAnswers;
    EXPECT_EQ(completionScreen(), nullptr) << c.busyAnswers;
    EXPECT_EQ(navigator.hubShows, 0) << c.busyAnswers;
  }
}

TEST_F(GameScreen, TheFourthSoundFailureInARowStopsTheDrillAndTheProgram) {
  // All sounds fail.
  fakes.sound.failWhen = [](const QString&) { return true; };
  MainFrm* screen = start(1);
  ASSERT_NE(screen, nullptr);
  for (int wrong = 1; wrong <= 3; ++wrong) {
    // The first three failures show no message.
    clickNumbered(screen, 2);
    EXPECT_TRUE(fakes.dialogs.messages.empty());
  }
  clickNumbered(screen, 2);
  ASSERT_EQ(fakes.dialogs.messages.size(), 1U);
  EXPECT_EQ(fakes.dialogs.messages[0].title, QStringLiteral("音声エラー"));
  EXPECT_EQ(navigator.endedWith, 1);
  // Both the clock timer and the number timer are stopped.
  EXPECT_FALSE(child<QTimer>(screen, QStringLiteral("sTimer1"))->isActive());
  EXPECT_FALSE(child<QTimer>(screen, QStringLiteral("Timer1"))->isActive());
  // Nothing more happens on this screen.
  const qsizetype played = fakes.sound.played.size();
  // A later click plays nothing.
  screen->clickSlot(slotNumbered(screen, 2));
  EXPECT_EQ(fakes.sound.played.size(), played);
}

// The message about failing sounds waits for the teacher, and window events go on behind
// it. The drill has ended with the failure: its clocks must not act behind the message.
TEST_F(GameScreen, NothingOfTheDrillActsBehindTheSoundFailureMessage) {
  // Dialogs whose critical message calls whileOpen, standing in for the window events that run
  // while a message waits for the teacher.
  class WaitingForTheTeacher final : public platform::Dialogs {
   public:
    void information(QWidget*, const QString&, const QString&) override {}
    void warning(QWidget*, const QString&, const QString&) override {}
    void critical(QWidget*, const QString&, const QString&) override {
      ++messages;
      if (whileOpen) whileOpen();
    }
    bool askYesNo(QWidget*, const QString&, const QString&) override { return true; }
    int messages = 0;
    std::function<void()> whileOpen;
  } dialogs;
  // The same fakes, with only the dialogs replaced.
  platform::Services services{fakes.clock,    fakes.random, fakes.locker, fakes.sound,
                              fakes.launcher, dialogs,      fakes.events, fakes.printer};
  // A navigator of its own using these services, so the game screen reports to this dialogs
  // object.
  FakeNavigator nav(state, services, waiting);
  fakes.sound.failWhen = [](const QString&) { return true; };
  state.levelIndex = 1;  // minimum 60 s: the limit is 300 s
  // startDrill opens the game screen through the navigator, which keeps it in game.
  startDrill(state, nav, fakes.events);
  MainFrm* screen = nav.game;
  ASSERT_NE(screen, nullptr);
  const QPointer<MainFrm> game(screen);
  auto* clock = child<QTimer>(screen, QStringLiteral("sTimer1"));
  auto* numbers = child<QTimer>(screen, QStringLiteral("Timer1"));
  bool clockRan = true;
  dialogs.whileOpen = [&] {
    // The teacher comes after five minutes; every timer still running would fire.
    clockRan = clock->isActive() || numbers->isActive();
    // Five minutes is past level 1's 300-s limit, so a running clock timer would end the drill as
    // timed out.
    fakes.clock.advanceMs(300'000);
    // Only timers still running fire, and only while the screen exists.
    for (QTimer* timer : {clock, numbers}) {
      if (game != nullptr && timer->isActive()) fire(timer);
    }
  };
  for (int wrong = 1; wrong <= 4; ++wrong) {
    clickNumbered(screen, 2);
  }
  EXPECT_EQ(dialogs.messages, 1);
  EXPECT_EQ(nav.endedWith, 1);
  // No timer was running when the message appeared.
  EXPECT_FALSE(clockRan);
  // Neither a time-out nor a drill end started behind the message.
  EXPECT_EQ(state.timedOut, 0);
  EXPECT_EQ(state.endingStarted, 0);
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(completionScreen(), nullptr);
}

TEST_F(GameScreen, ClosingTheWindowGivesUpTheDrill) {
  MainFrm* screen = start(2);
  ASSERT_NE(screen, nullptr);
  // The close is accepted and the hub is shown once.
  EXPECT_TRUE(closeByWindowButton(screen));
  EXPECT_EQ(navigator.hubShows, 1);
  // Both timers stop when the drill is given up.
  EXPECT_FALSE(child<QTimer>(screen, QStringLiteral("sTimer1"))->isActive());
  EXPECT_FALSE(child<QTimer>(screen, QStringLiteral("Timer1"))->isActive());
  // A later click plays nothing.
  screen->clickSlot(slotNumbered(screen, 2));
  EXPECT_TRUE(fakes.sound.played.isEmpty());
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(completionScreen(), nullptr);
}

TEST_F(GameScreen, TheWindowStaysWhileTheDrillIsBeingRecorded) {
  MainFrm* screen = start(5);
  ASSERT_NE(screen, nullptr);
  bool refused = false;
  // While the drill end waits, the close is refused.
  fakes.events.onWait = [&] {
    if (navigator.game != nullptr && navigator.game->isVisible() && !refused) {
      // closeByWindowButton returns false when the window refuses to close.
      refused = !closeByWindowButton(navigator.game);
    }
  };
  answer(screen);
  answer(screen);
  answer(screen);
  // The drill is recorded and handed over as usual instead of going back to the hub.
  EXPECT_TRUE(refused);
  EXPECT_EQ(navigator.hubShows, 0);
  EXPECT_EQ(records().size(), 1U);
  EXPECT_NE(completionScreen(), nullptr);
}

// The student presses the window's close button while the last answer's sound plays: the
// request arrives when the drill end first lets events run, before the cover is up. The
// drill is complete by then and is kept as usual.
TEST_F(GameScreen, AClosingRequestDuringTheLastAnswerKeepsTheDrill) {
  MainFrm* screen = start(5);
  ASSERT_NE(screen, nullptr);
  answer(screen);
  answer(screen);
  bool refused = false;
  // A zero-delay close request runs at the drill end's first event processing.
  QTimer::singleShot(0, screen, [&] { refused = !closeByWindowButton(screen); });
  answer(screen);
  EXPECT_TRUE(refused);
  EXPECT_EQ(navigator.hubShows, 0);
  const auto saved = records();
  ASSERT_EQ(saved.size(), 1U);
  // The complete drill is kept with its 24 s.
  EXPECT_EQ(saved[0].drillTime, 24);
  EXPECT_NE(completionScreen(), nullptr);
}

TEST_F(GameScreen, MissingPicturesLeaveEmptySlotFramesAndTheDrillPlaysOn) {
  // Removes every picture file a1.gif up to a<kPictureCount>.gif.
  for (int n = 1; n <= drill::kPictureCount; ++n) {
    ASSERT_TRUE(QFile::remove(state.programFolder + QStringLiteral("a%1.gif").arg(n)));
  }
  MainFrm* screen = start(5);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->isVisible());
  // All 8 slots and numbers still show.
  EXPECT_EQ(visibleSlots(screen), 8);
  EXPECT_EQ(visibleNumbers(screen), 8);
  QLabel* first = slot(screen, slotNumbered(screen, 1));
  // The slot has no picture.
  EXPECT_TRUE(first->pixmap().isNull());
  // The empty slot is a visible frame: its edge is drawn, its middle is the play area.
  const QImage image = first->grab().toImage();
  const QColor playArea = child(screen, QStringLiteral("Picture2"))->palette().window().color();
  // The slot's left and top edges differ from the play-area colour, drawn as a frame.
  EXPECT_NE(image.pixelColor(1, image.height() / 2), playArea);
  EXPECT_NE(image.pixelColor(image.width() / 2, 1), playArea);
  // The centre shows the play area through the empty frame.
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), playArea);

  // Numbers, clicks and judgement work as usual; the drill is recorded.
  fire(child<QTimer>(screen, QStringLiteral("Timer1")));
  // Firing the number timer hides the numbers as usual.
  EXPECT_EQ(visibleNumbers(screen), 0);
  clickNumbered(screen, 2);  // wrong: the same empty frames with their numbers again
  // After the wrong click the numbers show again on all 8 empty frames.
  EXPECT_EQ(visibleNumbers(screen), 8);
  answer(screen, 1250);
  answer(screen, 1250);
  answer(screen, 1250);
  EXPECT_EQ(state.drillFinished, 1);
  const auto saved = records();
  ASSERT_EQ(saved.size(), 1U);
  EXPECT_EQ(saved[0].drillTime, 40);  // 30 s of clicks and 10 s for the wrong answer
  ASSERT_NE(completionScreen(), nullptr);
  EXPECT_EQ(text(completionScreen(), "Label18"), QStringLiteral("今の成績：40秒"));
  EXPECT_EQ(navigator.hubShows, 0);
  EXPECT_TRUE(fakes.dialogs.messages.empty());
}

}  // namespace
}  // namespace tavelo::testing
