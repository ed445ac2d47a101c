#pragma once

#include "platform/result.h"
#include "storage/results_file.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace tavelo::demo {

// How many days of drills the demo's results file holds: six weeks ending today.
inline constexpr int kHistoryDays = 42;
// The seed tavelo-make-demo uses, so that every demo tells the same story.
inline constexpr quint32 kHistorySeed = 21;

// Six weeks of invented drills of the pupils of the installation under root (made by
// createDemoInstallation): every listed pupil of the roster but the teacher starts on level 1
// and, some sooner, some later, moves up once the level's criteria (count and points within
// the pass window) are met, taking less time the more they practise, with now and then a drill
// that runs out of time. Past drills fall on lesson times of school days; today nine pupils
// drilled within the hour before now (before the end of the last lesson when now is
// later), one of them a level beyond its overdoing limits. Nothing is dated after now, nor
// before today's midnight when now is just after it. The records come in the order they were
// drilled, with the site code of the shared configuration, and are the same for the same seed
// and moment. An Error when the installation cannot be read.
[[nodiscard]] Result<std::vector<storage::ResultRecord>> demoHistory(const QString& root,
                                                                     const QDateTime& now,
                                                                     quint32 seed);

// Replaces the (new, empty) results file of the installation under root with demoHistory.
[[nodiscard]] Status writeDemoHistory(const QString& root, const QDateTime& now,
                                      quint32 seed = kHistorySeed);

}  // namespace tavelo::demo
