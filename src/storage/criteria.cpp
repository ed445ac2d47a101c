/*
 * Moves the level criteria table between its code page 932 text file and SharedState's per-level
 * arrays. loadCriteria parses each twelve-item line into a CriteriaRow, the header line included
 * as entry 0, and stores the rows only after the whole file has parsed. saveCriteria rebuilds the
 * lines from the state and writes them after a header made from criteriaHeaderTitles.
 * readCriteriaRows, implausibleCriteria and criteriaFileText work on the rows as plain texts, so
 * an editor can read, check and write them back without touching the state.
 */
#include "storage/criteria.h"

#include "core/shared_state.h"
#include "storage/file_names.h"
#include "storage/item_file.h"
#include "storage/sjis.h"
#include "storage/statistics.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace tavelo::storage {

namespace {

// One parsed line in the types of SharedState's criteria arrays: columns 1..5 become numbers, the
// last seven stay AnyValue.
struct CriteriaRow {
  qint32 targetTime = 0;
  qint32 minimumTime = 0;
  qint32 clearPoints = 0;
  qint16 clearCount = 0;
  float pointFactor = 0;
  std::array<AnyValue, 7> anyColumns{};  // columns 6..12
};

// Values outside qint16 are pinned to its ends rather than wrapped: 40000 becomes 32767, -40000
// becomes -32768.
qint16 toInt16(const QString& item) {
  const int value = itemToInt(item);
  return static_cast<qint16>(std::clamp(value, -32768, 32767));
}

// items must hold at least twelve texts; take(kCriteriaColumns, ...) guarantees that for every row
// loadCriteria passes in.
CriteriaRow parseRow(const QStringList& items) {
  CriteriaRow row;
  row.targetTime = itemToInt(items[0]);
  row.minimumTime = itemToInt(items[1]);
  row.clearPoints = itemToInt(items[2]);
  row.clearCount = toInt16(items[3]);
  row.pointFactor = static_cast<float>(leadingNumber(items[4]));
  for (std::size_t k = 0; k < row.anyColumns.size(); ++k) {
    row.anyColumns[k] = AnyValue(items[5 + static_cast<qsizetype>(k)]);
  }
  return row;
}

// level is the row's index in the file, so the header line lands in entry 0 and level N's line in
// entry N.
void store(SharedState& s, int level, const CriteriaRow& row) {
  s.criteriaTargetTime[level] = row.targetTime;
  s.criteriaMinimumTime[level] = row.minimumTime;
  s.criteriaClearPoints[level] = row.clearPoints;
  s.criteriaClearCount[level] = row.clearCount;
  s.criteriaPointFactor[level] = row.pointFactor;
  s.criteriaOverdoCount[level] = row.anyColumns[0];
  s.criteriaOverdoPoints[level] = row.anyColumns[1];
  s.criteriaPassDays[level] = row.anyColumns[2];
  s.criteriaOverdoDays[level] = row.anyColumns[3];
  s.criteriaSpare10[level] = row.anyColumns[4];
  s.criteriaSpare11[level] = row.anyColumns[5];
  s.criteriaSpare12[level] = row.anyColumns[6];
}

// The shortest text that reads back as the same float: 1.2 stays "1.2".
QString numberText(float value) {
  std::array<char, 32> buffer{};
  // A float's shortest text fits well within 32 characters, so the conversion has room; result.ptr
  // marks where the text ends.
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

}  // namespace

Status loadCriteria(SharedState& state, const QString& path) {
  auto file = ItemFile::open(path, kTableFileLimit);
  if (!file) {
    return file.error();
  }
  // Rows are gathered first and stored only after the whole file has parsed, so a short or
  // overlong file leaves the state unchanged.
  std::vector<CriteriaRow> rows;
  while (!file->atEnd()) {
    // The check runs only while text remains: kLevelSlots lines (header and levels) are accepted,
    // and the error names the line after the last one read.
    if (rows.size() == kLevelSlots) {
      return Error{
          QStringLiteral("%1\n%2 行目: 行が多すぎます（見出しとレベル 1〜%3 の %4 行までです）")
              .arg(path)
              .arg(file->line() + 1)
              .arg(kMaxLevel)
              .arg(kLevelSlots)};
    }
    auto items = file->take(kCriteriaColumns, QStringLiteral("条件"));
    if (!items) {
      return items.error();
    }
    rows.push_back(parseRow(*items));
  }
  for (std::size_t level = 0; level < rows.size(); ++level) {
    store(state, static_cast<int>(level), rows[level]);
  }
  return std::nullopt;
}

const QStringList& criteriaHeaderTitles() {
  static const QStringList titles{QStringLiteral("目標Time"),
                                  QStringLiteral("最低Time"),
                                  QStringLiteral("ｸﾘｱﾎﾟｲﾝﾄ"),
                                  QStringLiteral("ｸﾘｱ回数"),
                                  QStringLiteral("ﾎﾟｲﾝﾄ倍率"),
                                  QStringLiteral("禁回"),
                                  QStringLiteral("禁点"),
                                  QStringLiteral("判期間"),
                                  QStringLiteral("禁期間"),
                                  QString(),
                                  QString(),
                                  QString()};
  return titles;
}

Result<std::vector<QStringList>> readCriteriaRows(const QString& path) {
  auto file = ItemFile::open(path, kTableFileLimit);
  if (!file) {
    return file.error();
  }
  std::vector<QStringList> rows;
  // The first group of twelve items is the header line; it is read so the items after it line up,
  // then dropped.
  bool header = true;
  while (!file->atEnd()) {
    auto items = file->take(kCriteriaColumns, QStringLiteral("条件"));
    if (!items) {
      return items.error();
    }
    if (!header) {
      rows.push_back(std::move(*items));
    }
    header = false;
  }
  return rows;
}

std::vector<CriteriaFinding> implausibleCriteria(const std::vector<QStringList>& rows) {
  // What each numeric column holds: 32-bit times and points, a 16-bit count, the factor,
  // and the "any" columns, which the rules take as numbers.
  constexpr double kInt32 = 2147483647.0;
  constexpr std::array<double, 9> kLargest{kInt32, kInt32, kInt32, 32767.0, 0,
                                           kInt32, kInt32, kInt32, kInt32};
  // A factor above kMaxDrillPoints / kBestBasePoints would give a drill more than kMaxDrillPoints
  // points.
  const double largestFactor = static_cast<double>(kMaxDrillPoints) / kBestBasePoints;
  std::vector<CriteriaFinding> findings;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const QStringList& row = rows[r];
    // Only columns 1..9 are judged, and a row shorter than nine items only as far as it goes; the
    // three untitled columns are never checked.
    for (int column = 1; column <= 9 && column <= row.size(); ++column) {
      const QString text = row.at(column - 1).trimmed();
      const AnyValue value(text);
      if (!value.isNumber() && leadingNumber(text) == 0) continue;  // text or empty: 0
      // A text that is not a number but has a nonzero leading number is judged by that leading
      // number.
      const double number = value.isNumber() ? value.number() : leadingNumber(text);
      const QString title = criteriaHeaderTitles().at(column - 1);
      QString problem;
      if (number < 0) {
        problem = QStringLiteral("「%1」%2 が負の値です").arg(title, text);
      } else if (column == 5 && number > largestFactor) {
        problem = QStringLiteral("「%1」%2 では 1 回のポイントが %3 点を超えます")
                      .arg(title, text)
                      .arg(kMaxDrillPoints);
      } else if (column != 5 && number > kLargest[static_cast<std::size_t>(column - 1)]) {
        // kLargest[4] is never read, since column 5 takes the branch above; the limit is printed
        // in fixed notation, 2147483647 rather than an exponent.
        problem = QStringLiteral("「%1」%2 が大きすぎます（%3 まで）")
                      .arg(title, text)
                      .arg(kLargest[static_cast<std::size_t>(column - 1)], 0, 'f', 0);
      }
      if (!problem.isEmpty()) {
        // Row 0 of rows is level 1 because readCriteriaRows drops the header, so r + 1 is the
        // level.
        findings.push_back({static_cast<int>(r) + 1, column, problem});
      }
    }
  }
  return findings;
}

QString criteriaFileText(const std::vector<QStringList>& rows) {
  // The three empty titles still produce their commas, so the header has twelve fields like every
  // row.
  QString text = criteriaHeaderTitles().join(u',') + QStringLiteral("\r\n");
  for (const QStringList& row : rows) {
    // Unquoted, as the other programs of the installation expect.
    text += row.join(u',') + QStringLiteral("\r\n");
  }
  return text;
}

Status saveCriteria(const SharedState& s, const QString& path, int lastLevel) {
  std::vector<QStringList> rows;
  // Entry 0 holds the header line and is not written from the state; levels beyond kMaxLevel are
  // cut, and a lastLevel below 1 writes only the header.
  for (int l = 1; l <= std::min(lastLevel, kMaxLevel); ++l) {
    rows.push_back(
        {QString::number(s.criteriaTargetTime[l]), QString::number(s.criteriaMinimumTime[l]),
         QString::number(s.criteriaClearPoints[l]), QString::number(s.criteriaClearCount[l]),
         numberText(s.criteriaPointFactor[l]), s.criteriaOverdoCount[l].text(),
         s.criteriaOverdoPoints[l].text(), s.criteriaPassDays[l].text(),
         s.criteriaOverdoDays[l].text(), s.criteriaSpare10[l].text(), s.criteriaSpare11[l].text(),
         s.criteriaSpare12[l].text()});
  }
  return writeSjisFile(path, criteriaFileText(rows));
}

}  // namespace tavelo::storage
