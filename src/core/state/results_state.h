#pragma once

#include "core/state/tables.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <vector>

namespace tavelo {

// One drill of the results file as the statistics use it.
struct LoadedResult {
  double date = 0;       // day serial (midnight)
  double timeOfDay = 0;  // fraction of a day
  qint16 student = 0;
  qint16 level = 0;
  qint32 drillTime = 0;
};

inline constexpr int kLoadedCapacity = 20000;

// The loaded results list (newest records, at most kLoadedCapacity) and the best times.
struct ResultsState {
  std::vector<LoadedResult> loadedResults;
  // How many entries of loadedResults came from the results file; the rest are this
  // computer's drills still waiting in its outbox.
  std::size_t loadedFromFile = 0;
  // This computer's outbox folder (storage/outbox.h), ending in "/"; empty: drills are
  // appended straight to the results file.
  QString outboxFolder;
  // What the last load read: the file's record count and the bytes of its newest records.
  qint64 loadedRecordCount = -1;
  QByteArray loadedBytes;
  StudentLevelTable<qint32> bestTime{kTimedOut};
  LevelTable<qint32> levelBestTime{};
  // Set when the last load left out records that the tables cannot hold; the screen that
  // triggered the load shows it once per start.
  QString resultsWarning;
  bool resultsWarningShown = false;
};

}  // namespace tavelo
