/*
 * Tests how worksheet questions are read and laid out for printing. readWorksheetQuestions parses
 * a Shift-JIS CSV source and keeps the questions of the chosen levels, and readWorksheetSource
 * reports faults per line. prepareWorksheet writes the chosen questions into PrintState's print
 * table, shuffling rows and blanking cells with the Random it is given. The Worksheet fixture
 * writes each source into a temporary folder and shares one PrintState and one seeded random
 * across a test's calls. ScriptedRandom takes the seeded random's place when a test must dictate
 * every draw and count them.
 */
#include "printing/worksheet_table.h"

#include "core/state/print_state.h"
#include "demo/demo_installation.h"
#include "demo/worksheet_source.h"
#include "fakes.h"
#include "storage/sjis.h"
#include "storage/text_items.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace tavelo {
namespace {

using namespace Qt::Literals::StringLiterals;
using printing::BlankMode;
using printing::WorksheetQuestion;

// Hands out the given values in order and counts the draws.
class ScriptedRandom final : public platform::Random {
 public:
  // Values are consumed front to back, which is why a deque is used: pop_front is cheap.
  explicit ScriptedRandom(std::deque<double> values) : values_(std::move(values)) {}
  // Seeding is ignored, so the script alone decides every value drawn.
  void seed(std::uint32_t) override {}
  double uniform() override {
    // Every call is counted, including calls past the end of the script, so a test can check the
    // exact number of draws.
    ++draws;
    // When the script runs out, the failure is recorded without aborting and 0 is returned, so the
    // code under test can still finish.
    if (values_.empty()) {
      ADD_FAILURE() << "more draws than scripted";
      return 0;
    }
    const double v = values_.front();
    values_.pop_front();
    return v;
  }
  int draws = 0;

 private:
  std::deque<double> values_;
};

// Only the first element is given, so level 1 alone is chosen and the other seven stay false.
constexpr std::array<bool, 8> kLevel1{true};

// Questions whose texts name the question and the column: "Q7-3".
std::vector<WorksheetQuestion> questions(int count, int level = 1) {
  // Each text is tagged with its question number and the column it is written to. For example, q =
  // 7 gives "Q7-2", "Q7-3" and "Q7-4", so the expectations and questionOf can still recognise a
  // row after shuffling and blanking.
  std::vector<WorksheetQuestion> list;
  for (int q = 1; q <= count; ++q) {
    list.push_back({level, {u"Q%1-2"_s.arg(q), u"Q%1-3"_s.arg(q), u"Q%1-4"_s.arg(q)}});
  }
  return list;
}

class Worksheet : public ::testing::Test {
 protected:
  QString writeSource(const QString& text) const {
    // Every call writes to the same path and truncates it, so a second call replaces the previous
    // source.
    const QString path = dir.filePath(u"プロト.csv"_s);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(storage::encodeSjis(text));
    return path;
  }
  // The question of a row, from the texts left in it.
  QString questionOf(int row) const {
    // Columns 2 to 4 hold the question texts. Any text left in the row carries the question's tag
    // before the dash ("Q7-3" gives "Q7"), so even a row with two blanks is identified.
    for (int column = 2; column <= 4; ++column) {
      const QString& text = print.printTable(row, column);
      if (!text.isEmpty()) return text.section(u'-', 0, 0);
    }
    return {};
  }

  QTemporaryDir dir;
  PrintState print;
  // A fixed seed keeps the shuffles and blanks the same on every run.
  testing::SeededRandom random{11};
};

TEST_F(Worksheet, KeepsTheChosenLevelsInFileOrderAndReadsTheItemRules) {
  const QString path = writeSource(
      u"2,二の一,a,b,,,,,\r\n"
      u"1,一の一,a,b,,,,,\r\n"
      u"5,\"五の一,引用\",  c  ,\"d\" 後ろは捨てる,x,x,x,x,x\r\n"
      u"3,三の一,a,b,,,,,\r\n"
      u" 2 ,二の二,e,f,,,,,\r\n"
      u"5,五の二,g,h,,,,,\r\n\r\n"_s);
  // The array is zero-based, so indices 1 and 4 choose levels 2 and 5. The expectation keeps those
  // rows in file order, reads " 2 " as level 2, keeps the quoted comma inside its text, drops the
  // spaces around c and the words after the closing quote of "d", and ignores the final empty
  // line.
  std::array<bool, 8> levels{};
  levels[1] = levels[4] = true;
  auto read = printing::readWorksheetQuestions(path, levels);
  ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
  std::vector<std::array<QString, 3>> texts;
  for (const auto& q : *read) texts.push_back(q.texts);
  const std::vector<std::array<QString, 3>> expected{{u"二の一"_s, u"a"_s, u"b"_s},
                                                     {u"五の一,引用"_s, u"c"_s, u"d"_s},
                                                     {u"二の二"_s, u"e"_s, u"f"_s},
                                                     {u"五の二"_s, u"g"_s, u"h"_s}};
  EXPECT_EQ(texts, expected);
}

TEST_F(Worksheet, FaultsInTheSourceNameTheFileAndTheLine) {
  struct Case {
    QString text;  // line 3 is at fault
    QString says;
  };
  // Each case faults on its third line: level 9 or 0, a level that is no number, four items
  // instead of nine, ten items, and a 501-character text.
  const std::vector<Case> cases{
      {u"1,a,b,c,,,,,\r\n2,a,b,c,,,,,\r\n9,a,b,c,,,,,\r\n"_s, u"3 行目: レベル「9」"_s},
      {u"1,a,b,c,,,,,\r\n2,a,b,c,,,,,\r\n0,a,b,c,,,,,\r\n"_s, u"3 行目: レベル「0」"_s},
      {u"1,a,b,c,,,,,\r\n2,a,b,c,,,,,\r\nレベル,a,b,c,,,,,\r\n"_s, u"3 行目: レベル「レベル」"_s},
      {u"1,a,b,c,,,,,\r\n2,a,b,c,,,,,\r\n3,a,b,c\r\n4,a,b,c,,,,,\r\n"_s, u"3 行目"_s},
      {u"1,a,b,c,,,,,\r\n2,a,b,c,,,,,\r\n3,a,b,c,,,,,,x\r\n"_s, u"3 行目: 項目が多すぎます"_s},
      {u"1,a,b,c,,,,,\r\n2,a,b,c,,,,,\r\n3,%1,b,c,,,,,\r\n"_s.arg(QString(501, u'あ')),
       u"3 行目: 問題の文が長すぎます（501 文字"_s},
  };
  for (const Case& c : cases) {
    const QString path = writeSource(c.text);
    // Levels 1 to 4 are chosen and the rest default to false, so only the level itself makes the
    // first three cases fail.
    auto read = printing::readWorksheetQuestions(path, {true, true, true, true});
    ASSERT_FALSE(read.ok()) << c.says.toStdString();
    EXPECT_TRUE(read.error().message.contains(path)) << read.error().message.toStdString();
    EXPECT_TRUE(read.error().message.contains(c.says)) << read.error().message.toStdString();
  }
  // A file that does not exist is also a failure, and its message names the path.
  auto missing = printing::readWorksheetQuestions(dir.filePath(u"ない.csv"_s), kLevel1);
  ASSERT_FALSE(missing.ok());
  EXPECT_TRUE(missing.error().message.contains(dir.filePath(u"ない.csv"_s)));
}

// A quoted text may hold line ends: they belong to the text, and the question ends on a later
// line. Empty items after the ninth (a spreadsheet's empty columns) are no fault.
TEST_F(Worksheet, AQuestionMaySpanLinesInsideQuotes) {
  const QString path = writeSource(
      u"1,\"一行目\r\n二行目\",a,b,,,,,\r\n"
      u"1,次,c,d,,,,,,,\r\n"
      u"1,\"最後\r\nの問題\",\"e\r\n\r\nf\",g,,,,,\r\n"_s);
  auto read = printing::readWorksheetQuestions(path, kLevel1);
  ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
  ASSERT_EQ(read->size(), 3U);
  EXPECT_EQ((*read)[0].texts[0], u"一行目\r\n二行目"_s);
  EXPECT_EQ((*read)[1].texts[0], u"次"_s);
  EXPECT_EQ((*read)[2].texts[1], u"e\r\n\r\nf"_s);
  // A fault after such a question is named by the line it begins on.
  const QString faulty = writeSource(u"1,\"一\r\n二\",a,b,,,,,\r\n9,x,y,z,,,,,\r\n"_s);
  auto source = printing::readWorksheetSource(faulty);
  ASSERT_TRUE(source.ok());
  ASSERT_EQ(source->faults.size(), 1U);
  EXPECT_EQ(source->faults[0].line, 3);
}

TEST_F(Worksheet, TakesAtMostAThousandQuestions) {
  QString text;
  // 1005 lines of nine items each, with the last five empty, all at level 1.
  for (int q = 1; q <= 1005; ++q) {
    text += storage::formatLine({u"1"_s, u"Q%1"_s.arg(q), u"b"_s, u"c"_s, {}, {}, {}, {}, {}});
  }
  auto read = printing::readWorksheetQuestions(writeSource(text), kLevel1);
  ASSERT_TRUE(read.ok());
  // Only the first thousand are kept, in file order, so the last one is Q1000.
  ASSERT_EQ(read->size(), 1000U);
  EXPECT_EQ(read->back().texts[0], u"Q1000"_s);
  // Shuffling and blanking a full table stays inside it (the table asserts its bounds).
  printing::prepareWorksheet(print, *read, true, BlankMode::BlankTwo, random);
  EXPECT_EQ(print.printRowCount, 15);
  EXPECT_EQ(print.printTable(1000, 5).isEmpty(), false);
}

TEST_F(Worksheet, PrintAllUnshuffledShowsTheFirstFifteenNumberedWithoutDrawing) {
  // With an empty script, any draw would record a failure, so the count of 0 proves that PrintAll
  // without shuffling draws nothing.
  ScriptedRandom scripted({});
  printing::prepareWorksheet(print, questions(20), false, BlankMode::PrintAll, scripted);
  EXPECT_EQ(scripted.draws, 0);
  const QString circled = u"①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮"_s;
  for (int row = 1; row <= 15; ++row) {
    EXPECT_EQ(print.printTable(row, 1), circled.at(row - 1));
    for (int column = 2; column <= 4; ++column) {
      EXPECT_EQ(print.printTable(row, column), u"Q%1-%2"_s.arg(row).arg(column));
    }
  }
  EXPECT_EQ(print.printRowCount, 15);
  EXPECT_EQ(print.printColumnCount, 4);
  // Boundaries are shares of the width: the number column runs from 0 to 0.05, and the three texts
  // end at 0.6, 0.8 and 1.
  EXPECT_EQ(
      std::vector<double>(print.printColumnStarts.begin() + 1, print.printColumnStarts.begin() + 6),
      (std::vector<double>{0, 0.05, 0.6, 0.8, 1}));
  // Row 0 is the header row, and the number column has no heading.
  EXPECT_EQ(print.printTable(0, 1), QString());
  EXPECT_EQ(print.printTable(0, 2), u"１列目"_s);
  EXPECT_EQ(print.printTable(0, 4), u"３列目"_s);
  const PrintSettings& s = print.printSettings;
  EXPECT_EQ(
      std::vector<int>({s.showProgressPanel, s.autoPrint, s.portrait, s.layout, s.deviceSetting}),
      (std::vector<int>{0, 0, 1, 2, 1}));
  EXPECT_TRUE(s.baseFontSize.isEmpty());
}

TEST_F(Worksheet, ShuffleSwapsDrawnRowPairsThenEachRowDrawsItsBlank) {
  // Three questions: six swaps of (a, b) = integer part of (3 x random + 1), then one
  // draw per row, k = integer part of (random x 3 + 2).
  ScriptedRandom scripted({0.0, 0.99,         // swap 1 and 3: 3 2 1
                           0.5, 0.5,          // swap 2 with itself
                           0.4, 0.7,          // swap 2 and 3: 3 1 2
                           0.1, 0.2,          // 1 with itself
                           0.9, 0.9,          // 3 with itself
                           0.0, 0.4,          // swap 1 and 2: 1 3 2
                           0.0, 0.5, 0.99});  // rows blank columns 2, 3, 4
  printing::prepareWorksheet(print, questions(3), true, BlankMode::BlankOne, scripted);
  // Six swaps of two draws each, plus one draw for each of the three rows, make 15.
  EXPECT_EQ(scripted.draws, 15);
  // The final order 1 3 2 puts Q3 in row 2. Each blanked text moves to column 5, the single answer
  // column of BlankOne.
  const std::vector<std::array<QString, 4>> expected{
      {QString(), u"Q1-3"_s, u"Q1-4"_s, u"Q1-2"_s},
      {u"Q3-2"_s, QString(), u"Q3-4"_s, u"Q3-3"_s},
      {u"Q2-2"_s, u"Q2-3"_s, QString(), u"Q2-4"_s},
  };
  for (int row = 1; row <= 3; ++row) {
    for (int column = 2; column <= 5; ++column) {
      EXPECT_EQ(print.printTable(row, column),
                expected[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 2)])
          << row << "," << column;
    }
  }
}

TEST_F(Worksheet, EveryBlankModeMovesItsCellsToTheAnswerColumns) {
  struct Case {
    BlankMode mode;
    int columnCount;
    std::vector<double> starts;
    int blanks;
    bool keepsColumn2;
  };
  // The two-blank modes add a second answer column by splitting 0.8 to 1 at 0.9. The proverb-part
  // modes never blank column 2.
  const std::vector<Case> cases{
      {BlankMode::BlankOne, 5, {0, 0.05, 0.4, 0.6, 0.8, 1}, 1, false},
      {BlankMode::BlankTwo, 6, {0, 0.05, 0.4, 0.6, 0.8, 0.9, 1}, 2, false},
      {BlankMode::BlankOneProverbPart, 5, {0, 0.05, 0.4, 0.6, 0.8, 1}, 1, true},
      {BlankMode::BlankBothProverbParts, 6, {0, 0.05, 0.4, 0.6, 0.8, 0.9, 1}, 2, true},
  };
  for (const Case& c : cases) {
    // The same PrintState and seeded random are reused across modes, so each preparation must
    // replace the previous layout while the draws stay reproducible.
    printing::prepareWorksheet(print, questions(30), true, c.mode, random);
    EXPECT_EQ(print.printColumnCount, c.columnCount);
    EXPECT_EQ(std::vector<double>(print.printColumnStarts.begin() + 1,
                                  print.printColumnStarts.begin() + c.columnCount + 2),
              c.starts);
    EXPECT_EQ(print.printTable(0, 5), u"４列目"_s);
    for (int row = 1; row <= 15; ++row) {
      // Rows are shuffled, so the question is found from the texts left in the row. Blanked texts,
      // collected in column order, must appear in that order from column 5 onward.
      const QString q = questionOf(row);
      QStringList blanked;
      for (int column = 2; column <= 4; ++column) {
        const QString& text = print.printTable(row, column);
        if (text.isEmpty()) {
          blanked.append(u"%1-%2"_s.arg(q).arg(column));
        } else {
          EXPECT_EQ(text, u"%1-%2"_s.arg(q).arg(column));
        }
      }
      ASSERT_EQ(blanked.size(), c.blanks) << static_cast<int>(c.mode) << " row " << row;
      for (int i = 0; i < c.blanks; ++i) {
        EXPECT_EQ(print.printTable(row, 5 + i), blanked.at(i));
      }
      if (c.keepsColumn2) {
        EXPECT_FALSE(print.printTable(row, 2).isEmpty());
      }
    }
  }
}

TEST_F(Worksheet, RowsNoQuestionFillsArePrintedEmpty) {
  // The first call fills all 15 rows. The second has only four level-2 questions, so rows 5 to 15
  // must be emptied in every text and answer column while keeping their numbers.
  printing::prepareWorksheet(print, questions(20), false, BlankMode::BlankTwo, random);
  printing::prepareWorksheet(print, questions(4, 2), false, BlankMode::BlankTwo, random);
  for (int row = 5; row <= 15; ++row) {
    for (int column = 2; column <= 6; ++column) {
      EXPECT_TRUE(print.printTable(row, column).isEmpty()) << row << "," << column;
    }
    EXPECT_FALSE(print.printTable(row, 1).isEmpty());
  }
}

TEST_F(Worksheet, TheDemoSourceHasFifteenProverbsOnEveryLevelInCodePage932) {
  // The demo installation writes the source file under its program folder.
  ASSERT_FALSE(demo::createDemoInstallation(dir.path(), {}, QDate(2026, 12, 10)).has_value());
  const QString path = demo::demoLayout(dir.path()).programFolder + u"/プロト.csv"_s;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Every character survives code page 932.
  EXPECT_EQ(storage::decodeSjis(file.readAll()), demo::worksheetSourceText());
  // Each level is read on its own, with index level - 1 set, and must yield at least 15 questions
  // with no empty text.
  for (int level = 1; level <= 8; ++level) {
    std::array<bool, 8> levels{};
    levels[static_cast<std::size_t>(level - 1)] = true;
    auto read = printing::readWorksheetQuestions(path, levels);
    ASSERT_TRUE(read.ok()) << read.error().message.toStdString();
    EXPECT_GE(read->size(), 15U) << level;
    for (const auto& q : *read) {
      for (const QString& text : q.texts) EXPECT_FALSE(text.isEmpty());
    }
  }
}

}  // namespace
}  // namespace tavelo
