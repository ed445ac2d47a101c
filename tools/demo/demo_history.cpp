#include "demo/demo_history.h"

#include "core/catalogue.h"
#include "core/shared_state.h"
#include "demo/demo_installation.h"
#include "platform/calendar.h"
#include "storage/configuration.h"
#include "storage/file_names.h"
#include "storage/roster.h"
#include "storage/statistics.h"
#include "storage/text_items.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <tuple>

namespace tavelo::demo {

namespace {

// Dice that give the same numbers for a seed wherever the tool runs (the standard
// distributions may differ between libraries; the engine does not).
class Dice {
 public:
  explicit Dice(quint32 seed) : engine_(seed) {}
  int below(int n) { return static_cast<int>(engine_() % static_cast<quint32>(n)); }
  double unit() { return static_cast<double>(engine_()) / 4294967296.0; }
  bool chance(double p) { return unit() < p; }

 private:
  std::mt19937 engine_;
};

constexpr int kSecondsPerDay = 24 * 60 * 60;
// Where the lessons of a school day begin, in minutes after midnight: the morning's four
// periods, two in the afternoon and the after-school hours.
constexpr std::array<int, 8> kPeriodStarts{8 * 60 + 50,  9 * 60 + 45,  10 * 60 + 45, 11 * 60 + 40,
                                           13 * 60 + 35, 14 * 60 + 30, 16 * 60,      17 * 60};
// Today's drills end at the latest here, when the last lesson is over.
constexpr int kLastLessonEnds = 17 * 60 * 60 + 50 * 60;

struct Pupil {
  int number = 0;
  int group = 0;               // pupils of a grade drill in the same lesson
  double diligence = 0;        // chance of drilling on a school day
  double firstFactor = 0;      // first times as a multiple of the level's target time
  double practisedFactor = 0;  // what practice brings the times down to
  double learning = 0;         // drills it takes to come most of the way
  double eagerness = 0;        // chance of moving on after a drill that met the criteria
  int level = 1;
  LevelTable<int> practised{};  // drills so far per level
  struct Done {
    int day;
    int points;
    bool completed;
  };
  LevelTable<std::vector<Done>> done{};
};

struct Drill {
  int day = 0;     // days after the first day of the history
  int second = 0;  // second of the day the drill ended
  int student = 0;
  int level = 0;
  int time = 0;
};

class Story {
 public:
  Story(const SharedState& state, quint32 seed) : state_(state), dice_(seed) {}

  void addPupil(const RosterEntry& entry) {
    Pupil p;
    p.number = entry.number;
    p.group = entry.baseYear;
    p.diligence = 0.35 + 0.55 * dice_.unit();
    p.firstFactor = 2.0 + 1.4 * dice_.unit();
    p.practisedFactor = 0.45 + 0.45 * dice_.unit();
    p.learning = 5 + 10 * dice_.unit();
    p.eagerness = 0.03 + 0.25 * dice_.unit();
    pupils_.push_back(std::move(p));
  }

  // The school days before today: each pupil who comes drills a few times in their grade's
  // lesson, on the level they have reached.
  void pastDays(const QDate& first) {
    for (int day = 0; day + 1 < kHistoryDays; ++day) {
      const int weekday = first.addDays(day).dayOfWeek();
      if (weekday == Qt::Sunday) continue;
      const double attendance = weekday == Qt::Saturday ? 0.25 : 1.0;
      for (Pupil& p : pupils_) {
        if (!dice_.chance(p.diligence * attendance)) continue;
        const auto period = static_cast<std::size_t>((p.group + day) % kPeriodStarts.size());
        int second = kPeriodStarts[period] * 60 + dice_.below(20 * 60);
        const int count = 2 + dice_.below(4);
        for (int k = 0; k < count; ++k) second = drill(p, day, second);
      }
    }
  }

  // Today up to now: a few pupils who drilled in the lesson just before, one of whom kept
  // at one level well past its overdoing limits.
  void today(int secondNow) {
    const int day = kHistoryDays - 1;
    const int end = std::min(secondNow - 60, kLastLessonEnds);
    std::vector<std::size_t> chosen;
    const std::size_t wanted = std::min<std::size_t>(9, pupils_.size());
    while (chosen.size() < wanted) {
      const auto i = static_cast<std::size_t>(dice_.below(static_cast<int>(pupils_.size())));
      if (std::find(chosen.begin(), chosen.end(), i) == chosen.end()) chosen.push_back(i);
    }
    for (std::size_t k = 0; k < chosen.size(); ++k) {
      Pupil& p = pupils_[chosen[k]];
      const bool overdoing = k == 0;
      const int count = overdoing ? overdoingDrills(p) : 2 + dice_.below(4);
      // Laid out from second 0, then moved so that the last drill ends a little before `end`.
      const std::size_t firstOfSession = drills_.size();
      int second = 0;
      for (int n = 0; n < count; ++n) second = drill(p, day, second, overdoing);
      const int shift = end - dice_.below(25 * 60) - drills_.back().second;
      for (std::size_t i = firstOfSession; i < drills_.size(); ++i) drills_[i].second += shift;
    }
  }

  [[nodiscard]] std::vector<Drill> drills() const {
    std::vector<Drill> all = drills_;
    std::stable_sort(all.begin(), all.end(), [](const Drill& a, const Drill& b) {
      return std::tie(a.day, a.second) < std::tie(b.day, b.second);
    });
    // Nothing before today's midnight may carry today's date.
    std::erase_if(all, [](const Drill& d) { return d.second < 0 || d.second >= kSecondsPerDay; });
    return all;
  }

 private:
  // Drills enough to reach the level's overdoing limits within a day.
  int overdoingDrills(const Pupil& p) const {
    const double count = state_.criteriaOverdoCount[p.level].number();
    return count > 0 && count < 40 ? static_cast<int>(count) + 2 : 40;
  }

  // One drill of pupil p on their level, starting at `second` of `day`; returns when the
  // next one may start. Kept at one level (`stay`), the pupil does not move on when its
  // criteria are met.
  int drill(Pupil& p, int day, int second, bool stay = false) {
    const int level = p.level;
    const int n = p.practised[level]++;
    const double target = std::max(1, state_.criteriaTargetTime[level]);
    const double factor =
        p.practisedFactor + (p.firstFactor - p.practisedFactor) * std::exp(-n / p.learning);
    int time = static_cast<int>(std::lround(target * factor * (0.85 + 0.3 * dice_.unit())));
    // Well inside the drill's time limit, which runs out at several times the minimum time.
    const int slowest = std::max(2, 2 * state_.criteriaMinimumTime[level]);
    time = std::clamp(time, 1, slowest);
    const bool timedOut = dice_.chance(0.03 + 0.09 * std::exp(-n / 4.0));
    const int took = timedOut ? slowest : time;
    const int ended = second + took + 8;
    const Drill d{day, ended, p.number, level, timedOut ? kTimedOut : time};
    drills_.push_back(d);
    const int points = storage::recordPoints(state_, d.time, level);
    p.done[level].push_back({day, points, !storage::noResult(d.time)});
    if (!stay && nextLevel(level) > 0 && criteriaMet(p, level, day) && dice_.chance(p.eagerness)) {
      p.level = nextLevel(level);
    }
    return ended + 10 + dice_.below(40);
  }

  // Completed drills and points of the level within its pass window ending on `day`.
  bool criteriaMet(const Pupil& p, int level, int day) const {
    const int window = std::max(1, static_cast<int>(state_.criteriaPassDays[level].number()));
    int count = 0;
    qint64 points = 0;
    for (const Pupil::Done& d : p.done[level]) {
      if (d.day > day - window) {
        count += d.completed ? 1 : 0;
        points += d.points;
      }
    }
    return count >= state_.criteriaClearCount[level] && points >= state_.criteriaClearPoints[level];
  }

  // The next recorded level after `level`, or 0 at the last one.
  int nextLevel(int level) const {
    for (int l = level + 1; l <= std::min<int>(state_.levelCount, kMaxLevel); ++l) {
      if (!isPracticeLevel(state_, l) && state_.levelRecorded[l] == 1) return l;
    }
    return 0;
  }

  const SharedState& state_;
  Dice dice_;
  std::vector<Pupil> pupils_;
  std::vector<Drill> drills_;
};

}  // namespace

Result<std::vector<storage::ResultRecord>> demoHistory(const QString& root, const QDateTime& now,
                                                       quint32 seed) {
  auto state = std::make_unique<SharedState>();
  const DemoLayout layout = demoLayout(root);
  if (Status s = storage::loadConfiguration(*state, layout.programFolder)) return *s;
  buildLevelCatalogue(*state);
  auto roster = storage::readRosterFile(state->dataRoot + storage::rosterFileName());
  if (!roster) return roster.error();

  Story story(*state, seed);
  for (const RosterEntry& entry : roster->entries) {
    if (entry.status == 0 && storage::trimBlanks(entry.name) != QStringLiteral("先生")) {
      story.addPupil(entry);
    }
  }
  const QDate first = now.date().addDays(1 - kHistoryDays);
  story.pastDays(first);
  story.today(now.time().msecsSinceStartOfDay() / 1000);

  std::vector<storage::ResultRecord> records;
  const auto siteCode = storage::textField(state->siteCode);
  for (const Drill& d : story.drills()) {
    storage::ResultRecord r;
    r.date = platform::daySerial(first.addDays(d.day));
    r.timeOfDay = platform::dayFraction(QTime(0, 0).addSecs(d.second));
    r.student = static_cast<qint16>(d.student);
    r.level = static_cast<qint16>(d.level);
    r.drillTime = d.time;
    r.siteCode = siteCode;
    records.push_back(r);
  }
  return records;
}

Status writeDemoHistory(const QString& root, const QDateTime& now, quint32 seed) {
  auto records = demoHistory(root, now, seed);
  if (!records) return records.error();
  QByteArray bytes;
  bytes.reserve(static_cast<qsizetype>(records->size()) * storage::kRecordSize);
  for (const storage::ResultRecord& r : *records) bytes += storage::encodeRecord(r);
  return storage::writeNewFile(demoLayout(root).programDataFolder + storage::resultsFileName(),
                               bytes);
}

}  // namespace tavelo::demo
