#include "roster_menu/roster_list.h"

#include "core/shared_state.h"
#include "storage/roster.h"
#include "storage/text_items.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace tavelo::roster_menu {

namespace {

const QChar kWideBlank(0x3000);

struct Sums {
  qint64 todayDrills = 0;
  qint64 todayPoints = 0;
  qint64 drillsSoFar = 0;
  qint64 pointsSoFar = 0;
};

Sums sumsOf(const SharedState& state, int student) {
  Sums sums;
  double todayDrills = 0;
  for (int level = 1; level <= kMaxLevel; ++level) {
    todayDrills += state.todayCount(student, level);
    sums.todayPoints += state.todayPoints(student, level);
    sums.drillsSoFar += state.completedCount(student, level);
    sums.pointsSoFar += state.totalPoints(student, level);
  }
  sums.todayDrills = std::llround(todayDrills);
  return sums;
}

// How a figure is written: a sum that is not 0 right-aligned (pad blanks, the last `width`
// characters) and followed by its unit; a sum of 0 as the given blanks, so that the columns
// of the list stay aligned even for a number too long for its field.
struct Figure {
  int pad;
  int width;
  QStringView unit;
  QStringView none;
};
constexpr Figure kTodayDrills{2, 3, u"回", u"     "};
constexpr Figure kTodayPoints{3, 4, u"", u"  　"};
constexpr Figure kDrillsSoFar{6, 5, u"回", u"     　"};
constexpr Figure kPointsSoFar{6, 7, u"", u"       "};

// A key is written into a buffer of its own and made a string once: the list writes
// thousands of them.
class KeyWriter {
 public:
  void add(QChar c) { buffer_[size_++] = c; }
  void add(QStringView text) {
    Q_ASSERT(size_ + text.size() <= static_cast<qsizetype>(buffer_.size()));
    std::copy(text.begin(), text.end(), buffer_.begin() + size_);
    size_ += text.size();
  }
  void addNumber(qint64 value) {
    std::array<QChar, 24> digits;
    add(decimal(value, digits));
  }
  void addFigure(qint64 sum, const Figure& figure) {
    if (sum == 0) {
      add(figure.none);
      return;
    }
    std::array<QChar, 24> digits;
    size_ = storage::writeRightField(buffer_.data() + size_, decimal(sum, digits), figure.pad,
                                     figure.width) -
            buffer_.data();
    add(figure.unit);
  }
  [[nodiscard]] QString text() const { return QString(buffer_.data(), size_); }

 private:
  // The digits of value at the end of digits.
  static QStringView decimal(qint64 value, std::array<QChar, 24>& digits) {
    std::size_t first = digits.size();
    const bool negative = value < 0;
    quint64 left = negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    do {
      digits[--first] = QChar(u'0' + static_cast<char16_t>(left % 10));
      left /= 10;
    } while (left != 0);
    if (negative) digits[--first] = QChar(u'-');
    return {digits.data() + first, digits.data() + digits.size()};
  }

  std::array<QChar, 96> buffer_;
  qsizetype size_ = 0;
};

QString figureText(qint64 sum, const Figure& figure) {
  KeyWriter text;
  text.addFigure(sum, figure);
  return text.text();
}

struct Row {
  QString key;
  QString folded;  // the key case-folded: the list sorts as text, ignoring case
  int grade = 0;
};

}  // namespace

StudentFigures studentFigures(const SharedState& state, int student) {
  const Sums sums = sumsOf(state, student);
  StudentFigures figures;
  figures.todayDrills = figureText(sums.todayDrills, kTodayDrills);
  figures.todayPoints = figureText(sums.todayPoints, kTodayPoints);
  figures.drillsSoFar = figureText(sums.drillsSoFar, kDrillsSoFar);
  figures.pointsSoFar = figureText(sums.pointsSoFar, kPointsSoFar);
  return figures;
}

int nameColumnWidth(int displayMode, int grade) {
  if (displayMode == kPointsTodayAndSoFar) {
    return 9;
  }
  return grade <= 0 ? 11 : 9;
}

QString buildKey(const SharedState& state, const RosterEntry& entry, int displayMode) {
  const int grade = state.schoolYear - entry.baseYear - 6;
  const QString code = storage::gradeShortCode(grade);
  const int width = nameColumnWidth(displayMode, grade);
  // A name longer than its column is cut: the line must keep the code and the name first,
  // the figures after them and the number at the end.
  const qsizetype nameRoom = std::max<qsizetype>(0, width - code.size() - 1);
  const QStringView name = storage::trimmedBlanks(entry.name).left(nameRoom);
  const qsizetype filler = std::max<qsizetype>(0, width - (code.size() + 1 + name.size()));

  KeyWriter key;
  // The base year always takes four characters, so that the list sorts by it.
  const int year = std::clamp<int>(entry.baseYear, 0, 9999);
  for (int unit = 1000; unit >= 1; unit /= 10) key.add(QChar(u'0' + (year / unit) % 10));
  key.add(code);
  key.add(QChar(u' '));
  key.add(name);
  for (qsizetype i = 0; i < filler; ++i) key.add(kWideBlank);

  const Sums sums = sumsOf(state, entry.number);
  switch (displayMode) {
    case kDrillsTodayAndSoFar:
      key.addFigure(sums.todayDrills, kTodayDrills);
      key.add(QChar(u'/'));
      key.addFigure(sums.drillsSoFar, kDrillsSoFar);
      break;
    case kTodayPointsAndDrills:
      key.addFigure(sums.todayPoints, kTodayPoints);
      key.add(QChar(u'/'));
      key.addFigure(sums.todayDrills, kTodayDrills);
      break;
    case kSoFarPointsAndDrills:
      key.addFigure(sums.pointsSoFar, kPointsSoFar);
      key.add(QChar(u'/'));
      key.addFigure(sums.drillsSoFar, kDrillsSoFar);
      break;
    default:  // kPointsTodayAndSoFar
      key.addFigure(sums.todayPoints, kTodayPoints);
      key.add(QChar(u'/'));
      key.addFigure(sums.pointsSoFar, kPointsSoFar);
      break;
  }
  key.add(QChar(u'*'));
  key.addNumber(entry.number);
  return key.text();
}

QString lineOfKey(const QString& key) {
  return key.mid(4, key.lastIndexOf(u'*') - 4);
}

QString entryOfKey(const QString& key) {
  return key.mid(4);
}

int studentOfEntry(const QString& entry) {
  // The number follows the last "*": a "*" inside a name must not pick another student.
  const qsizetype star = entry.lastIndexOf(u'*');
  if (star < 0) {
    return -1;
  }
  bool ok = false;
  const int number = entry.mid(star + 1).toInt(&ok);
  return ok && validStudent(number) ? number : -1;
}

RosterListing buildRosterListing(const SharedState& state, int displayMode,
                                 const QString& gradeFilter) {
  std::vector<Row> rows;
  rows.reserve(state.roster.size());
  for (const RosterEntry& entry : state.roster) {
    QString key = buildKey(state, entry, displayMode);
    QString folded = key.toCaseFolded();  // the same string when nothing folds
    rows.push_back({std::move(key), std::move(folded), state.schoolYear - entry.baseYear - 6});
  }
  // The hidden key list sorts as text, ignoring case: the case-folded keys compared as they
  // stand give that order (checked against the case-insensitive comparison in the tests).
  std::vector<std::size_t> order(rows.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return rows[a].folded < rows[b].folded; });

  RosterListing listing;
  listing.lines.reserve(static_cast<qsizetype>(rows.size()) + 1);
  listing.keys.reserve(static_cast<qsizetype>(rows.size()));
  listing.entries.reserve(static_cast<qsizetype>(rows.size()));
  listing.lines.append(separatorLine());
  for (const std::size_t i : order) {
    listing.keys.append(rows[i].key);
  }
  const storage::GradeFilter filter(gradeFilter);
  // Walked backwards: the youngest come first.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const Row& row = rows[*it];
    if (filter.matches(row.grade)) {
      listing.lines.append(lineOfKey(row.key));
      listing.entries.append(entryOfKey(row.key));
    }
  }
  return listing;
}

}  // namespace tavelo::roster_menu
