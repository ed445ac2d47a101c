#include "maintenance/record_lines.h"

#include "core/shared_state.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace tavelo::maintenance {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr double kToday = 46366;  // 2026-12-10

class RecordLines : public ::testing::Test {
 protected:
  void SetUp() override {
    state->siteCode = u"12345"_s;
    state->siteName = u"みどり教室"_s;
    const auto student = [&](int number, const QString& name, const QString& grade) {
      state->rosterNames[static_cast<std::size_t>(number)] = name.leftJustified(20, u' ');
      state->rosterGradeLabels[static_cast<std::size_t>(number)] = grade;
      state->roster.push_back({static_cast<qint16>(number), 0, 0, 0, name, 0, {}, {}});
    };
    student(41, u"青木　さくら"_s, u"小１"_s);
    student(7, u"長谷川　ひなたろう"_s, u"中２"_s);
    student(3, u"林"_s, u"幼"_s);
  }
  static storage::ResultRecord record(int student, int level, int time, const char* site,
                                      double timeOfDay = 0.375) {
    storage::ResultRecord r;
    r.date = kToday;
    r.timeOfDay = timeOfDay;
    r.student = static_cast<qint16>(student);
    r.level = static_cast<qint16>(level);
    r.drillTime = time;
    std::copy(site, site + 5, r.siteCode.begin());
    return r;
  }
  std::unique_ptr<SharedState> state = std::make_unique<SharedState>();
};

TEST_F(RecordLines, LineLayout) {
  struct Case {
    storage::ResultRecord record;
    qint64 number;
    QString line;
  };
  const Case cases[] = {
      {record(41, 3, 35, "12345"), 1,
       u"   1 2026/12/10　  9:00:00ﾚﾍﾞﾙ3　   35秒 　  41 青木　さくら 小１++みどり教室"_s},
      // A long name is cut to 6 characters, a short one filled with full-width blanks; a
      // timed-out drill shows 99999; another site's record says "他塾".
      {record(7, 12, 99999, "99999", 0.75), 12,
       u"  12 2026/12/10　 18:00:00ﾚﾍﾞﾙ12　99999秒 　   7 長谷川　ひな 中２++他塾"_s},
      {record(3, 1, 5, "     "), 9999,
       u"9999 2026/12/10　  9:00:00ﾚﾍﾞﾙ1　    5秒 　   3 林　　　　　 幼++他塾"_s},
      // Out of the tables' range: no name (the five full-width blanks alone), no grade, and
      // nothing read outside the tables.
      {record(6000, 60, 123456, "12345"), 5,
       u"   5 2026/12/10　  9:00:00ﾚﾍﾞﾙ60　123456秒 　6000 　　　　　 ++みどり教室"_s},
      {record(-1, -2, -7, "12345"), 6,
       u"   6 2026/12/10　  9:00:00ﾚﾍﾞﾙ-2　   -7秒 　  -1 　　　　　 ++みどり教室"_s},
      {record(0, 2, 7, "12345"), 8,
       u"   8 2026/12/10　  9:00:00ﾚﾍﾞﾙ2　    7秒 　   0 　　　　　 ++みどり教室"_s},
      // The time of day to the nearest second: 12:02:19.6 is 12:02:20.
      {record(41, 3, 35, "12345", 43339.6 / 86400), 3,
       u"   3 2026/12/10　 12:02:20ﾚﾍﾞﾙ3　   35秒 　  41 青木　さくら 小１++みどり教室"_s},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recordLine(*state, c.number, c.record, 4).toStdString(), c.line.toStdString());
  }
  // A date before 1899-12-30 is shown as the calendar has it; only a date the calendar
  // cannot show (not a number, endless, beyond the year 9999) is shown as damaged.
  storage::ResultRecord early = record(41, 3, 35, "12345", 0.1);
  early.date = -5.0;
  EXPECT_TRUE(recordLine(*state, 2, early, 4).startsWith(u"   2 1899/12/25　  2:24:00ﾚﾍﾞﾙ3"_s))
      << recordLine(*state, 2, early, 4).toStdString();
  for (const double date :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 3e6}) {
    storage::ResultRecord damaged = record(41, 3, 35, "12345");
    damaged.date = date;
    EXPECT_TRUE(recordLine(*state, 2, damaged, 4).startsWith(u"   2 ----/--/--　 --:--:--ﾚﾍﾞﾙ3"_s))
        << date;
  }

  // Without a configured site code no record is this site's, blank or not.
  state->siteCode.clear();
  EXPECT_TRUE(recordLine(*state, 1, record(41, 3, 35, "     "), 4).endsWith(u"++他塾"_s))
      << recordLine(*state, 1, record(41, 3, 35, "     "), 4).toStdString();
}

TEST_F(RecordLines, LevelZeroIsHiddenAndNumbersKeepRecordOrder) {
  const std::vector<storage::ResultRecord> records{
      record(41, 2, 30, "12345"), record(41, 0, 30, "12345"), record(3, 5, 40, "12345")};
  const std::vector<RecordLine> lines = recordLines(*state, records);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[0].number, 1);
  EXPECT_EQ(lines[1].number, 3);
  EXPECT_TRUE(lines[1].text.startsWith(u"   3 "_s));

  // From 10000 records on the number field widens for every line, so that sorting the lines
  // as text keeps record order.
  const std::vector<storage::ResultRecord> many(10'000, record(41, 1, 30, "12345"));
  const std::vector<RecordLine> long_ = recordLines(*state, many);
  ASSERT_EQ(long_.size(), 10'000U);
  EXPECT_TRUE(long_.front().text.startsWith(u"    1 "_s));
  EXPECT_TRUE(long_[9998].text.startsWith(u" 9999 "_s));
  EXPECT_TRUE(long_.back().text.startsWith(u"10000 "_s));
  for (std::size_t i = 1; i < long_.size(); ++i) {
    ASSERT_LT(long_[i - 1].text, long_[i].text) << i;
  }
  EXPECT_EQ(recordNumberWidth(9999), 4);
  EXPECT_EQ(recordNumberWidth(123456), 6);
}

TEST_F(RecordLines, StudentChooser) {
  EXPECT_EQ(chooserItems(*state),
            (QStringList{u"41 /  青木　さくら"_s, u"7 /  長谷川　ひなたろう"_s, u"3 /  林"_s}));
  struct Case {
    QString text;
    std::optional<int> student;
  };
  const Case cases[] = {
      {u"41 /  青木　さくら"_s, 41}, {u" 12.6/x"_s, 13},    {u"abc / 名前"_s, 0}, {u"/"_s, 0},
      {u"41"_s, std::nullopt},       {u""_s, std::nullopt}, {u"5 / a / b"_s, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(chooserStudent(c.text), c.student) << c.text.toStdString();
  }
}

}  // namespace
}  // namespace tavelo::maintenance
