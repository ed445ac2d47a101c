#include "hub/reports.h"

#include "core/shared_state.h"
#include "hub/rankings.h"
#include "platform/calendar.h"
#include "roster_menu/roster_list.h"
#include "storage/roster.h"
#include "storage/statistics.h"
#include "storage/text_items.h"

#include <algorithm>

namespace tavelo::hub {

namespace {

// Ranks are ranks in the whole group: every listed student takes a position, and with no
// grade filter every one of them has a line to read the figures from.
const QString kWholeGroup = QStringLiteral("全学年");

double serialOf(const QDateTime& now) {
  return platform::daySerial(now.date()) + platform::dayFraction(now.time());
}

QString passDaysText(const AnyValue& days) {
  return days.isNumber() ? QString::number(days.number(), 'g', 15) : days.text().trimmed();
}

QString rankCell(const QString& rank) {
  bool ok = false;
  const int n = rank.trimmed().toInt(&ok);
  return ok && n > 0 ? QString::number(n) + QStringLiteral("位") : QStringLiteral("－");
}

QString secondsCell(qint64 seconds) {
  return QString::number(seconds) + QStringLiteral("秒");
}

}  // namespace

PupilReport pupilReport(const SharedState& state, int student, const QDateTime& now) {
  PupilReport report;
  report.student = student;
  report.siteName = state.siteName.trimmed();
  report.date = platform::eraDateText(now.date());
  if (!validStudent(student) || student == 0) return report;
  const auto n = static_cast<std::size_t>(student);
  report.name = storage::trimBlanks(state.rosterNames[n]);
  report.gradeLabel = state.rosterGradeLabels[n];
  const ListContext group(state, kWholeGroup);
  const double nowSerial = serialOf(now);
  for (int level = 1; level <= std::min<int>(state.levelCount, kMaxLevel); ++level) {
    BandFigures band = bandFigures(state, level, student, true, nowSerial);
    const int completed = state.completedCount(student, level);
    if (completed == 0 && band.own.empty()) continue;
    band.ranks = rankFigures(pointRanking(group, level, PointsOrder::kSoFar, Lines::kWhenShown),
                             timeRanking(group, level, Lines::kWhenShown), student);
    PupilLevelRow row;
    row.level = level;
    row.levelName = state.levelNames[static_cast<std::size_t>(level)];
    row.drillsSoFar = completed;
    row.passWindowDrills = state.passWindowCount(student, level);
    row.passDays = passDaysText(state.criteriaPassDays[static_cast<std::size_t>(level)]);
    row.points = state.totalPoints(student, level);
    row.bestTime = state.bestTime(student, level);
    // The average the graph shows beside the band, so that table and band agree: drills that
    // ran out of time are not in it.
    row.averageTime = band.count == 0 ? 0 : band.ownSum / band.count;
    row.timeRank = band.ranks.timeRank;
    row.pointRank = band.ranks.pointRank;
    row.cleared = storage::levelCleared(state, student, level);
    row.band = std::move(band);
    report.rows.push_back(std::move(row));
  }
  return report;
}

QStringList pupilReportHeader() {
  return {
      QStringLiteral("レベル"),     QStringLiteral("今までの回数"), QStringLiteral("最近の回数"),
      QStringLiteral("ポイント"),   QStringLiteral("最高タイム"),   QStringLiteral("平均タイム"),
      QStringLiteral("タイム順位"), QStringLiteral("ポイント順位"), QStringLiteral("合格")};
}

QStringList pupilReportCells(const PupilLevelRow& row) {
  const bool hasBest = row.bestTime < kGraphCountedBelow;
  return {row.levelName,
          QString::number(row.drillsSoFar) + QStringLiteral("回"),
          QStringLiteral("%1回（%2日）").arg(row.passWindowDrills).arg(row.passDays),
          QString::number(row.points) + QStringLiteral("点"),
          hasBest ? secondsCell(row.bestTime) : QStringLiteral("－"),
          row.averageTime > 0 ? secondsCell(row.averageTime) : QStringLiteral("－"),
          rankCell(row.timeRank),
          rankCell(row.pointRank),
          row.cleared ? QStringLiteral("◎合格") : QString()};
}

std::vector<GraphBand> pupilReportBands(const SharedState& state, const PupilReport& report) {
  std::vector<GraphBand> bands;
  for (const PupilLevelRow& row : report.rows) {
    bands.push_back(
        {QString(), state.programTitle + QStringLiteral(" ") + row.levelName, row.band});
  }
  return bands;
}

ClassSummary classSummary(const SharedState& state, const QString& gradeFilter,
                          const QDateTime& now) {
  ClassSummary summary;
  summary.siteName = state.siteName.trimmed();
  summary.date = platform::eraDateText(now.date());
  summary.gradeFilter = gradeFilter;
  const int levels = std::min<int>(state.levelCount, kMaxLevel);
  for (int level = 1; level <= levels; ++level) {
    summary.levelNames.append(state.levelNames[static_cast<std::size_t>(level)]);
  }
  const roster_menu::RosterListing listing =
      roster_menu::buildRosterListing(state, roster_menu::kDrillsTodayAndSoFar, gradeFilter);
  for (const QString& entry : listing.entries) {
    const int student = roster_menu::studentOfEntry(entry);
    if (student <= 0 || !validStudent(student)) continue;
    const auto n = static_cast<std::size_t>(student);
    SummaryRow row;
    row.student = student;
    row.gradeLabel = state.rosterGradeLabels[n];
    row.name = storage::trimBlanks(state.rosterNames[n]);
    for (int level = 1; level <= levels; ++level) {
      row.cells.push_back({state.completedCount(student, level), state.totalPoints(student, level),
                           storage::levelCleared(state, student, level)});
    }
    summary.rows.push_back(std::move(row));
  }
  return summary;
}

QString summaryCellText(const SummaryCell& cell) {
  if (cell.drills == 0 && cell.points == 0) return QStringLiteral("－");
  return (cell.cleared ? QStringLiteral("◎") : QString()) + QString::number(cell.drills) +
         QStringLiteral("/") + QString::number(cell.points);
}

std::vector<PageRows> summaryPages(int rowCount, int rowsPerPage) {
  std::vector<PageRows> pages;
  const int per = std::max(rowsPerPage, 1);
  for (int first = 0; first < rowCount; first += per) {
    pages.push_back({first, std::min(rowCount, first + per)});
  }
  // An empty class still prints its header.
  if (pages.empty()) pages.push_back({0, 0});
  return pages;
}

}  // namespace tavelo::hub
