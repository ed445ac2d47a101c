#include "hub/reports.h"
#include "core/widgets/lines_view.h"
#include "demo_fixture.h"
#include "hub/graph_panel.h"
#include "hub/report_pages.h"
#include "hub/seisekitime1.h"
#include "storage/roster.h"
#include "storage/statistics.h"
#include "storage/text_items.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

namespace tavelo {
namespace {

using namespace Qt::Literals::StringLiterals;

// pdftotext's text is compatibility-normalised: half-width katakana become full width.
QString folded(const QString& text) {
  return text.normalized(QString::NormalizationForm_KC);
}

// The text of a page without blanks and line breaks: pdftotext may set the parts of a
// heading apart.
QString compact(QString text) {
  text.remove(QRegularExpression(u"\\s"_s));
  return text;
}
// A pupil's name as compact finds it.
QString nameIn(const SharedState& state, int student) {
  return compact(folded(state.rosterNames[static_cast<std::size_t>(student)]));
}

class ReportsTest : public testing::DemoFixture {
 protected:
  void SetUp() override {
    DemoFixture::SetUp();
    buildLevelCatalogue(*state);
    ASSERT_TRUE(storage::loadRoster(*state, QDate(2026, 12, 10)).ok());
    state->gradeFilter = u"全学年"_s;
  }
  void TearDown() override { delete hub; }

  // Student 1 on three levels: level 1 cleared (5 fast drills), level 2 with a drill that
  // ran out of time, level 4 once; student 2 is faster on level 1.
  void pupilOnThreeLevels() {
    appendDrills({{5, 1, 1, 10},
                  {4, 1, 1, 12},
                  {3, 1, 1, 11},
                  {2, 1, 1, 9},
                  {1, 1, 1, 10},
                  {1, 2, 1, 8},
                  {2, 1, 2, 40},
                  {1, 1, 2, 99999},
                  {20, 1, 4, 60}});
  }
  void statistics() { ASSERT_FALSE(storage::computeStatistics(*state, fakes.services)); }

  // The hub with the graph panel open, for the given roster number.
  void openGraph(int student) {
    state->studentIndex = student;
    state->studentName = state->rosterNames[static_cast<std::size_t>(student)];
    hub = new seisekitime1(*state, fakes.services, navigator);
    hub->show();
    hub->activate();
    hub->findChild<QRadioButton*>(u"Option2_2"_s)->click();
    QTest::mouseClick(hub->findChild<QPushButton*>(u"Command17"_s), Qt::LeftButton);
  }
  [[nodiscard]] QPushButton* button(const QString& name) const {
    return hub->findChild<QPushButton*>(name);
  }

  seisekitime1* hub = nullptr;
};

TEST_F(ReportsTest, PupilReportHasEveryLevelWithDrillsFromTheStatisticsAndRankings) {
  pupilOnThreeLevels();
  statistics();
  const hub::PupilReport report =
      hub::pupilReport(*state, 1, QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
  EXPECT_EQ(report.name, storage::trimBlanks(state->rosterNames[1]));
  EXPECT_EQ(report.gradeLabel, state->rosterGradeLabels[1]);
  EXPECT_EQ(report.siteName, state->siteName.trimmed());
  ASSERT_EQ(report.rows.size(), 3U);
  EXPECT_EQ(report.rows[0].level, 1);
  EXPECT_EQ(report.rows[1].level, 2);
  EXPECT_EQ(report.rows[2].level, 4);

  const hub::PupilLevelRow& first = report.rows[0];
  EXPECT_EQ(first.drillsSoFar, 5);
  EXPECT_EQ(first.passWindowDrills, 5);
  EXPECT_EQ(first.points, state->totalPoints(1, 1));
  EXPECT_GT(first.points, 40);
  EXPECT_EQ(first.bestTime, 9);
  EXPECT_EQ(first.averageTime, 10);  // (10 + 12 + 11 + 9 + 10) / 5
  EXPECT_TRUE(first.cleared);
  EXPECT_EQ(first.timeRank, u"2"_s);  // student 2's 8 s is ahead
  EXPECT_EQ(first.pointRank, u"1"_s);

  // A drill that ran out of time is a drill, but not in the average or the count.
  const hub::PupilLevelRow& second = report.rows[1];
  EXPECT_EQ(second.drillsSoFar, 1);
  EXPECT_EQ(second.averageTime, 40);
  EXPECT_FALSE(second.cleared);
  EXPECT_EQ(second.band.own.size(), 2U);
  // Level 4's drill of 20 days ago lies outside the 14-day pass window.
  EXPECT_EQ(report.rows[2].passWindowDrills, 0);

  const QStringList cells = hub::pupilReportCells(first);
  ASSERT_EQ(cells.size(), hub::pupilReportHeader().size());
  EXPECT_EQ(cells[0], state->levelNames[1]);
  EXPECT_EQ(cells[1], u"5回"_s);
  EXPECT_EQ(cells[2], u"5回（14日）"_s);
  EXPECT_EQ(cells[4], u"9秒"_s);
  EXPECT_EQ(cells[6], u"2位"_s);
  EXPECT_EQ(cells[8], u"◎合格"_s);
  EXPECT_EQ(hub::pupilReportCells(report.rows[2])[6], u"1位"_s);
  // The graph's bands of the same levels, with the graph's figures.
  const auto bands = hub::pupilReportBands(*state, report);
  ASSERT_EQ(bands.size(), 3U);
  EXPECT_TRUE(bands[2].title.endsWith(state->levelNames[4]));
  EXPECT_EQ(bands[0].figures.count, 5);
}

TEST_F(ReportsTest, ThePupilReportPrintsOnOnePageWithTheTableAndTheBands) {
  pupilOnThreeLevels();
  openGraph(100);  // the teacher
  ASSERT_TRUE(button(u"Command30"_s)->isVisible());
  ASSERT_TRUE(button(u"Command31"_s)->isVisible());
  hub->findChild<LinesView*>(u"List2"_s)->setRowSelected(0, true);  // student 1
  ASSERT_TRUE(hub->findChild<LinesView*>(u"List2"_s)->line(0).endsWith(u"/1"_s));
  QTest::mouseClick(button(u"Command30"_s), Qt::LeftButton);
  ASSERT_FALSE(fakes.printer.lastPdf.isEmpty());
  EXPECT_TRUE(fakes.dialogs.messages.empty());
  EXPECT_EQ(fakes.printer.titles.last(), u"個人成績表"_s);
  EXPECT_EQ(testing::pdfPageCount(fakes.printer.lastPdf), 1);
  const QString text = testing::pdfText(fakes.printer.lastPdf);
  EXPECT_TRUE(text.contains(folded(storage::trimBlanks(state->rosterNames[1]))))
      << text.toStdString();
  for (int level : {1, 2, 4}) {
    EXPECT_TRUE(text.contains(folded(state->levelNames[level]))) << level;
  }
  EXPECT_FALSE(text.contains(folded(state->levelNames[3])));
  EXPECT_TRUE(text.contains(u"最高タイム"_s));  // the table's header
  EXPECT_TRUE(text.contains(u"合格"_s));
  // One figures block per band.
  EXPECT_EQ(text.count(u"獲得ポイント"_s), 3);
}

TEST_F(ReportsTest, SeveralChosenPupilsEachStartOnAPageOfTheirOwn) {
  appendDrills({{1, 1, 1, 20}, {1, 2, 1, 30}, {1, 2, 2, 30}, {1, 2, 3, 30}, {1, 2, 4, 30}});
  openGraph(100);
  auto* students = hub->findChild<LinesView*>(u"List2"_s);
  students->setRowSelected(0, true);
  students->setRowSelected(1, true);
  hub->graphPanel().Command30_Click();
  ASSERT_FALSE(fakes.printer.lastPdf.isEmpty());
  // Student 1: one page; student 2 with four levels: the fourth band goes on a second page.
  EXPECT_EQ(testing::pdfPageCount(fakes.printer.lastPdf), 3);
  const QStringList pages = testing::pdfText(fakes.printer.lastPdf).split(u'\f');
  ASSERT_GE(pages.size(), 3);
  EXPECT_TRUE(compact(pages[0]).contains(nameIn(*state, 1)));
  EXPECT_TRUE(compact(pages[1]).contains(nameIn(*state, 2)));
  EXPECT_TRUE(pages[2].contains(u"続き"_s)) << pages[2].toStdString();
  EXPECT_TRUE(compact(pages[2]).contains(nameIn(*state, 2)));
}

TEST_F(ReportsTest, StudentsDoNotSeeTheReportButtons) {
  openGraph(1);
  EXPECT_FALSE(button(u"Command30"_s)->isVisible());
  EXPECT_FALSE(button(u"Command31"_s)->isVisible());
}

TEST(ReportPagesTest, SummaryRowsArePagedWholeAndAnEmptyClassStillHasAPage) {
  const int per = hub::summaryRowsPerPage();
  ASSERT_GT(per, 20);
  ASSERT_LT(per, 45);
  const auto pages = hub::summaryPages(45, per);
  ASSERT_EQ(pages.size(), 2U);
  EXPECT_EQ(pages[0].first, 0);
  EXPECT_EQ(pages[0].end, per);
  EXPECT_EQ(pages[1].first, per);
  EXPECT_EQ(pages[1].end, 45);
  EXPECT_EQ(hub::summaryPages(per, per).size(), 1U);
  ASSERT_EQ(hub::summaryPages(0, per).size(), 1U);
  EXPECT_EQ(hub::summaryPages(0, per)[0].end, 0);
}

TEST_F(ReportsTest, ClassSummaryOfFortyFiveBreaksOntoASecondPageWithTheHeaderRepeated) {
  // The demo roster lists 43; two more pupils make 45.
  for (int number : {201, 202}) {
    RosterEntry e;
    e.number = static_cast<qint16>(number);
    e.baseYear = static_cast<qint16>(state->schoolYear - 3 - 6);
    e.name = (number == 201 ? u"岡田　みさき"_s : u"三浦　だいち"_s).leftJustified(20, u' ');
    state->rosterNames[static_cast<std::size_t>(number)] = e.name;
    state->rosterBaseYears[static_cast<std::size_t>(number)] = e.baseYear;
    state->rosterGradeLabels[static_cast<std::size_t>(number)] = u"小３"_s;
    state->roster.push_back(e);
  }
  ASSERT_EQ(state->rosterCount(), 45);
  appendDrills({{1, 201, 1, 10},
                {2, 201, 1, 10},
                {3, 201, 1, 10},
                {4, 201, 1, 10},
                {5, 201, 1, 10},
                {1, 202, 3, 40}});
  statistics();

  const hub::ClassSummary summary =
      hub::classSummary(*state, u"全学年"_s, QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
  ASSERT_EQ(summary.rows.size(), 45U);
  ASSERT_EQ(summary.levelNames.size(), 5);
  // In the name list's order: the youngest first, the teacher last.
  EXPECT_EQ(summary.rows.front().student, 42);
  EXPECT_EQ(summary.rows.back().student, 100);
  const auto pupil = std::find_if(summary.rows.begin(), summary.rows.end(),
                                  [](const hub::SummaryRow& r) { return r.student == 201; });
  ASSERT_NE(pupil, summary.rows.end());
  EXPECT_EQ(hub::summaryCellText(pupil->cells[0]),
            u"◎5/"_s + QString::number(state->totalPoints(201, 1)));
  EXPECT_EQ(hub::summaryCellText(pupil->cells[1]), u"－"_s);
  // A grade filter leaves out the other grades.
  EXPECT_EQ(hub::classSummary(*state, u"小３"_s, QDateTime(QDate(2026, 12, 10), QTime(10, 0)))
                .rows.size(),
            7U);

  testing::FakePrinter& printer = fakes.printer;
  auto painter = printer.begin(nullptr, u"クラス一覧"_s, platform::PageOrientation::Landscape);
  ASSERT_TRUE(painter && *painter != nullptr);
  ASSERT_FALSE(hub::drawClassSummary(**painter, summary, [&] { return printer.newPage(); }));
  ASSERT_FALSE(printer.end());
  EXPECT_EQ(testing::pdfPageCount(printer.lastPdf), 2);
  const QStringList pages = testing::pdfText(printer.lastPdf).split(u'\f');
  ASSERT_GE(pages.size(), 2);
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(pages[p].contains(u"クラス一覧"_s));
    EXPECT_TRUE(pages[p].contains(u"名前"_s));
    EXPECT_TRUE(pages[p].contains(folded(state->levelNames[5])));
  }
  // The teacher, sorted last, is on the second page.
  EXPECT_FALSE(pages[0].contains(u"先生"_s));
  EXPECT_TRUE(pages[1].contains(u"先生"_s));
  EXPECT_TRUE(pages[1].contains(u"2 / 2"_s));
}

// Saves a pupil report and a class summary of the demo installation for the documentation
// when TAVELO_SCREENSHOT_DIR names a folder; skipped otherwise.
TEST_F(ReportsTest, Screenshots) {
  const QString folder = qEnvironmentVariable("TAVELO_SCREENSHOT_DIR");
  if (folder.isEmpty()) GTEST_SKIP() << "TAVELO_SCREENSHOT_DIR is not set";
  // The six weeks of drills of the demo installation that tavelo-make-demo makes.
  writeDemoHistory();
  openGraph(100);
  auto* students = hub->findChild<LinesView*>(u"List2"_s);
  // The first pupil with a cleared level.
  for (int row = 0; row < students->count(); ++row) {
    const QString line = students->line(row);
    const int number = line.mid(line.lastIndexOf(u'/') + 1).toInt();
    if (storage::levelCleared(*state, number, 1) || storage::levelCleared(*state, number, 2)) {
      students->setRowSelected(row, true);
      break;
    }
  }
  hub->graphPanel().Command30_Click();
  ASSERT_FALSE(fakes.printer.lastPdf.isEmpty());
  const auto save = [&](const QString& name) {
    const QString pdf = QDir(folder).filePath(name);
    QFile::remove(pdf);
    ASSERT_TRUE(QFile::copy(fakes.printer.lastPdf, pdf));
  };
  save(u"sample-pupil-report.pdf"_s);
  hub->graphPanel().Command31_Click();
  save(u"sample-class-summary.pdf"_s);
}

}  // namespace
}  // namespace tavelo
