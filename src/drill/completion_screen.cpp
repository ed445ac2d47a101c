/*
 * Shows the result of the drill just finished. The constructor lays out a scaled stage with all
 * messages and buttons hidden. activate() runs once: it recomputes the statistics, fills in the
 * figures, announces at most one result with its sound and starts a single-shot-like timer. The
 * timer's offerButtons() offers "メニューへ" and perhaps "もう一度". Leaving goes through backToMenu,
 * playAgain or a window-close by the user, and leaving_ keeps closeEvent from navigating twice.
 * Because pumping events can destroy the screen, every pump is followed by a QPointer check before
 * any member is used.
 */
#include "drill/completion_screen.h"

#include "core/catalogue.h"
#include "core/geometry.h"
#include "core/name_label.h"
#include "core/screen_style.h"
#include "core/shared_state.h"
#include "core/widgets/controls.h"
#include "drill/drill_rules.h"
#include "drill/sound_cues.h"
#include "drill/statistics_refresh.h"
#include "drill/waiting_screen.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/pictures.h"
#include "platform/services.h"
#include "storage/statistics.h"
#include "storage/text_items.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace tavelo::drill {

namespace {

// When any level has this clear count, the goal-cleared banner is never shown.
constexpr qint16 kOpenEndedClearCount = 9999;

// Cleared: enough drills and points inside the level's pass window.
bool clearedInPassWindow(const SharedState& s, int student, int level) {
  // Both thresholds must be met. For example, clear points 100 and clear count 3 need at least 100
  // points and at least 3 drills inside the pass window.
  return s.passWindowPoints(student, level) >= s.criteriaClearPoints[level] &&
         s.passWindowCount(student, level) >= s.criteriaClearCount[level];
}

// Overdone: too many drills or points inside the overdoing window (0 means no limit).
bool overdone(const SharedState& s, int student, int level) {
  // The two limits are read as numbers, and a limit of 0 turns that test off. For example, a count
  // limit of 5 with 5 drills in the window means overdone, whatever the points.
  const double count = s.criteriaOverdoCount[level].number();
  const double points = s.criteriaOverdoPoints[level].number();
  return (count != 0 && s.overdoWindowCount(student, level) >= count) ||
         (points != 0 && s.overdoWindowPoints(student, level) >= points);
}

}  // namespace

QString waitingResultText() {
  return QStringLiteral(
      "ネットワークに つながらなかったので、せいせきは この コンピュータに とっておきました。\n"
      "ネットワークが もどると、クラスの せいせきに はいります。");
}

QString completionBackgroundFileName() {
  return QStringLiteral("終了背景.png");
}

// Every control is created here, and those that depend on the result stay hidden until activate()
// or offerButtons() shows them. Only the background picture is read from disk.
FrmSyuuryou::FrmSyuuryou(SharedState& state, platform::Services& services, Navigator& navigator,
                         WaitingScreen& waiting, bool recorded, QWidget* parent)
    : QWidget(parent),
      state_(state),
      services_(services),
      navigator_(navigator),
      waiting_(waiting),
      recorded_(recorded),
      style_(state.screenScale),
      stage_(centredStage(this, style_.designScreen(), lightYellow())),
      image1_(new QLabel(stage_)),
      timer1_(new QTimer(this)) {
  setObjectName(QStringLiteral("FrmSyuuryou"));
  setWindowTitle(QStringLiteral("終了"));
  fillBackground(stage_, QColor(255, 250, 235));

  // Background picture over the whole form; without the file the plain colour remains.
  image1_->setObjectName(QStringLiteral("Image1"));
  image1_->setScaledContents(true);
  const auto background =
      platform::loadPicture(state.programFolder + completionBackgroundFileName());
  // A missing or unreadable picture leaves the stage's fill colour showing.
  if (background) {
    image1_->setPixmap(QPixmap::fromImage(*background));
  }
  image1_->setGeometry(stage_->rect());

  const QColor ink(30, 40, 90);
  const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
  const Qt::Alignment centre = Qt::AlignCenter;
  label15_ = addLabel(stage_, QStringLiteral("Label15"), {}, style_.twipRect(600, 300, 9000, 1260),
                      style_.gothic(48, true), left);
  setTextColour(label15_, ink);
  label16_ = addLabel(stage_, QStringLiteral("Label16"), {}, style_.twipRect(9600, 450, 5160, 1050),
                      style_.gothic(36, true), Qt::AlignRight | Qt::AlignVCenter);
  setTextColour(label16_, ink);
  label17_ = addLabel(stage_, QStringLiteral("Label17"), {},
                      style_.twipRect(900, 2040, 13560, 1350), style_.gothic(48, true), left);
  setTextColour(label17_, ink);
  label14_ = addLabel(stage_, QStringLiteral("Label14"), {}, style_.twipRect(960, 3420, 2100, 450),
                      style_.gothic(14.25, true), left);
  setTextColour(label14_, ink);
  label13_ = addLabel(stage_, QStringLiteral("Label13"), {}, style_.twipRect(3060, 3420, 5400, 450),
                      style_.gothic(14.25, true), left);
  setTextColour(label13_, ink);
  label18_ = addLabel(stage_, QStringLiteral("Label18"), {},
                      style_.twipRect(1200, 4200, 13200, 1080), style_.gothic(36, false), left);
  setTextColour(label18_, ink);
  label19_ = addLabel(stage_, QStringLiteral("Label19"), {},
                      style_.twipRect(1200, 5400, 13200, 1080), style_.gothic(36, false), left);
  setTextColour(label19_, ink);
  label20_ = addLabel(stage_, QStringLiteral("Label20"), {}, style_.twipRect(600, 6780, 14160, 900),
                      style_.gothic(27.75, true), centre);
  setTextColour(label20_, QColor(210, 20, 60));
  // Hidden until activate() announces a record, a timeout or an unrecorded drill.
  label20_->hide();
  // Its text is fixed from the start. It is shown only when the drill's result is waiting in this
  // computer's outbox.
  label21_ = addLabel(stage_, QStringLiteral("Label21"), waitingResultText(),
                      style_.twipRect(600, 8520, 14160, 1500), style_.gothic(16, true), centre);
  setTextColour(label21_, QColor(150, 40, 20));
  label21_->setWordWrap(true);
  label21_->hide();
  label2_ = addLabel(stage_, QStringLiteral("Label2"), {}, style_.twipRect(600, 7740, 14160, 750),
                     style_.gothic(24, true), centre);
  setTextColour(label2_, QColor(0, 130, 60));
  label2_->setText(QStringLiteral("このレベルクリア"));
  label2_->hide();

  picture1_ = new QWidget(stage_);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  picture1_->setGeometry(style_.twipRect(2430, 8940, 10500, 1080));
  fillBackground(picture1_, QColor(255, 215, 90));
  auto* label1 = addLabel(picture1_, QStringLiteral("Label1"), {},
                          QRect(QPoint(0, 0), picture1_->size()), style_.gothic(24, true), centre);
  setTextColour(label1, QColor(170, 30, 30));
  label1->setText(QStringLiteral("目標レベルクリア。おめでとう！"));
  // The goal-cleared banner stays hidden unless activate() shows it. offerButtons() hides it
  // again.
  picture1_->hide();

  command5_ = addButton(stage_, QStringLiteral("Command5"), QStringLiteral("もう一度"),
                        style_.twipRect(4500, 10260, 3000, 840), style_.gothic(16, true));
  command5_->hide();
  command4_ = addButton(stage_, QStringLiteral("Command4"), QStringLiteral("メニューへ"),
                        style_.twipRect(7860, 10260, 3000, 840), style_.gothic(16, true));
  command4_->hide();
  // Both buttons start hidden and are shown by offerButtons(), so neither can be clicked before
  // the timer fires.
  connect(command4_, &QPushButton::clicked, this, [this] { backToMenu(); });
  connect(command5_, &QPushButton::clicked, this, [this] { playAgain(); });

  timer1_->setObjectName(QStringLiteral("Timer1"));
  // The timer is started by activate(), and offerButtons() stops it at once, so each start yields
  // one call 500 ms later.
  timer1_->setInterval(500);
  connect(timer1_, &QTimer::timeout, this, [this] { offerButtons(); });
}

void FrmSyuuryou::activate() {
  // A second call does nothing, so the statistics are not recomputed and the sounds do not play
  // again.
  if (activated_) {
    return;
  }
  activated_ = true;
  SharedState& s = state_;
  // Refreshing the statistics, playing sounds and pumping events can all destroy this screen.
  // After each such step the code checks self and returns without touching any member.
  const QPointer<FrmSyuuryou> self(this);
  platform::EventPump& events = services_.events;
  const int level = s.levelIndex;
  const int student = s.studentIndex;
  const int t = s.drillTime;

  label13_->setText(QString::number(static_cast<int>(s.todayCount(student, level)) + 1));
  // When the result is waiting, the statistics are computed without the results file and the
  // outbox notice is shown.
  if (s.resultWaiting) {
    // The share is away: the figures come from the records loaded before the drill and this
    // computer's waiting drills, without waiting for the file.
    storage::computeStatisticsWithoutFile(s, services_);
    label21_->show();
  } else if (!refreshStatisticsOrEnd(s, services_, navigator_, this, ending_)) {
    // Without the statistics nothing here would be true: one message, and the program ends.
    if (self) waiting_.close();
    return;
  }
  // Covers the outbox branch too, since computing the statistics there may also have let the
  // screen go.
  if (!self) return;

  openEndedLevels_ = 0;
  // The clear test uses the counters just recomputed. offerButtons() reads cleared_ again later.
  cleared_ = clearedInPassWindow(s, student, level);
  if (cleared_) {
    label2_->show();
    if (level == s.goalLevel) {
      // Every level 1..kMaxLevel is checked. A single level with the open-ended count sets -1 and
      // suppresses the goal banner.
      for (int l = 1; l <= kMaxLevel; ++l) {
        if (s.criteriaClearCount[l] == kOpenEndedClearCount) {
          openEndedLevels_ = -1;
        }
      }
      if (openEndedLevels_ != -1) {
        picture1_->show();
      }
    }
  }
  events.processPending();
  if (!self) return;
  timer1_->start();

  // Points come from the drill time against the level's target time and point factor, for example
  // "獲得ポイント：11点×1.5→…".
  label19_->setText(pointsText(t, s.criteriaTargetTime[level], s.criteriaPointFactor[level]));
  label18_->setText(timeText(t));
  showName(label17_, storage::trimBlanks(s.studentName));
  label15_->setText(s.programTitle);
  label16_->setText(s.levelNames[level]);
  label13_->setText(
      QStringLiteral(" (このレベル　%1回目)").arg(static_cast<int>(s.todayCount(student, level))));
  s.totalTries = 0;
  // Today's counts are floats. addTries rounds each running sum, so counts of 2 and 3 on two
  // levels give 5.
  for (int l = 1; l <= kMaxLevel; ++l) {
    s.totalTries = addTries(s.totalTries, s.todayCount(student, l));
  }
  label14_->setText(QStringLiteral("（%1回目)").arg(s.totalTries));
  events.processPending();
  if (!self) return;

  const auto announce = [&](const QString& text) {
    label20_->setText(text);
    label20_->show();
  };
  // A record is announced, then its sound plays, with events let run on either side of it.
  // False when the screen went away meanwhile.
  const auto celebrate = [&](const QString& text, void (*play)(SharedState&, platform::Services&)) {
    announce(text);
    events.processPending();
    if (!self) return false;
    play(s, services_);
    events.processPending();
    return !self.isNull();
  };
  // Only the first case that holds is used, in this order: not recorded, timed out, best on the
  // level, personal best, at or under the minimum time. The minimum-time case plays its sound
  // without any message.
  if (!recorded_) {
    announce(QStringLiteral("成績を記録できませんでした"));
  } else if (s.timedOut == 1) {
    announce(QStringLiteral("時間切れ"));
  } else if (s.newLevelBest == 1) {
    if (!celebrate(QStringLiteral("！！！最高新記録！！！"), playLevelRecordSound)) return;
  } else if (s.newPersonalBest == 1) {
    if (!celebrate(QStringLiteral("新記録おめでとう"), playPersonalRecordSound)) return;
  } else if (t <= s.criteriaMinimumTime[level]) {
    playMinimumTimeSound(s, services_);
  }

  // The pass sound plays only for a clear of the goal level that was recorded and not cleared
  // before. Any other outcome hides the goal banner, even if it was shown earlier.
  if (cleared_ && level == s.goalLevel) {
    if (recorded_ && s.alreadyCleared == 0) {
      playPassSound(s, services_);
    }
  } else {
    picture1_->hide();
  }
  // These record flags are reset here once announced, so a later completion does not celebrate
  // this drill's record again.
  s.newPersonalBest = 0;
  s.newLevelBest = 0;
  events.processPending();
  if (!self) return;
  // The waiting screen closes only after everything above is filled, so the child never sees a
  // half-built screen.
  waiting_.close();
}

void FrmSyuuryou::offerButtons() {
  // Stopping the timer first makes this run once per activation.
  timer1_->stop();
  SharedState& s = state_;
  const QPointer<FrmSyuuryou> self(this);
  picture1_->hide();
  command4_->show();
  services_.events.processPending();
  if (!self) return;
  command4_->setFocus();

  const int level = s.levelIndex;
  // An overdone clear of a non-goal level, with goalPassed 0, offers no "もう一度" and tells the
  // student to move on. An overdone clear of the goal level clears the message and offers it.
  // Every other case offers it too.
  if (overdone(s, s.studentIndex, level) && cleared_) {
    if (level == s.goalLevel) {
      label2_->clear();
      label2_->hide();
      command5_->show();
    } else if (s.goalPassed == 0) {
      // Enough of this level: the student should move on rather than repeat it.
      label2_->setText(QStringLiteral("次のレベルへ進みましょう"));
      label2_->show();
    } else {
      command5_->show();
    }
  } else {
    command5_->show();
  }
}

void FrmSyuuryou::backToMenu() {
  // Both buttons are disabled so a second click during the pumped events cannot start a second
  // departure.
  command4_->setEnabled(false);
  command5_->setEnabled(false);
  platform::EventPump& events = services_.events;
  navigator_.showLevelHub();
  // leaving_ is set before close(), so closeEvent does not navigate to the hub a second time.
  leaving_ = true;
  close();
  events.processPending();
}

void FrmSyuuryou::playAgain() {
  command4_->setEnabled(false);
  command5_->setEnabled(false);
  // References are held in locals before close(), so startDrill needs nothing from this screen
  // once it has closed and events have run.
  SharedState& state = state_;
  Navigator& navigator = navigator_;
  platform::EventPump& events = services_.events;
  // The waiting screen goes up before this one closes, so something stays in front until the new
  // game screen closes it.
  waiting_.show();
  leaving_ = true;
  close();
  events.processPending();
  // Same levelIndex; the new game screen closes the waiting screen.
  startDrill(state, navigator, events);
}

void FrmSyuuryou::closeEvent(QCloseEvent* event) {
  // Any close stops the timer, so offerButtons() never runs on a closed screen.
  timer1_->stop();
  event->accept();
  // Only a close from the window system, with no departure under way, takes the student back to
  // the hub. close() called from the buttons has already set leaving_.
  if (!leaving_ && event->spontaneous()) {
    // Closed by the window's own button: back to the level hub, as "メニューへ" does.
    leaving_ = true;
    waiting_.close();
    navigator_.showLevelHub();
  }
}

}  // namespace tavelo::drill
