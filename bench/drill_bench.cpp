// The drill as a student meets it.
//
// With real timers (offscreen), over 60 questions of level 1 (three pictures, numbers shown
// for 800 ms): how late the order numbers are gone from the screen after the display time,
// and the time from a slot click (delivered through the window system) to the repainted
// screen; the sound player returns at once, so sound playback is left out. Each is printed
// with median and worst beside a baseline of the same run: a bare QTimer's lateness for the
// same interval, and a click on a bare window that hides a label until it is repainted.
// Target: worst below 20 ms (one frame) for both.
//
// At classroom scale (20000 records in the results file): a new question after a right
// answer, one tick of the drill clock, and the drill end from the last answer to the filled
// completion screen (recording, statistics, screen; the one-second pause is left out),
// beside the bare slot shuffle, letting pending events run, and computeStatistics alone.
#include "bench_util.h"
#include "classroom.h"
#include "core/catalogue.h"
#include "core/geometry.h"
#include "core/screen_style.h"
#include "core/shared_state.h"
#include "demo/demo_installation.h"
#include "demo_setup.h"
#include "drill/completion_screen.h"
#include "drill/drill_rules.h"
#include "drill/game_screen.h"
#include "drill/waiting_screen.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/file_lock.h"
#include "platform/launcher.h"
#include "platform/printer.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/sound.h"
#include "storage/configuration.h"
#include "storage/file_names.h"
#include "storage/results_file.h"
#include "storage/statistics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace tavelo;

namespace {

// Lets events run but skips the pause before the completion screen.
class NoPause final : public platform::EventPump {
 public:
  void processPending() override { QCoreApplication::processEvents(); }
  void waitLettingEventsRun(int) override { QCoreApplication::processEvents(); }
};

drill::FrmSyuuryou* completionScreen() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* screen = qobject_cast<drill::FrmSyuuryou*>(window); screen != nullptr) {
      return screen;
    }
  }
  return nullptr;
}

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

bench::Timing summarise(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

void printAgainstTarget(const char* what, std::size_t samples, bench::Timing t,
                        bench::Timing baseline) {
  std::printf(
      "%-46s n=%3zu median %7.3f ms  worst %7.3f ms  | baseline median %7.3f ms  worst %7.3f "
      "ms  | worst < 20 ms: %s\n",
      what, samples, t.median, t.worst, baseline.median, baseline.worst,
      t.worst < 20.0 ? "yes" : "NO");
}

// Watches one window: when each repaint of it has finished, and when its watched labels
// were last shown or hidden. It delivers the window's update request itself so that the
// time is taken after the paint, not before.
class ScreenWatch final : public QObject {
 public:
  explicit ScreenWatch(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
  ~ScreenWatch() override { qApp->removeEventFilter(this); }
  ScreenWatch(const ScreenWatch&) = delete;
  ScreenWatch& operator=(const ScreenWatch&) = delete;

  void watchLabel(QWidget* label) { labels_.push_back(label); }

  int paints = 0;
  Clock::time_point lastPaint{};
  Clock::time_point lastShow{};
  Clock::time_point lastHide{};

  // Runs events until a repaint has finished after the given instant.
  Clock::time_point paintedAfter(Clock::time_point instant) {
    while (paints == 0 || lastPaint < instant) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return lastPaint;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest && !inPaint_ &&
        (watched == window_ || watched == window_->windowHandle())) {
      inPaint_ = true;
      watched->event(event);
      inPaint_ = false;
      lastPaint = Clock::now();
      ++paints;
      return true;
    }
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
      if (std::find(labels_.begin(), labels_.end(), watched) != labels_.end()) {
        (event->type() == QEvent::Show ? lastShow : lastHide) = Clock::now();
      }
    }
    return false;
  }

 private:
  QWidget* window_;
  std::vector<QObject*> labels_;
  bool inPaint_ = false;
};

// Clicks the middle of a widget through the window system, as a mouse does.
void clickThroughWindow(QWidget* widget) {
  QWidget* window = widget->window();
  const QPoint at = widget->mapTo(window, widget->rect().center());
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

struct RealTimerFigures {
  std::vector<double> numbersGone;  // ms after the display time
  std::vector<double> clicks;       // ms from click to repainted screen
};

// Plays questions of a level-1 drill with real timers: waits for the numbers to vanish on
// their own, then answers the question by clicking its slots.
RealTimerFigures playWithRealTimers(SharedState& state, platform::Services& services,
                                    Navigator& navigator, drill::WaitingScreen& waiting,
                                    int questions) {
  RealTimerFigures figures;
  state.levelIndex = 1;
  auto* game = new drill::MainFrm(state, services, navigator, waiting);
  game->show();
  QCoreApplication::processEvents();
  ScreenWatch watch(game);
  for (int n = 1; n <= drill::kSlotCount; ++n) {
    watch.watchLabel(game->findChild<QLabel*>(QStringLiteral("Label1_%1").arg(n)));
  }
  const int shownMs = drill::levelSettings(1)->numbersShownMs;
  game->activate();
  state.questionCount = static_cast<qint16>(questions + 1);  // the drill outlasts the run
  for (int q = 0; q < questions; ++q) {
    // The numbers were shown just before the display timer started.
    const Clock::time_point shown = watch.lastShow;
    while (watch.lastHide < shown) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const Clock::time_point gone = watch.paintedAfter(watch.lastHide);
    figures.numbersGone.push_back(msBetween(shown, gone) - shownMs);

    const drill::SlotOrder order = game->slotOrder();
    for (int k = 1; k <= game->picturesPerQuestion(); ++k) {
      auto* slot = game->findChild<QLabel*>(
          QStringLiteral("Image1_%1").arg(order[static_cast<std::size_t>(k)]));
      const Clock::time_point click = Clock::now();
      clickThroughWindow(slot);
      figures.clicks.push_back(msBetween(click, watch.paintedAfter(click)));
    }
  }
  delete game;
  return figures;
}

// The same measures on a bare window: a plain QTimer of the same interval, and a click on
// a label that hides another label.
RealTimerFigures baselines(int questions, int clicksPerQuestion) {
  RealTimerFigures figures;
  const int shownMs = drill::levelSettings(1)->numbersShownMs;
  for (int q = 0; q < questions; ++q) {
    bool fired = false;
    Clock::time_point at{};
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);  // as the game screen's display timer
    QObject::connect(&timer, &QTimer::timeout, [&] {
      at = Clock::now();
      fired = true;
    });
    const Clock::time_point started = Clock::now();
    timer.start(shownMs);
    while (!fired) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    figures.numbersGone.push_back(msBetween(started, at) - shownMs);
  }

  QWidget window;
  window.setFixedSize(1024, 768);
  fillBackground(&window, lightYellow());
  auto* shownLabel = new QLabel(QStringLiteral("1"), &window);
  shownLabel->setGeometry(100, 100, 40, 43);
  auto* target = new ClickLabel(&window, [&] { shownLabel->setVisible(!shownLabel->isVisible()); });
  target->setGeometry(300, 300, 72, 64);
  window.show();
  QCoreApplication::processEvents();
  ScreenWatch watch(&window);
  for (int i = 0; i < questions * clicksPerQuestion; ++i) {
    const Clock::time_point click = Clock::now();
    clickThroughWindow(target);
    figures.clicks.push_back(msBetween(click, watch.paintedAfter(click)));
  }
  return figures;
}
}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QDate today = QDate::currentDate();
  const demo::DemoLayout layout = bench::demoInstallation(dir, today);

  platform::SystemClock clock;
  platform::MersenneRandom random(42);
  platform::FcntlFileLocker locker;
  bench::Silent silent;
  NoPause events;
  platform::DialogPrinter printer;  // never used
  platform::Services services{clock, random, locker, silent, silent, silent, events, printer};

  // 20000 drills of the last 60 days by 1000 students.
  const QByteArray results = bench::classroomResults(random, today, 20000, 1000, 100);
  bench::writeBytes(layout.programDataFolder + storage::resultsFileName(), results);

  auto state = std::make_unique<SharedState>();
  if (Status s = storage::loadConfiguration(*state, layout.programFolder)) {
    std::fprintf(stderr, "%s\n", qPrintable(s->message));
    return 1;
  }
  buildLevelCatalogue(*state);
  // Fitted to the screen as start-up does, so that every slot lies inside the full-screen
  // game window and each click reaches it.
  state->screenScale = fittingScale(QGuiApplication::primaryScreen()->availableGeometry().size());
  state->studentIndex = 1;
  state->studentName = QStringLiteral("生徒　1");
  (void)storage::computeStatistics(*state, services);
  bench::Navigation navigator;
  drill::WaitingScreen waiting;

  constexpr int kRuns = 30;
  constexpr int kQuickRuns = 2000;

  // A new question and a clock tick on a running level-5 drill.
  state->levelIndex = 5;
  auto* game = new drill::MainFrm(*state, services, navigator, waiting);
  game->show();
  game->activate();
  const auto question = bench::time(kQuickRuns, [&] { game->問題作成表示(); });
  const auto shuffle = bench::time(kQuickRuns, [&] { (void)drill::shuffledSlotOrder(random); });
  const auto tick = bench::time(kQuickRuns, [&] { game->clockTick(); });
  const auto pending = bench::time(kQuickRuns, [&] { events.processPending(); });
  delete game;

  // The drill end: record, statistics and completion screen.
  const auto statistics =
      bench::time(kRuns, [&] { (void)storage::computeStatistics(*state, services); });
  const auto ending = bench::time(kRuns, [&] {
    state->levelIndex = 1;
    auto* screen = new drill::MainFrm(*state, services, navigator, waiting);
    screen->show();
    screen->activate();
    state->elapsedSeconds = 25;
    state->drillFinished = 1;
    screen->endDrill();
    delete completionScreen();
    delete screen;
  });

  // Real timers; the drill never ends here, so the results file plays no part.
  // At least 50 questions; a larger count may be given on the command line.
  const int kQuestions = std::max(50, argc > 1 ? std::atoi(argv[1]) : 60);
  const RealTimerFigures drill =
      playWithRealTimers(*state, services, navigator, waiting, kQuestions);
  const RealTimerFigures bare = baselines(kQuestions, drill::levelSettings(1)->pictures);

  std::printf("real timers, offscreen, level 1 (%d questions, numbers shown %d ms):\n", kQuestions,
              drill::levelSettings(1)->numbersShownMs);
  printAgainstTarget("numbers gone from screen after display time", drill.numbersGone.size(),
                     summarise(drill.numbersGone), summarise(bare.numbersGone));
  printAgainstTarget("slot click to repainted screen", drill.clicks.size(), summarise(drill.clicks),
                     summarise(bare.clicks));
  std::printf(
      "baselines: bare QTimer lateness for the same interval; click on a bare window "
      "hiding a label, to repaint\n\n");

  std::printf("results file: %lld records\n",
              static_cast<long long>(results.size() / storage::kRecordSize));
  bench::print("new question (問題作成表示, 8 slots)", question, shuffle);
  bench::print("drill clock tick", tick, pending);
  bench::print("drill end to filled completion screen", ending, statistics);
  std::printf("baselines: slot shuffle, letting events run, computeStatistics alone\n");
  std::printf("peak memory: %ld KiB\n", bench::peakMemoryKiB());
  return 0;
}
