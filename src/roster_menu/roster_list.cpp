#include "roster_menu/roster_list.h"

#include "core/shared_state.h"
#include "storage/roster.h"
#include "storage/text_items.h"

#include <algorithm>
#include <array>
#include <cmath>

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

void appendFigure(QString& out, qint64 sum, const Figure& figure) {
  if (sum == 0) {
    out += figure.none;
    return;
  }
  // The number's digits, written without a string of their own: the list writes thousands.
  std::array<char16_t, 24> digits{};
  std::size_t first = digits.size();
  const bool negative = sum < 0;
  quint64 left = negative ? 0 - static_cast<quint64>(sum) : static_cast<quint64>(sum);
  do {
    digits[--first] = static_cast<char16_t>(u'0' + left % 10);
    left /= 10;
  } while (left != 0);
  if (negative) digits[--first] = u'-';
  storage::appendRightField(out, QStringView(digits.data() + first, digits.data() + digits.size()),
                            figure.pad, figure.width);
  out += figure.unit;
}

QString figureText(qint64 sum, const Figure& figure) {
  QString text;
  appendFigure(text, sum, figure);
  return text;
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

  QString key;
  key.reserve(4 + width + 24);
  // The base year always takes four characters, so that the list sorts by it.
  const int year = std::clamp<int>(entry.baseYear, 0, 9999);
  for (int unit = 1000; unit >= 1; unit /= 10) key += QChar(u'0' + (year / unit) % 10);
  key += code;
  key += u' ';
  key += name;
  for (qsizetype i = 0; i < filler; ++i) key += kWideBlank;

  const Sums sums = sumsOf(state, entry.number);
  switch (displayMode) {
    case kDrillsTodayAndSoFar:
      appendFigure(key, sums.todayDrills, kTodayDrills);
      key += u'/';
      appendFigure(key, sums.drillsSoFar, kDrillsSoFar);
      break;
    case kTodayPointsAndDrills:
      appendFigure(key, sums.todayPoints, kTodayPoints);
      key += u'/';
      appendFigure(key, sums.todayDrills, kTodayDrills);
      break;
    case kSoFarPointsAndDrills:
      appendFigure(key, sums.pointsSoFar, kPointsSoFar);
      key += u'/';
      appendFigure(key, sums.drillsSoFar, kDrillsSoFar);
      break;
    default:  // kPointsTodayAndSoFar
      appendFigure(key, sums.todayPoints, kTodayPoints);
      key += u'/';
      appendFigure(key, sums.pointsSoFar, kPointsSoFar);
      break;
  }
  key += u'*';
  key += QString::number(entry.number);
  return key;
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
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.folded < b.folded; });

  RosterListing listing;
  listing.lines.reserve(static_cast<qsizetype>(rows.size()) + 1);
  listing.keys.reserve(static_cast<qsizetype>(rows.size()));
  listing.entries.reserve(static_cast<qsizetype>(rows.size()));
  listing.lines.append(separatorLine());
  for (const Row& row : rows) {
    listing.keys.append(row.key);
  }
  const storage::GradeFilter filter(gradeFilter);
  // Walked backwards: the youngest come first.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (filter.matches(it->grade)) {
      listing.lines.append(lineOfKey(it->key));
      listing.entries.append(entryOfKey(it->key));
    }
  }
  return listing;
}

}  // namespace tavelo::roster_menu
