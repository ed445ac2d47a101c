#include "platform/calendar.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavelo::platform {
namespace {

TEST(Calendar, DaySerialsCountFrom18991230) {
  EXPECT_EQ(daySerial(QDate(1899, 12, 30)), 0);
  EXPECT_EQ(daySerial(QDate(1900, 1, 1)), 2);
  EXPECT_EQ(daySerial(QDate(2004, 2, 10)), 38027);
  EXPECT_EQ(dateFromSerial(38027.75), QDate(2004, 2, 10));
}

TEST(Calendar, TimeOfDayAsFractionRoundTrips) {
  EXPECT_DOUBLE_EQ(dayFraction(QTime(12, 0)), 0.5);
  EXPECT_EQ(timeFromFraction(dayFraction(QTime(23, 59, 59))), QTime(23, 59, 59));
  // To the nearest second, as the platform shows times; midnight comes round again.
  EXPECT_EQ(timeFromFraction(dayFraction(QTime(12, 2, 19, 600))), QTime(12, 2, 20));
  EXPECT_EQ(timeFromFraction(dayFraction(QTime(12, 2, 19, 400))), QTime(12, 2, 19));
  EXPECT_EQ(timeFromFraction(dayFraction(QTime(23, 59, 59, 700))), QTime(0, 0, 0));
  // A serial before 1899-12-30 counts its days back and keeps its fraction as the time.
  EXPECT_EQ(dateFromSerial(-5.1), QDate(1899, 12, 25));
  EXPECT_EQ(timeFromFraction(-5.1), QTime(2, 24, 0));
  EXPECT_FALSE(timeFromFraction(std::numeric_limits<double>::quiet_NaN()).isValid());
  EXPECT_EQ(secondsSinceMidnight(QTime(0, 1, 2, 600)), 63);
}

// The start is rounded to the nearest second, the time now is not: within the second in
// which the name was confirmed the minutes are 0, never 1439.
TEST(Calendar, MinutesSinceTheStudentStarted) {
  struct Case {
    QTime start;
    QTime now;
    int minutes;
  };
  const Case cases[] = {
      {QTime(10, 0, 0, 600), QTime(10, 0, 0, 700), 0},      // start rounded up to 10:00:01
      {QTime(10, 0, 0), QTime(10, 0, 59, 999), 0},          //
      {QTime(10, 0, 0), QTime(10, 1, 0), 1},                //
      {QTime(10, 0, 0), QTime(10, 12, 30), 12},             //
      {QTime(23, 55, 0), QTime(0, 5, 0), 10},               // across midnight
      {QTime(23, 59, 59, 700), QTime(23, 59, 59, 800), 0},  // start rounded to 00:00:00
      {QTime(23, 59, 59, 700), QTime(0, 1, 0), 1},          //
      {QTime(8, 0, 0), QTime(20, 0, 0), 720},               //
  };
  for (const Case& c : cases) {
    EXPECT_EQ(minutesSince(secondsSinceMidnight(c.start), c.now), c.minutes)
        << c.start.toString("hh:mm:ss.zzz").toStdString() << " "
        << c.now.toString("hh:mm:ss.zzz").toStdString();
  }
}

TEST(Calendar, EraDateText) {
  struct Case {
    QDate date;
    const char* text;
  };
  const Case cases[] = {
      {QDate(2004, 2, 10), "平成16年 2月 10日（火）"},
      {QDate(2019, 4, 30), "平成31年 4月 30日（火）"},
      {QDate(2019, 5, 1), "令和1年 5月 01日（水）"},
      {QDate(2026, 12, 10), "令和8年 12月 10日（木）"},
      {QDate(1989, 1, 7), "昭和64年 1月 07日（土）"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eraDateText(c.date), QString::fromUtf8(c.text)) << c.date.toString().toStdString();
  }
}

// The short forms are built by hand for speed; they must say what the format strings say.
TEST(Calendar, ShortFormsMatchTheirFormats) {
  // Every day of 1890..2200, and a sample of the rest of the years 1..9999.
  for (QDate d(1, 1, 1); d <= QDate(9999, 12, 31);
       d = d.addDays(d.year() >= 1890 && d.year() <= 2200 ? 1 : 997)) {
    ASSERT_EQ(shortDateText(d), d.toString(QStringLiteral("yyyy/MM/dd"))) << d.toJulianDay();
  }
  EXPECT_EQ(shortDateText(QDate(9999, 12, 31)), QStringLiteral("9999/12/31"));
  EXPECT_EQ(shortDateText(QDate(2026, 12, 10)), QStringLiteral("2026/12/10"));
  EXPECT_EQ(shortDateText(QDate()), QString());
  for (int s = 0; s < 86'400; ++s) {
    const QTime t = QTime(0, 0).addSecs(s);
    ASSERT_EQ(shortTimeText(t), t.toString(QStringLiteral("H:mm:ss"))) << s;
  }
  EXPECT_EQ(shortTimeText(QTime(9, 5, 3)), QStringLiteral("9:05:03"));
  EXPECT_EQ(shortTimeText(QTime()), QString());
}

}  // namespace
}  // namespace tavelo::platform
