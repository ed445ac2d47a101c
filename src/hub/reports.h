#pragma once

#include "hub/results_graph.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavelo {
struct SharedState;
}

namespace tavelo::hub {

// The printed reports' contents, built from the statistics and the hub's list builders
// without widgets: the pupil report (one pupil, one line per level with drills) and the
// class summary (every listed pupil by level).

// One level of a pupil report.
struct PupilLevelRow {
  int level = 0;
  QString levelName;
  int drillsSoFar = 0;  // completed drills
  int passWindowDrills = 0;
  QString passDays;             // the level's pass window in days, as the criteria hold it
  qint64 points = 0;            // points so far
  qint32 bestTime = kTimedOut;  // kTimedOut: none
  qint64 averageTime = 0;       // the graph's own average; 0 when no drill is counted
  QString timeRank;             // as the graph reads it: a number, "---" or empty
  QString pointRank;
  bool cleared = false;
  BandFigures band;  // the graph band of the level
};

struct PupilReport {
  int student = 0;
  QString siteName;
  QString name;
  QString gradeLabel;
  QString date;  // the printing day, in the era form
  std::vector<PupilLevelRow> rows;
};

// The report of student: every level up to levelCount on which the student has a drill,
// ranked within the whole listed roster (the grade filter hides lines, not ranks).
[[nodiscard]] PupilReport pupilReport(const SharedState& state, int student, const QDateTime& now);

[[nodiscard]] QStringList pupilReportHeader();
// The printed cells of a row, in the order of pupilReportHeader.
[[nodiscard]] QStringList pupilReportCells(const PupilLevelRow& row);

// The graph bands of a report's levels, without the name (the heading carries it).
[[nodiscard]] std::vector<GraphBand> pupilReportBands(const SharedState& state,
                                                      const PupilReport& report);

// One pupil of the class summary: drills so far and points per level 1..levelCount.
struct SummaryCell {
  int drills = 0;
  qint64 points = 0;
  bool cleared = false;
};
struct SummaryRow {
  int student = 0;
  QString gradeLabel;
  QString name;
  std::vector<SummaryCell> cells;  // levels 1..levelCount
};
struct ClassSummary {
  QString siteName;
  QString date;
  QString gradeFilter;
  QStringList levelNames;  // levels 1..levelCount
  std::vector<SummaryRow> rows;
};

// Every listed student whose grade passes gradeFilter, in the order of the name list
// (youngest first).
[[nodiscard]] ClassSummary classSummary(const SharedState& state, const QString& gradeFilter,
                                        const QDateTime& now);

// "◎12/340" for a cleared level, "12/340", or "－" when the pupil has nothing there.
[[nodiscard]] QString summaryCellText(const SummaryCell& cell);

// The rows of each page when rowsPerPage rows fit under the header: [first, end) pairs.
struct PageRows {
  int first = 0;
  int end = 0;
};
[[nodiscard]] std::vector<PageRows> summaryPages(int rowCount, int rowsPerPage);

}  // namespace tavelo::hub
