/*
 * Rules of a drill that need no screen. They cover the per-level settings, the random order of
 * slots, rounding elapsed time to seconds, which lamps are out, the time limit, the points and the
 * texts showing time, points and try counts. Every function works only on its arguments, except
 * the shuffle, which draws from the random source it is given.
 */
#include "drill/drill_rules.h"

#include "platform/random.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace tavelo::drill {

namespace {

// Drill times above this value get no points and no time text, so the timeout mark 99999 counts as
// no result.
constexpr int kNoResultAbove = 99997;  // 99999 marks a drill that ran out of time

}  // namespace

std::optional<LevelSettings> levelSettings(int level) {
  // Only levels 1 to 5 have settings. Any other level yields nullopt.
  switch (level) {
    case 1:
      return LevelSettings{10, 3, 800};
    case 2:
      return LevelSettings{6, 4, 1200};
    case 3:
      return LevelSettings{5, 5, 2000};
    case 4:
      return LevelSettings{4, 6, 5000};
    case 5:
      return LevelSettings{3, 8, 8000};
    default:
      return std::nullopt;
  }
}

SlotOrder shuffledSlotOrder(platform::Random& random) {
  // Index 0 stays 0. Slots 1..kSlotCount start in order.
  SlotOrder order{};
  for (int k = 1; k <= kSlotCount; ++k) {
    order[k] = static_cast<qint16>(k);
  }
  // Each of kShuffleSwaps rounds swaps two slots drawn from random.below(kSlotCount) + 1. When
  // both draws are the same slot, the round changes nothing.
  for (int i = 0; i < kShuffleSwaps; ++i) {
    const int a = random.below(kSlotCount) + 1;
    const int b = random.below(kSlotCount) + 1;
    std::swap(order[a], order[b]);
  }
  return order;
}

int elapsedSecondsBetween(std::int64_t startMs, std::int64_t nowMs) {
  // nearbyint rounds halves to even in the default rounding mode.
  return static_cast<int>(std::nearbyint(static_cast<double>(nowMs - startMs) / 1000.0));
}

std::bitset<kLampCount> redLampsOut(int elapsed, int targetTime, int minimumTime) {
  std::bitset<kLampCount> out;
  // In 64 bits: any criteria, any clock.
  const qint64 toTarget = static_cast<qint64>(targetTime) - elapsed;
  const qint64 toMinimum = static_cast<qint64>(minimumTime) - elapsed;
  // Lamps 0..kLampCount-1-toTarget go out. When toTarget is 0, every lamp is out; when it is at
  // least kLampCount, none is. For example, toTarget 2 puts out all but the last two lamps.
  if (toTarget >= 0) {
    const qint64 last = std::min<qint64>(kLampCount - 1, kLampCount - 1 - toTarget);
    for (qint64 j = 0; j <= last; ++j) {
      out.set(static_cast<std::size_t>(j));
    }
  }
  if (toMinimum >= 0) {
    // The single lamp toMinimum places from the end also goes out. When toMinimum is 0, that is
    // the last lamp. A distance of kLampCount or more lies outside the row and sets nothing.
    const qint64 j = kLampCount - 1 - toMinimum;
    if (j >= 0 && j < kLampCount) {
      out.set(static_cast<std::size_t>(j));
    }
  }
  return out;
}

qint32 drillTimeLimit(qint32 minimumTime) {
  // Five times the minimum time, computed in 64 bits and clamped to 0..INT32_MAX, so a negative
  // minimum gives 0.
  return static_cast<qint32>(std::clamp<qint64>(5LL * minimumTime, 0, INT32_MAX));
}

int displayPoints(int drillTime, int targetTime) {
  const int t = drillTime;
  const int target = targetTime;
  // A non-positive target would divide by zero below. Negative or timed-out times score 0.
  if (t > kNoResultAbove || target <= 0 || t < 0) {
    return 0;
  }
  if (t <= target) {
    // The score grows with the cube of the share of the target saved. With target 20 and t 10, the
    // share is 0.5, 0.125 × 50 + 5 = 11.25, and the score is 11. t 0 scores 55, and t at the
    // target scores 5.
    const double share = static_cast<double>(target - t) / target;
    return static_cast<int>(std::floor(share * share * share * 50 + 5));
  }
  // With target 20: t 30 scores 4, t 100 scores 1, and t 200 scores 0.
  if (t < 2 * target) {
    return 4;
  }
  if (t < 10 * target) {
    return 1;
  }
  return 0;
}

QString factorText(float factor) {
  std::array<char, 32> buffer{};
  // to_chars writes the shortest text that reads back as the same float, with no locale. For
  // example, 1.5 gives "1.5" and 2 gives "2".
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), factor);
  return QString::fromLatin1(buffer.data(), static_cast<qsizetype>(result.ptr - buffer.data()));
}

QString pointsText(int drillTime, int targetTime, float factor) {
  const int p = displayPoints(drillTime, targetTime);
  return QStringLiteral("獲得ポイント：%1点×%2→%3点")
      .arg(p)
      .arg(factorText(factor))
      .arg(storage::factoredPoints(p, factor));
}

QString timeText(int drillTime) {
  if (drillTime > kNoResultAbove) {
    return QStringLiteral("記録なし");
  }
  return QStringLiteral("今の成績：%1秒").arg(drillTime);
}

qint16 addTries(qint16 total, float count) {
  // The sum is rounded to the nearest whole number, halves to even, before narrowing to 16 bits.
  return static_cast<qint16>(std::nearbyint(static_cast<double>(total) + count));
}

}  // namespace tavelo::drill
