// Class lists from spreadsheets: the encodings and quoting they are saved in, the rules that
// refuse a list, the preview of an import, and the export that reads back the same.
#include "maintenance/roster_csv.h"
#include "storage/sjis.h"

#include <gtest/gtest.h>

namespace tavelo::maintenance {
namespace {

using namespace Qt::StringLiterals;
using storage::RosterPupil;

constexpr int kSchoolYear = 2026;  // 小1 is base year 2019

QString describe(const std::vector<RosterPupil>& pupils) {
  QString text;
  for (const RosterPupil& p : pupils) {
    text += u"%1 %2 %3 %4\n"_s.arg(p.number).arg(p.baseYear).arg(p.name).arg(p.status);
  }
  return text;
}

TEST(ClassList, ReadsWhatSpreadsheetsSaveInEitherEncoding) {
  // Columns in another order, a quoted name with a comma, a quoted header, full-width digits,
  // a base year, a blank line, no line end at the end.
  const QString text =
      u"状態,\"名前\",番号,学年\r\n"
      u"0,青木　はると,1,小1\r\n"
      u",\"山口, めい\",２,中３\r\n"
      u"\r\n"
      u"2, 石田　ゆい ,30,2010\r\n"
      u"1,\"森 \"\"たくみ\"\"\",31,高1"_s;
  const std::vector<RosterPupil> expected{{1, 2019, u"青木　はると"_s, 0},
                                          {2, 2011, u"山口, めい"_s, 0},
                                          {30, 2010, u"石田　ゆい"_s, 2}};
  // The last line's name holds a double quote, which the roster cannot hold: refused alone.
  for (const QByteArray& bytes :
       {QByteArray("\xEF\xBB\xBF") + text.toUtf8(), text.toUtf8(), storage::encodeSjis(text)}) {
    const ClassList list = readClassList(bytes, kSchoolYear);
    ASSERT_EQ(list.problems.size(), 1) << list.problems.join(u'\n').toStdString();
    EXPECT_TRUE(list.problems[0].startsWith(u"6 行目: "_s)) << list.problems[0].toStdString();
    EXPECT_TRUE(list.pupils.empty());  // nothing of a refused list is used
  }
  const QString good = text.left(text.lastIndexOf(u"\r\n"_s));
  for (const QByteArray& bytes :
       {QByteArray("\xEF\xBB\xBF") + good.toUtf8(), good.toUtf8(), storage::encodeSjis(good)}) {
    const ClassList list = readClassList(bytes, kSchoolYear);
    EXPECT_TRUE(list.problems.isEmpty()) << list.problems.join(u'\n').toStdString();
    EXPECT_EQ(list.pupils, expected) << describe(list.pupils).toStdString();
  }
}

TEST(ClassList, RefusesTheWholeListNamingEveryBadLine) {
  const QString text =
      u"番号,名前,学年\n"
      u"1,青木　はると,小1\n"
      u"1,石田　ゆい,小2\n"                                  // 3: the number of line 2
      u"0,上野　そうた,小2\n"                                // 4: out of range
      u"5001,大川,小2\n"                                     // 5
      u"abc,加藤,小2\n"                                      // 6
      u"7,あいうえおかきくけこさしすせそたちつてとな,小2\n"  // 7: 21 characters
      u"8,😀,小2\n"                                           // 8: not in code page 932
      u"9,木村,小7\n"                                        // 9: no such grade
      u"10,,小1\n"                                           // 10: no name
      u"11,\"森\n"
      u"たくみ\",小1\n"  // 11: a line end in the name
      u"13,林,中1\n"_s;  // 13: fine
  const ClassList list = readClassList(text.toUtf8(), kSchoolYear);
  QStringList lines;
  for (const QString& problem : list.problems) lines.append(problem.section(u' ', 0, 0));
  EXPECT_EQ(lines,
            (QStringList{u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"11"_s}))
      << list.problems.join(u'\n').toStdString();
  EXPECT_TRUE(list.problems[0].contains(u"2 行目と同じ"_s));
  EXPECT_TRUE(list.pupils.empty());

  const ClassList noGrade =
      readClassList(u"番号,名前,状態\r\n1,青木,0\r\n"_s.toUtf8(), kSchoolYear);
  EXPECT_EQ(noGrade.problems, QStringList{u"1 行目: 列「学年」がありません"_s});
  EXPECT_FALSE(readClassList({}, kSchoolYear).problems.isEmpty());
}

storage::RosterFile rosterOf(const QString& text) {
  return storage::parseRosterBytes(u"新名簿.txt"_s, storage::encodeSjis(text));
}

TEST(RosterImport, ThePreviewNamesEveryChangeAndHidesWhoIsMissing) {
  const storage::RosterFile roster = rosterOf(
      u"1,2019,0,0,青木　はると,0,,\r\n"  // unchanged
      u"2,2018,0,0,石田　ゆい,0,,\r\n"    // renamed
      u"3,2018,0,0,上野　そうた,0,,\r\n"  // moved to 小3 (base year 2017)
      u"4,2017,0,0,大川　さくら,0,,\r\n"  // missing: hidden
      u"5,2017,0,0,加藤　れん,1,,\r\n"    // missing, already not listed
      u"100,1980,0,0,先生,0,,\r\n"_s);    // missing teacher: kept
  const std::vector<RosterPupil> list{{1, 2019, u"青木　はると"_s, 0},
                                      {2, 2018, u"石田　ゆか"_s, 0},
                                      {3, 2017, u"上野　そうた"_s, 0},
                                      {6, 2016, u"木村　ひなた"_s, 0}};
  const RosterImport plan = planRosterImport(roster, list, kSchoolYear);
  EXPECT_EQ(plan.added, QStringList{u"6 木村　ひなた（小4）"_s});
  EXPECT_EQ(plan.renamed, QStringList{u"2 石田　ゆい → 石田　ゆか"_s});
  EXPECT_EQ(plan.moved, QStringList{u"3 上野　そうた 小2 → 小3"_s});
  EXPECT_EQ(plan.hidden, QStringList{u"4 大川　さくら"_s});
  EXPECT_EQ(plan.teachers, QStringList{u"100 先生"_s});
  EXPECT_EQ(plan.unchanged, 1);
  EXPECT_EQ(plan.changes,
            (std::vector<RosterPupil>{list[1], list[2], list[3], {4, 2017, u"大川　さくら"_s, 1}}))
      << describe(plan.changes).toStdString();
  EXPECT_TRUE(plan.preview(0).contains(u"追加: 1 人\n  …ほかに 1 人\n"_s))
      << plan.preview(0).toStdString();
  const QString preview = plan.preview();
  for (const char* part : {"追加: 1 人", "名前の変更: 1 人", "学年の変更: 1 人", "大川　さくら",
                           "一覧にない先生", "変わらない: 1 人"}) {
    EXPECT_TRUE(preview.contains(QString::fromUtf8(part))) << part;
  }
}

TEST(RosterExport, ReadsBackAsTheSameRosterInEitherEncoding) {
  // A name with a comma, a kindergarten child of no code a list gives ("幼-": the base year
  // goes out instead), a pupil who has left.
  const storage::RosterFile roster = rosterOf(
      u"1,2019,0,0,青木　はると,0,,\r\n"
      u"2,2012,0,0,\"山口, めい\",2,,\r\n"
      u"3,2025,0,0,森　たくみ,0,,\r\n"
      u"4,2017,0,0,大川　さくら,1,,\r\n"_s);
  for (const CsvEncoding encoding : {CsvEncoding::Utf8WithBom, CsvEncoding::CodePage932}) {
    const QByteArray bytes = rosterCsvBytes(roster, kSchoolYear, encoding);
    EXPECT_EQ(decodeClassList(bytes).section(u"\r\n"_s, 0, 2),
              u"番号,名前,学年,状態\r\n1,青木　はると,小1,0\r\n2,\"山口, めい\",中2,2"_s);
    const ClassList list = readClassList(bytes, kSchoolYear);
    ASSERT_TRUE(list.problems.isEmpty()) << list.problems.join(u'\n').toStdString();
    EXPECT_EQ(planRosterImport(roster, list.pupils, kSchoolYear).changes.size(), 0u);
    EXPECT_EQ(list.pupils.at(2).baseYear, 2025);
  }
}

}  // namespace
}  // namespace tavelo::maintenance
