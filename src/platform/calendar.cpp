#include "platform/calendar.h"

#include <array>
#include <cmath>

namespace tavelo::platform {

namespace {

const QDate kSerialEpoch(1899, 12, 30);

struct Era {
  QDate start;
  const char* name;
};

// Newest first; the first era that has begun on a date names it.
const std::array<Era, 5> kEras{{
    {QDate(2019, 5, 1), "令和"},
    {QDate(1989, 1, 8), "平成"},
    {QDate(1926, 12, 25), "昭和"},
    {QDate(1912, 7, 30), "大正"},
    {QDate(1868, 1, 25), "明治"},
}};

}  // namespace

double daySerial(QDate date) {
  return static_cast<double>(kSerialEpoch.daysTo(date));
}

QDate dateFromSerial(double serial) {
  // Before 1899-12-30 the whole part counts back and the fraction is still the time of day:
  // -5.1 is 1899-12-25 at 2:24.
  return kSerialEpoch.addDays(static_cast<qint64>(std::trunc(serial)));
}

double dayFraction(QTime time) {
  return time.msecsSinceStartOfDay() / 86'400'000.0;
}

QTime timeFromFraction(double fraction) {
  if (!std::isfinite(fraction)) return {};
  const double part = std::fabs(fraction - std::trunc(fraction));
  // To the nearest second, as times are shown: 12:02:19.6 is 12:02:20, and a time within
  // half a second of midnight is 0:00:00.
  const auto seconds = static_cast<int>(std::llround(part * 86'400.0)) % 86'400;
  return QTime::fromMSecsSinceStartOfDay(seconds * 1000);
}

int secondsSinceMidnight(QTime time) {
  return (time.msecsSinceStartOfDay() + 500) / 1000;
}

int minutesSince(int startSeconds, QTime now) {
  constexpr int kSecondsPerDay = 24 * 60 * 60;
  int elapsed = now.msecsSinceStartOfDay() / 1000 - startSeconds;
  if (elapsed < -kSecondsPerDay / 2) {
    elapsed += kSecondsPerDay;  // started before midnight
  } else if (elapsed < 0) {
    elapsed = 0;  // the start was rounded up past the current second
  }
  return elapsed / 60;
}

QString weekdayText(QDate date) {
  static const std::array<const char*, 7> names{"月", "火", "水", "木", "金", "土", "日"};
  return QString::fromUtf8(names.at(static_cast<std::size_t>(date.dayOfWeek() - 1)));
}

QString eraDateText(QDate date) {
  QString era;
  int eraYear = date.year();
  for (const Era& e : kEras) {
    if (date >= e.start) {
      era = QString::fromUtf8(e.name);
      eraYear = date.year() - e.start.year() + 1;
      break;
    }
  }
  return QStringLiteral("%1%2年 %3月 %4日（%5）")
      .arg(era)
      .arg(eraYear)
      .arg(date.month())
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(weekdayText(date));
}

namespace {

// Writes n as `width` digits, zero-padded, and returns the position after them.
char16_t* digits(char16_t* at, int n, int width) {
  for (int i = width - 1; i >= 0; --i, n /= 10) at[i] = static_cast<char16_t>(u'0' + n % 10);
  return at + width;
}

}  // namespace

// Lists show thousands of these: built digit by digit rather than through a format string.
QString shortDateText(QDate date) {
  if (!date.isValid() || date.year() < 1 || date.year() > 9999) {
    return date.toString(QStringLiteral("yyyy/MM/dd"));
  }
  char16_t text[10];
  char16_t* at = digits(text, date.year(), 4);
  *at++ = u'/';
  at = digits(at, date.month(), 2);
  *at++ = u'/';
  digits(at, date.day(), 2);
  return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString shortTimeText(QTime time) {
  if (!time.isValid()) return {};
  char16_t text[8];
  char16_t* at = text;
  if (time.hour() >= 10) *at++ = static_cast<char16_t>(u'0' + time.hour() / 10);
  *at++ = static_cast<char16_t>(u'0' + time.hour() % 10);
  *at++ = u':';
  at = digits(at, time.minute(), 2);
  *at++ = u':';
  at = digits(at, time.second(), 2);
  return QString(reinterpret_cast<const QChar*>(text), at - text);
}

}  // namespace tavelo::platform
