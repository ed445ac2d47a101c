// The records editor at classroom scale: 20000 records and a roster of 5000. Times opening
// the editor (roster, records read, list shown and painted), one erase of an early record in
// storage alone and through the screen (erase, list read again, line selected), and one
// change, each beside the raw cost of reading the results file in the same run.
#include "bench_util.h"
#include "classroom.h"
#include "core/shared_state.h"
#include "core/widgets/lines_view.h"
#include "demo_setup.h"
#include "maintenance/frm_data.h"
#include "storage/configuration.h"
#include "storage/file_names.h"
#include "storage/results_edit.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace tavelo;

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QDate today = QDate::currentDate();
  const demo::DemoLayout layout = bench::demoInstallation(dir, today);

  bench::BenchServices real;
  platform::Services& services = real.services;
  constexpr int kRecords = 20000;
  const QByteArray results = bench::classroomResults(real.random, today, kRecords, 5000, 400);
  const QString resultsPath = layout.programDataFolder + storage::resultsFileName();
  bench::writeBytes(resultsPath, results);
  bench::writeBytes(layout.dataRoot + storage::rosterFileName(),
                    bench::classroomRoster(today, 5000));

  auto state = std::make_unique<SharedState>();
  if (Status s = storage::loadConfiguration(*state, layout.programFolder)) {
    std::fprintf(stderr, "%s\n", qPrintable(s->message));
    return 1;
  }
  bench::Navigation navigator;

  const int kRuns = bench::runs(20);
  const auto raw = bench::time(kRuns, [&] { (void)bench::readRaw(resultsPath); });

  const auto open = bench::time(kRuns, [&] {
    FrmData editor(*state, services, navigator);
    editor.show();
    editor.activate();
    QApplication::processEvents();  // shown and painted
  });
  const auto reading = bench::time(kRuns, [&] { (void)storage::readAllRecords(*state, services); });

  // Erasing record 2 moves nearly the whole file; each run erases the new record 2.
  const auto erase = bench::time(kRuns, [&] {
    auto now = storage::readAllRecords(*state, services);
    if (Status s = storage::eraseRecord(*state, services, 2, (*now)[1])) {
      std::fprintf(stderr, "%s\n", qPrintable(s->message));
    }
  });
  const auto change = bench::time(kRuns, [&] {
    auto now = storage::readAllRecords(*state, services);
    const storage::ResultRecord r = (*now)[1];
    if (Status s = storage::changeRecord(*state, services, 2, r, r.student, r.drillTime + 1)) {
      std::fprintf(stderr, "%s\n", qPrintable(s->message));
    }
  });

  // Through the screen: double-click the second line, "消去", OK.
  auto* editor = new FrmData(*state, services, navigator);
  editor->show();
  editor->activate();
  auto* list = editor->findChild<LinesView*>(QStringLiteral("List1"));
  auto* erase3 = editor->findChild<QPushButton*>(QStringLiteral("Command3"));
  const auto screenErase = bench::time(kRuns, [&] {
    list->setCurrentRow(1);
    editor->List1_DblClick();
    QTest::mouseClick(erase3, Qt::LeftButton);
    QApplication::processEvents();
  });
  delete editor;

  std::printf("results file: %d records, roster 5000 students\n", kRecords);
  bench::print("open the records editor (list shown)", open, raw, 16);
  bench::print("  of which reading the records", reading, raw);
  bench::print("erase record 2 (backup, journal, move)", erase, raw);
  bench::print("change record 2 (backup, journal)", change, raw);
  bench::print("erase through the screen (+ list rebuilt)", screenErase, raw, 25);
  std::printf("raw read of the results file: median %.3f ms, worst %.3f ms\n", raw.median,
              raw.worst);
  return 0;
}
