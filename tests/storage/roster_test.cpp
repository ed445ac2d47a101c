/*
 * Exercises loadRoster, which reads 新名簿.txt under the state's data root into the listed roster and
 * into per-number tables of names, grade labels and base years, along with the grade helpers. The
 * fixture points the data root at a fresh temporary folder, makes the school year start in April,
 * and writes each roster as code page 932 bytes before a load. A bad line comes back as a finding
 * from a load that still succeeds. A file that cannot be read is an error and leaves the earlier
 * tables in place.
 */
#include "storage/roster.h"
#include "core/shared_state.h"
#include "storage/sjis.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavelo::storage {
namespace {

class Roster : public ::testing::Test {
 protected:
  // The data root must end in a slash because the roster path is formed by appending the file name
  // to it; the start month is given as text, as a configuration item would be.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    state->dataRoot = dir.path() + u'/';
    state->schoolYearStartMonth = AnyValue(QStringLiteral("4"));
  }
  // Truncating lets a test rewrite the roster between loads without leftovers from a longer
  // earlier text.
  void writeRoster(const QString& text) {
    QFile f(state->dataRoot + QStringLiteral("新名簿.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(encodeSjis(text));
  }
  QTemporaryDir dir;
  std::unique_ptr<SharedState> state = std::make_unique<SharedState>();
};

// The expected grade is school year minus base year minus six. On 2004-02-10 the school year is
// still 2003, so base year 1996 gives grade 1 (小１) and 1997 gives 0 (幼３); from 2004-04-01 both
// move up one.
TEST_F(Roster, GradesFollowTheSchoolYear) {
  writeRoster(QStringLiteral("1,1996,0,0,青木　はると,0,,\r\n2,1997,0,0,石田　ゆい,0,,\r\n"));
  struct Case {
    QDate today;
    int schoolYear;
    const char* label1;
    const char* label2;
  };
  const Case cases[] = {{QDate(2004, 2, 10), 2003, "小１", "幼３"},
                        {QDate(2004, 3, 31), 2003, "小１", "幼３"},
                        {QDate(2004, 4, 1), 2004, "小２", "小１"}};
  // Each case reloads into the same state, so the check after the loop sees the last load, school
  // year 2004, where 2004 − 1996 − 6 = 2.
  for (const Case& c : cases) {
    ASSERT_TRUE(loadRoster(*state, c.today).ok());
    EXPECT_EQ(state->schoolYear, c.schoolYear);
    EXPECT_EQ(state->rosterGradeLabels[1], QString::fromUtf8(c.label1));
    EXPECT_EQ(state->rosterGradeLabels[2], QString::fromUtf8(c.label2));
  }
  EXPECT_EQ(gradeNumber(*state, 1), 2);
}

// The status item decides listing: here status 0 is listed, 1 is not, and 2 only when
// rosterStatus2Listed is "1", yet the per-number tables hold every pupil either way.
TEST_F(Roster, ListedEntriesAndPerNumberTables) {
  const QString text = QStringLiteral(
      "10,2016,0,0,上野　そうた,0,,\r\n"
      "11,2016,0,0,大川　さくら,1,,\r\n"
      "12,2016,0,0,加藤　れん,2,,\r\n"
      "13,2016,0,0,\"木村, ひなた\",0,,\r\n"
      "14,2016,0,0,とても長い名前の生徒さんがここにいますよ,0,,\r\n");
  writeRoster(text);
  for (const char* listed : {"0", "1"}) {
    state->rosterStatus2Listed = AnyValue(QString::fromUtf8(listed));
    // 2026-12-10 falls in school year 2026, so base year 2016 gives 2026 − 2016 − 6 = 4, shown as
    // 小４.
    ASSERT_TRUE(loadRoster(*state, QDate(2026, 12, 10)).ok());
    const bool status2 = QByteArray(listed) == "1";
    ASSERT_EQ(state->rosterCount(), status2 ? 4 : 3);
    EXPECT_EQ(state->roster[0].number, 10);
    EXPECT_EQ(state->roster[1].number, status2 ? 12 : 13);
    // Names in the tables are padded with spaces to 20 characters, and longer names are cut to 20.
    EXPECT_EQ(state->rosterNames[11], QStringLiteral("大川　さくら").leftJustified(20, u' '));
    EXPECT_EQ(state->rosterGradeLabels[11], QStringLiteral("小４"));
    // The quoted name keeps its comma instead of being split into two items.
    EXPECT_EQ(state->rosterNames[13].trimmed(), QStringLiteral("木村, ひなた"));
    EXPECT_EQ(state->rosterNames[14],
              QStringLiteral("とても長い名前の生徒さんがここにいますよ").left(20));
    EXPECT_EQ(state->rosterNames[14].size(), 20);
  }
}

// Each bad line is left out with one finding naming the file, its line and the fault;
// the lines around it are read as if it were not there.
TEST_F(Roster, ALineThatCannotBeUsedIsLeftOutAndTheClassWorks) {
  struct Case {
    const char* line2;  // between "1,...,a" and "3,...,c"
    int findingLine;    // 0: no finding
    const char* says;
    std::vector<int> listed;
  };
  // Only the number item is strict: it must be a whole number from 0 to 5000 once blanks and
  // quotes are removed. The base year and status take their leading number, so "20x6" reads as 20.
  // Every line needs exactly 8 items, and blank lines, even one holding only blanks and a comma,
  // are passed over without a finding.
  const std::vector<Case> cases = {
      {"6000,2016,0,0,b,0,,", 2, "番号「6000」は 0〜5000 の範囲にありません", {1, 3}},
      {"5001,2016,0,0,b,0,,", 2, "5001", {1, 3}},
      {"-1,2016,0,0,b,0,,", 2, "「-1」", {1, 3}},
      {"99999999999,2016,0,0,b,0,,", 2, "「99999999999」は 0〜5000 の範囲", {1, 3}},
      {"9999%2,2016,0,0,b,0,,", 2, "番号「9999%2」は整数ではありません", {1, 3}},  // "%2" is text
      {"5000,2016,0,0,b,0,,", 0, "", {1, 5000, 3}},
      {" 2 ,2016,0,0,b,0,,", 0, "", {1, 2, 3}},
      {"\"2\",2016,0,0,b,0,,", 0, "", {1, 2, 3}},
      {"0,2016,0,0,b,0,,", 0, "", {1, 0, 3}},
      // A number that is no whole number would put the pupil's drills under another one.
      {" 2abc,2016,0,0,b,0,,", 2, "番号「2abc」は整数ではありません", {1, 3}},
      {"2.4,2016,0,0,b,0,,", 2, "番号「2.4」は整数ではありません", {1, 3}},
      {"1e3,2016,0,0,b,0,,", 2, "番号「1e3」は整数ではありません", {1, 3}},
      {"x1,2016,0,0,b,0,,", 2, "「x1」は整数ではありません", {1, 3}},
      {",2016,0,0,b,0,,", 2, "番号がありません", {1, 3}},
      // The same number twice: the later line is left out, naming the first.
      {"1,2016,0,0,b,0,,", 2, "番号「1」は 1 行目と同じです", {1, 3}},
      {"2,20x6,0,0,b,0,,", 0, "", {1, 2, 3}},   // base year 20
      {"2,2016,0,0,b,0x,,", 0, "", {1, 2, 3}},  // status 0
      {"2,2016,0,0,b,0", 2, "8 個のうち 6 個", {1, 3}},
      {"2,2016,0,0,b", 2, "8 個のうち 5 個", {1, 3}},
      {"2,2016,0,0,木村, ひなた,0,,", 2, "項目が多すぎます（8 個のところ 9 個", {1, 3}},
      {"2,2016,0,0,b,0,,,,", 2, "8 個のところ 10 個", {1, 3}},
      {"", 0, "", {1, 3}},  // a blank line
      {"  ,  ", 0, "", {1, 3}},
      {"2,2016,0,0,\"b\r\nc\",0,,", 0, "", {1, 2, 3}},  // a quoted line end
  };
  // The third line follows the varied one so the checks show that reading carries on past it;
  // after a quoted line end it starts one physical line later and is still read.
  for (const Case& c : cases) {
    writeRoster(QStringLiteral("1,2016,0,0,a,0,,\r\n") + QString::fromUtf8(c.line2) +
                QStringLiteral("\r\n3,2016,0,0,c,0,,\r\n"));
    const auto findings = loadRoster(*state, QDate(2026, 12, 10));
    // Bad lines never make the load fail; they come back as findings in the successful result.
    ASSERT_TRUE(findings.ok()) << c.line2;
    std::vector<int> listed;
    for (const RosterEntry& e : state->roster) listed.push_back(e.number);
    EXPECT_EQ(listed, c.listed) << c.line2;
    EXPECT_EQ(state->rosterNames[3].trimmed(), QStringLiteral("c")) << c.line2;
    if (c.findingLine == 0) {
      EXPECT_TRUE(findings->empty()) << c.line2;
      EXPECT_TRUE(rosterFindingsText(*findings).isEmpty());
      continue;
    }
    ASSERT_EQ(findings->size(), 1U) << c.line2;
    const RosterFinding& f = findings->front();
    EXPECT_EQ(f.path, state->dataRoot + QStringLiteral("新名簿.txt"));
    EXPECT_EQ(f.line, c.findingLine);
    EXPECT_TRUE(f.problem.contains(QString::fromUtf8(c.says))) << f.problem.toStdString();
    // A finding's message puts the file path on its own line above "2 行目: " and the problem.
    EXPECT_EQ(f.message(), f.path + QStringLiteral("\n2 行目: ") + f.problem);
    const QString text = rosterFindingsText(*findings);
    EXPECT_TRUE(text.contains(f.path));
    EXPECT_TRUE(text.contains(QStringLiteral("2 行目: ") + f.problem));
  }
}

// Two pupils under one number would share one history: the first line keeps the number,
// every later one is left out and names it.
TEST_F(Roster, ANumberGivenTwiceIsAFindingAndTheFirstLineKeepsIt) {
  writeRoster(
      QStringLiteral("5,2016,0,0,a,1,,\r\n"
                     "6,2016,0,0,b,0,,\r\n"
                     "5,2017,0,0,c,0,,\r\n"
                     "05,2017,0,0,d,0,,\r\n"));
  const auto findings = loadRoster(*state, QDate(2026, 12, 10));
  ASSERT_TRUE(findings.ok());
  ASSERT_EQ(findings->size(), 2U);
  EXPECT_EQ((*findings)[0].line, 3);
  EXPECT_EQ((*findings)[0].problem,
            QStringLiteral("番号「5」は 1 行目と同じです（番号は一人に一つです）"));
  EXPECT_EQ((*findings)[1].line, 4);
  EXPECT_TRUE((*findings)[1].problem.startsWith(QStringLiteral("番号「05」は 1 行目と同じです")));
  EXPECT_EQ(state->rosterNames[5].trimmed(), QStringLiteral("a"));
  EXPECT_EQ(state->rosterBaseYears[5], 2016);
  ASSERT_EQ(state->rosterCount(), 1);
  EXPECT_EQ(state->roster[0].number, 6);
}

// Thirty numbers from 6001 to 6030, all out of range, come before one good line.
TEST_F(Roster, ManyBadLinesMakeOneShortenedWarning) {
  QString text;
  for (int i = 1; i <= 30; ++i)
    text += QStringLiteral("%1,2016,0,0,n%2,0,,\r\n").arg(6000 + i).arg(i);
  text += QStringLiteral("7,2016,0,0,なな,0,,\r\n");
  writeRoster(text);
  const auto findings = loadRoster(*state, QDate(2026, 12, 10));
  ASSERT_TRUE(findings.ok());
  ASSERT_EQ(findings->size(), 30U);
  EXPECT_EQ(findings->back().line, 30);
  ASSERT_EQ(state->rosterCount(), 1);
  EXPECT_EQ(state->roster[0].number, 7);
  // The warning names the file once, shows only the first 20 findings and counts the remaining 10
  // in one closing sentence.
  const QString warning = rosterFindingsText(*findings);
  EXPECT_EQ(warning.count(state->dataRoot), 1);  // the file named once
  EXPECT_TRUE(warning.contains(QStringLiteral("20 行目")));
  EXPECT_FALSE(warning.contains(QStringLiteral("21 行目")));
  EXPECT_TRUE(warning.contains(QStringLiteral("ほかに 10 行あります。")));
}

TEST_F(Roster, AMissingFileIsAnErrorAndKeepsTheTables) {
  writeRoster(QStringLiteral("1,2016,0,0,a,0,,\r\n"));
  ASSERT_TRUE(loadRoster(*state, QDate(2026, 12, 10)).ok());
  QFile::remove(state->dataRoot + QStringLiteral("新名簿.txt"));
  // A load after the file is gone fails and names the file, while the tables from the earlier load
  // stay as they were.
  const auto failed = loadRoster(*state, QDate(2026, 12, 10));
  ASSERT_FALSE(failed.ok());
  EXPECT_TRUE(failed.error().message.contains(QStringLiteral("新名簿.txt")));
  EXPECT_EQ(state->rosterCount(), 1);
  EXPECT_FALSE(readRosterFile(state->dataRoot + QStringLiteral("新名簿.txt")).ok());
}

// 全学年 matches even −3 and 家族 even 15; 小学生全体 takes 1 but not 0 or 7, 中学生全体 takes 9 but not 10, a
// single-grade filter takes only its grade, and an empty filter matches nothing.
TEST(Grades, FilterLabelsAndMarks) {
  struct Filter {
    const char* filter;
    int grade;
    bool shown;
  };
  const Filter filters[] = {
      {"全学年", -3, true},      {"家族", 15, true},       {"小学生全体", 1, true},
      {"小学生全体", 0, false},  {"小学生全体", 7, false}, {"中学生全体", 9, true},
      {"中学生全体", 10, false}, {"小３", 3, true},        {"小３", 4, false},
      {"中１", 7, true},         {"高１", 10, false},      {"", 1, false}};
  for (const Filter& f : filters) {
    EXPECT_EQ(gradeMatches(QString::fromUtf8(f.filter), f.grade), f.shown) << f.filter << f.grade;
  }
  // Short codes clamp at both ends: −5 shows 幼- and 13 shows 大+.
  const std::pair<int, const char*> codes[] = {{-5, "幼-"}, {-2, "幼1"}, {-1, "幼2"}, {0, "幼3"},
                                               {1, "小1"},  {6, "小6"},  {7, "中1"},  {9, "中3"},
                                               {10, "高1"}, {12, "高3"}, {13, "大+"}};
  for (const auto& [grade, code] : codes) EXPECT_EQ(gradeShortCode(grade), QString::fromUtf8(code));
  EXPECT_EQ(gradeLabel(0), QStringLiteral("幼３"));
  EXPECT_EQ(gradeLabel(10), QStringLiteral("高１"));
  EXPECT_TRUE(gradeLabel(11).isEmpty());
  EXPECT_TRUE(gradeLabel(-1).isEmpty());
  // 1 and 6 map to circled digits, 7 and 9 to roman numerals, and 0 and 10 to a full-width space.
  const std::pair<int, const char*> marks[] = {{1, "①"}, {6, "⑥"},   {7, "Ⅰ"},
                                               {9, "Ⅲ"}, {10, "　"}, {0, "　"}};
  for (const auto& [n, mark] : marks) EXPECT_EQ(numberMark(n), QString::fromUtf8(mark));
}

}  // namespace
}  // namespace tavelo::storage
