#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace tavelo::platform {

// Day serials count days from 1899-12-30 (day 0); the results file stores dates this way.
[[nodiscard]] double daySerial(QDate date);
// The day of a serial: its whole part (a negative serial counts back from 1899-12-30).
[[nodiscard]] QDate dateFromSerial(double serial);
// The time of day as a fraction of a day, 0 <= f < 1.
[[nodiscard]] double dayFraction(QTime time);
// The time of day of a serial's fraction (of a negative serial: its fraction without the
// sign), to the nearest second; invalid when it is not a number.
[[nodiscard]] QTime timeFromFraction(double fraction);
// Whole seconds since midnight, rounded to the nearest second.
[[nodiscard]] int secondsSinceMidnight(QTime time);
// Whole minutes from startSeconds (seconds since midnight, as secondsSinceMidnight gives
// them) to the time now: never negative (the start may have been rounded up into the next
// second), and a session that goes on past midnight keeps counting.
[[nodiscard]] int minutesSince(int startSeconds, QTime now);

// "令和8年 12月 10日（木）": era name and year, month without a leading zero,
// two-digit day, abbreviated weekday in brackets.
[[nodiscard]] QString eraDateText(QDate date);
// Abbreviated Japanese weekday: "月".."日".
[[nodiscard]] QString weekdayText(QDate date);
// Short forms used in lists: "2026/12/10" and "9:05:03".
[[nodiscard]] QString shortDateText(QDate date);
[[nodiscard]] QString shortTimeText(QTime time);

}  // namespace tavelo::platform
