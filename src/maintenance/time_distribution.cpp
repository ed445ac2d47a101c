#include "maintenance/time_distribution.h"

#include "core/state/tables.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace tavelo::maintenance {

namespace {

using Buckets = std::array<int, kTimeBuckets>;

int bucketOf(qint32 time, int last) {
  return std::clamp(time / 10, 0, last);
}

// Unit of one star: a tenth of the largest bucket, truncated, and at least 1.
int starUnit(const Buckets& counts) {
  return std::max(1, *std::max_element(counts.begin(), counts.end()) / 10);
}

QStringList bucketLines(QString heading, const Buckets& counts, int unit) {
  QStringList lines{std::move(heading)};
  lines.reserve(kTimeBuckets + 1);
  for (int b = 0; b < kTimeBuckets; ++b) {
    // Rounded to the nearest whole star, halves up.
    const int stars = (2 * counts[static_cast<std::size_t>(b)] + unit) / (2 * unit);
    lines.append(QString::number(10 * b).rightJustified(4, u' ') + u'～' + QString(stars, u'★'));
  }
  return lines;
}

const Buckets& levelCounts(const std::array<Buckets, kDistributionLevels>& table, int level) {
  static const Buckets kNone{};
  return level >= 0 && level < kDistributionLevels ? table[static_cast<std::size_t>(level)] : kNone;
}

}  // namespace

TimeDistribution countDrillTimes(const std::vector<storage::ResultRecord>& records) {
  TimeDistribution d;
  // Each student's smallest time per level; a student without a drill keeps the maximum.
  // (Wider than a drill time, so that no record holds it.)
  constexpr qint64 kNoTime = std::numeric_limits<qint64>::max();
  std::vector<qint64> best(static_cast<std::size_t>(kDistributionLevels) * kStudentSlots, kNoTime);
  // Students the roster cannot hold (a number above 5000, say) are counted all the same.
  std::map<std::pair<int, int>, qint32> otherBest;
  std::vector<std::size_t> seen;  // the entries of `best` that hold a time, in no order
  for (const storage::ResultRecord& r : records) {
    if (r.level < 1 || r.level >= kDistributionLevels || storage::damagedRecord(r)) continue;
    const auto level = static_cast<std::size_t>(r.level);
    ++d.resultCount[level];
    ++d.allResults[level][static_cast<std::size_t>(bucketOf(r.drillTime, kTimeBuckets - 1))];
    if (!validStudent(r.student)) {
      qint32& b = otherBest.try_emplace({r.level, r.student}, r.drillTime).first->second;
      b = std::min(b, r.drillTime);
      continue;
    }
    const std::size_t at = level * kStudentSlots + static_cast<std::size_t>(r.student);
    if (best[at] == kNoTime) seen.push_back(at);
    best[at] = std::min<qint64>(best[at], r.drillTime);
  }
  const auto countBest = [&](std::size_t level, qint32 time) {
    ++d.bestTimes[level][static_cast<std::size_t>(bucketOf(time, kBestTimeLastBucket))];
  };
  for (const std::size_t at : seen) {
    countBest(at / kStudentSlots, static_cast<qint32>(best[at]));
  }
  for (const auto& [key, time] : otherBest) countBest(static_cast<std::size_t>(key.first), time);
  return d;
}

QStringList allResultsLines(const TimeDistribution& d, int level) {
  const Buckets& counts = levelCounts(d.allResults, level);
  const int unit = starUnit(counts);
  const int drills = level >= 0 && level < kDistributionLevels
                         ? d.resultCount[static_cast<std::size_t>(level)]
                         : 0;
  return bucketLines(
      QStringLiteral("レベル%1 今まで%2回  （★=%3）").arg(level).arg(drills).arg(unit), counts,
      unit);
}

QStringList bestTimeLines(const TimeDistribution& d, int level) {
  const Buckets& counts = levelCounts(d.bestTimes, level);
  const int unit = starUnit(counts);
  return bucketLines(QStringLiteral("レベル%1 （★=%2）").arg(level).arg(unit), counts, unit);
}

}  // namespace tavelo::maintenance
