// Name selection and the level hub at classroom scale: 20000 records and a 5000-student
// roster. Times one rebuild of the name list (statistics, roster, lines), one activation
// of the hub (statistics, columns, default ranking, level opening) and every kind of
// results list for all five levels, as lines only and into the hub's lists, each printed
// beside the raw cost of reading the results file and the roster in the same run.
#include "bench_util.h"
#include "classroom.h"
#include "core/catalogue.h"
#include "core/shared_state.h"
#include "demo/demo_installation.h"
#include "demo_setup.h"
#include "hub/rankings.h"
#include "hub/seisekitime1.h"
#include "hub/time_lists.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/file_lock.h"
#include "platform/launcher.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/sound.h"
#include "roster_menu/namesel.h"
#include "roster_menu/roster_list.h"
#include "storage/configuration.h"
#include "storage/file_names.h"
#include "storage/results_file.h"
#include "storage/roster.h"
#include "storage/sjis.h"
#include "storage/statistics.h"
#include "storage/text_items.h"

#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTemporaryDir>

#include <cstdio>

using namespace tavelo;

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QDate today = QDate::currentDate();
  const demo::DemoLayout layout = bench::demoInstallation(dir, today);

  bench::BenchServices kit;
  platform::Services& services = kit.services;

  // 5000 students over twelve school years, and 20000 drills of the last 60 days.
  const QString rosterPath = layout.dataRoot + storage::rosterFileName();
  bench::writeBytes(rosterPath, bench::classroomRoster(today, 5000));
  const QByteArray results = bench::classroomResults(kit.random, today, 20000, 5000, 100);
  const QString resultsPath = layout.programDataFolder + storage::resultsFileName();
  bench::writeBytes(resultsPath, results);

  auto state = std::make_unique<SharedState>();
  if (Status s = storage::loadConfiguration(*state, layout.programFolder)) {
    std::fprintf(stderr, "%s\n", qPrintable(s->message));
    return 1;
  }
  state->seasonColour = QColor(192, 255, 192);
  bench::Navigation navigator;

  const int kRuns = bench::runs(30);
  const auto raw = bench::time(
      kRuns, [&] { (void)bench::readRaw(resultsPath), (void)bench::readRaw(rosterPath); });

  // Opening name selection (a new screen and its load, as after "戻る(0)") should cost one
  // rebuild, not two.
  const auto opening = bench::time(kRuns, [&] {
    auto* screen = new namesel(*state, services, navigator);
    screen->Form_Load();
    delete screen;
  });
  auto* names = new namesel(*state, services, navigator);
  names->Form_Load();
  const auto rebuild = bench::time(kRuns, [&] { names->名簿表示(); });
  delete names;
  // Its parts: the statistics, the roster and the lines.
  const auto statistics =
      bench::time(kRuns, [&] { (void)storage::computeStatistics(*state, services); });
  const auto rosterLoad = bench::time(kRuns, [&] { (void)storage::loadRoster(*state, today); });
  // The roster parsed afresh, as when the file has changed since the last load.
  const auto rosterParse = bench::time(kRuns, [&] { (void)storage::readRosterFile(rosterPath); });
  const auto lines = bench::time(
      kRuns, [&] { (void)roster_menu::buildRosterListing(*state, 1, QStringLiteral("全学年")); });

  buildLevelCatalogue(*state);
  state->studentIndex = 1;
  state->studentName = QStringLiteral("生徒　1");
  auto* hub = new seisekitime1(*state, services, navigator);
  hub->show();
  const auto activation = bench::time(kRuns, [&] { hub->activate(); });

  // Each list kind for levels 1..5: the lines alone (records read included where the list
  // reads them), then through the hub's option buttons into its list widgets.
  const hub::ListContext context(*state, QStringLiteral("全学年"));
  const auto eachLevel = [&](auto build) {
    return bench::time(kRuns, [&] {
      for (int level = 1; level <= 5; ++level) (void)build(level);
    });
  };
  const auto drills = [&](qint64 most, auto build) {
    return bench::time(kRuns, [&] {
      auto newest = storage::readNewestRecords(*state, services, most);
      (void)build(*newest);
    });
  };
  const QDateTime now = kit.clock.now();
  // As the hub builds them: each line's text is written when the line is shown.
  constexpr auto kShown = hub::Lines::kWhenShown;
  const auto soFarLines = eachLevel(
      [&](int l) { return hub::pointRanking(context, l, hub::PointsOrder::kSoFar, kShown); });
  const auto todayPointLines = eachLevel(
      [&](int l) { return hub::pointRanking(context, l, hub::PointsOrder::kToday, kShown); });
  const auto bestLines = eachLevel([&](int l) { return hub::timeRanking(context, l, kShown); });
  // Every line written, as a printed report would take them.
  const auto soFarWritten =
      eachLevel([&](int l) { return hub::pointRanking(context, l, hub::PointsOrder::kSoFar); });
  const auto todayLines = drills(hub::kTodayRecords, [&](const storage::NewestRecords& n) {
    return hub::todaysDrills(context, n, now, kShown);
  });
  const auto periodLines = drills(hub::kPeriodRecords, [&](const storage::NewestRecords& n) {
    return hub::periodDrills(context, n, now, 3650, hub::DrillsFirst::kTime, kShown);
  });
  const auto personalLines = drills(hub::kPeriodRecords, [&](const storage::NewestRecords& n) {
    return hub::personalTimes(context, n, now, kShown);
  });
  // Clicking a selected button does nothing, so each run first selects another one
  // quietly.
  const auto button = [&](const char* name) {
    return hub->findChild<QRadioButton*>(QString::fromLatin1(name));
  };
  const auto clickEach = [&](const char* kind, const char* which, const char* other) {
    button(kind)->click();
    return bench::time(kRuns, [&] {
      {
        const QSignalBlocker a(button(other));
        const QSignalBlocker b(button(which));
        button(other)->setChecked(true);
      }
      button(which)->click();
    });
  };
  const auto bestWidgets = clickEach("Option2_0", "Option1_1", "Option1_2");
  const auto todayWidgets = clickEach("Option2_0", "Option1_2", "Option1_1");
  const auto periodWidgets = clickEach("Option2_0", "Option1_3", "Option1_1");
  const auto soFarWidgets = clickEach("Option2_1", "Option1_1", "Option1_2");
  const auto todayPointWidgets = clickEach("Option2_1", "Option1_2", "Option1_1");
  const auto allPointWidgets = clickEach("Option2_1", "Option1_3", "Option1_1");
  const auto personalWidgets = clickEach("Option2_2", "Option2_2", "Option2_1");
  delete hub;

  // Every screen change within one frame at 60 Hz.
  constexpr double kFrame = 1000.0 / 60;
  std::printf("results file: %lld records; roster: 5000 students (%d listed)\n",
              static_cast<long long>(results.size() / storage::kRecordSize), state->rosterCount());
  bench::print("name selection opened (new screen + load)", opening, raw, kFrame);
  bench::print("name list rebuild (名簿表示)", rebuild, raw, 8);
  bench::print("  of which computeStatistics", statistics, raw);
  bench::print("  of which loadRoster", rosterLoad, raw, 1);
  bench::print("    the roster file parsed afresh", rosterParse, raw);
  bench::print("  of which the lines (buildRosterListing)", lines, raw);
  bench::print("hub activation (with the default ranking)", activation, raw, 12);
  bench::print("ranking by points so far, 5 levels: lines", soFarLines, raw, 4);
  bench::print("  every line's text written", soFarWritten, raw);
  bench::print("  into the lists (Option1_1, point mode)", soFarWidgets, raw, kFrame);
  bench::print("ranking by points today, 5 levels: lines", todayPointLines, raw);
  bench::print("  into the lists (Option1_2, point mode)", todayPointWidgets, raw, kFrame);
  bench::print("best times, 5 levels: lines", bestLines, raw);
  bench::print("  into the lists (Option1_1, time mode)", bestWidgets, raw, kFrame);
  bench::print("today's drills: read + lines", todayLines, raw);
  bench::print("  into the lists (Option1_2, time mode)", todayWidgets, raw, kFrame);
  bench::print("all drills, 3650 days: read + lines", periodLines, raw);
  bench::print("  into the lists (Option1_3, time mode)", periodWidgets, raw, kFrame);
  bench::print("  into the lists (Option1_3, points first)", allPointWidgets, raw, kFrame);
  bench::print("per-person times: read + lines", personalLines, raw);
  bench::print("  into the lists (Option2_2)", personalWidgets, raw, kFrame);
  std::printf("raw read of both files: median %.3f ms, worst %.3f ms\n", raw.median, raw.worst);
  return 0;
}
