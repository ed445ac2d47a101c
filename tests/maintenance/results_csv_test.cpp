/*
 * Tests the results export. Result records and the shared roster state become CSV lines, which are
 * encoded as UTF-8 with a byte-order mark or as code page 932 and then written as whole files. A
 * small RFC 4180 reader parses the UTF-8 output back, so each row is compared field for field with
 * the expected table. The fixture's records cover a name holding a comma and quotes, a level-0
 * record, another site's timed-out drill and a student beyond the roster tables.
 */
#include "maintenance/results_csv.h"

#include "core/shared_state.h"
#include "storage/sjis.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tavelo::maintenance {
namespace {

using namespace Qt::Literals::StringLiterals;

// A reader as spreadsheet programs read CSV (RFC 4180): rows of fields, CR LF between rows,
// quoted fields with doubled quotes and line breaks inside.
std::vector<QStringList> readCsv(const QString& text) {
  std::vector<QStringList> rows;
  QStringList row;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote is one literal quote; i skips the second so it does not
      // close the field.
      if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
        field += u'"';
        ++i;
      } else if (c == u'"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u',') {
      row.append(field);
      field.clear();
    } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      row.append(field);
      field.clear();
      rows.push_back(row);
      row.clear();
      ++i;
    } else {
      field += c;
    }
  }
  // Leftover text means the output's last row did not end with CR LF.
  EXPECT_TRUE(field.isEmpty() && row.isEmpty()) << "the last line has no CR LF";
  return rows;
}

class ResultsCsv : public ::testing::Test {
 protected:
  void SetUp() override {
    state->siteCode = u"12345"_s;
    state->siteName = u"みどり教室"_s;
    state->rosterNames[5] = u"佐藤,\"ハナ\"子"_s.leftJustified(20, u' ');
    state->rosterGradeLabels[5] = u"小３"_s;
    state->rosterNames[6] = u"林　一郎"_s;
    state->criteriaTargetTime[3] = 30;
    state->criteriaPointFactor[3] = 1.5F;
  }
  static storage::ResultRecord record(int student, int level, int time, const char* site) {
    storage::ResultRecord r;
    r.date = 46366;  // 2026-12-10
    // 0.375 of a day is 9:00:00, and 61 more seconds gives the 09:01:01 expected in every row.
    r.timeOfDay = 0.375 + 61.0 / 86400;
    r.student = static_cast<qint16>(student);
    r.level = static_cast<qint16>(level);
    r.drillTime = time;
    std::copy(site, site + 5, r.siteCode.begin());
    return r;
  }
  std::unique_ptr<SharedState> state = std::make_unique<SharedState>();
  const std::vector<storage::ResultRecord> records{
      record(5, 3, 20, "12345"), record(6, 0, 30, "12345"),  // level 0: not listed
      record(6, 3, 99999, "99999"), record(6000, 60, 15, "12345")};
  // Record numbers keep each record's position, so the hidden level-0 record leaves a gap between
  // 1 and 3. The padded roster name comes out trimmed, a timed-out drill has an empty time and
  // time-out flag 1, and student 6000 gets an empty name and grade.
  const std::vector<QStringList> expected{
      {u"記録番号"_s, u"日付"_s, u"時刻"_s, u"番号"_s, u"名前"_s, u"学年"_s, u"レベル"_s,
       u"時間(秒)"_s, u"時間切れ"_s, u"ポイント"_s, u"場所"_s},
      {u"1"_s, u"2026/12/10"_s, u"09:01:01"_s, u"5"_s, u"佐藤,\"ハナ\"子"_s, u"小３"_s, u"3"_s,
       u"20"_s, u"0"_s, u"9"_s, u"みどり教室"_s},
      {u"3"_s, u"2026/12/10"_s, u"09:01:01"_s, u"6"_s, u"林　一郎"_s, u""_s, u"3"_s, u""_s, u"1"_s,
       u"0"_s, u"他塾"_s},
      {u"4"_s, u"2026/12/10"_s, u"09:01:01"_s, u"6000"_s, u""_s, u""_s, u"60"_s, u"15"_s, u"0"_s,
       u"0"_s, u"みどり教室"_s},
  };
};

TEST_F(ResultsCsv, Utf8WithBomAndCrLfReadsBackFieldForField) {
  const QByteArray bytes =
      resultsCsvBytes(resultsCsvLines(*state, records), CsvEncoding::Utf8WithBom);
  ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  EXPECT_EQ(bytes.count("\r\n"), 4);
  // Equal counts of LF and CR LF mean every line feed belongs to a CR LF.
  EXPECT_EQ(bytes.count('\n'), 4);  // no bare line feeds
  EXPECT_TRUE(bytes.contains("\"佐藤,\"\"ハナ\"\"子\""));
  // mid(3) drops the three-byte UTF-8 byte-order mark before parsing.
  const std::vector<QStringList> rows = readCsv(QString::fromUtf8(bytes.mid(3)));
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i], expected[i]) << rows[i].join(u'|').toStdString();
  }
}

TEST_F(ResultsCsv, CodePage932HoldsTheSameText) {
  const QStringList lines = resultsCsvLines(*state, records);
  const QByteArray utf8 = resultsCsvBytes(lines, CsvEncoding::Utf8WithBom);
  const QByteArray sjis = resultsCsvBytes(lines, CsvEncoding::CodePage932);
  EXPECT_FALSE(sjis.startsWith("\xEF\xBB\xBF"));
  // Both encodings must decode to the same text, row for row.
  EXPECT_EQ(storage::decodeSjis(sjis), QString::fromUtf8(utf8.mid(3)));
  EXPECT_EQ(csvField(u"a\r\nb"_s), u"\"a\r\nb\""_s);
  EXPECT_EQ(csvField(u"ふつう"_s), u"ふつう"_s);
}

TEST_F(ResultsCsv, AFailedWriteLeavesNoHalfFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"成績一覧.csv"_s);
  // A Status is false on success and holds an Error with a message otherwise.
  ASSERT_FALSE(writeWholeFile(path, "new\r\n"));
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), "new\r\n");
  // A folder that does not exist, and a name that is a folder: an Error, nothing written.
  const Status missing = writeWholeFile(dir.filePath(u"nowhere/a.csv"_s), "x");
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->message.contains(u"書き出せませんでした"_s));
  // A folder with the file's name blocks the write.
  ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.csv"_s));
  EXPECT_TRUE(writeWholeFile(dir.filePath(u"folder.csv"_s), "x"));
  // Hidden files are listed too, so any leftover from the failed writes would show here.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"成績一覧.csv"_s});
}

}  // namespace
}  // namespace tavelo::maintenance
