/*
 * Ranks the roster on one level, by best time or by points, and turns the result into ListEntry
 * rows, with or without their text. Both rankings go through orderedGroup, which takes one key per
 * roster entry and sorts stably. Ranks are then assigned over the whole group before the grade
 * filter drops rows, so they stay those of the full roster. RankingCache keeps each ranking it
 * builds, by level, order and filter text, until clear.
 */
#include "hub/rankings.h"

#include "core/shared_state.h"

#include <algorithm>

namespace tavelo::hub {

namespace {

struct Ranked {
  int student = 0;
  qint32 primary = 0;
  qint32 secondary = 0;
};

// The group in roster order, stably sorted so that `before` puts a student ahead.
template <typename Key, typename Before>
std::vector<Ranked> orderedGroup(const SharedState& state, Key key, Before before) {
  std::vector<Ranked> group;
  group.reserve(state.roster.size());
  // Every roster entry takes part whether it is listed or not; stable_sort keeps roster order
  // among equal keys.
  for (const RosterEntry& e : state.roster) group.push_back(key(e.number));
  std::stable_sort(group.begin(), group.end(), before);
  return group;
}

void writeLines(const ListContext& context, LineKind kind, Lines lines, ListEntries& entries) {
  // For kWhenShown the text is left empty, for lineText to write when the line is shown.
  if (lines != Lines::kWritten) return;
  for (ListEntry& e : entries) e.text = lineText(context, kind, e);
}

}  // namespace

ListEntries timeRanking(const ListContext& context, int level, Lines lines) {
  const SharedState& state = context.state();
  const bool recorded = state.levelRecorded[level] == 1;
  // On a level that is not recorded the highest value is best and no record goes last.
  const auto key = [&](int student) {
    qint32 k = state.bestTime(student, level);
    // Making the no-record key negative puts it below every real value in the descending order.
    if (!recorded && k == kTimedOut) k = -kTimedOut;
    return Ranked{student, k, 0};
  };
  const auto before = [recorded](const Ranked& a, const Ranked& b) {
    return recorded ? a.primary < b.primary : a.primary > b.primary;
  };
  const std::vector<Ranked> group = orderedGroup(state, key, before);

  ListEntries entries;
  entries.reserve(group.size());
  int rank = 0;
  for (std::size_t p = 0; p < group.size(); ++p) {
    const Ranked& g = group[p];
    // With keys 30, 30, 42 the ranks come out 1, 1, 3: the rank jumps to the row's own position
    // whenever the key changes.
    if (p == 0 || g.primary != group[p - 1].primary) rank = static_cast<int>(p) + 1;
    // The filter applies after the rank is set, so students it drops still take positions.
    if (!context.passes(g.student)) continue;
    ListEntry& entry = entries.emplace_back();
    entry.student = g.student;
    entry.rank = rank;
    entry.time = g.primary;
    entry.points = state.totalPoints(g.student, level);
    entry.pointsToday = state.todayPoints(g.student, level);
  }
  writeLines(context, LineKind::kTimeRanking, lines, entries);
  return entries;
}

ListEntries pointRanking(const ListContext& context, int level, PointsOrder order, Lines lines) {
  const SharedState& state = context.state();
  const bool today = order == PointsOrder::kToday;
  const auto key = [&](int student) {
    const qint32 soFar = state.totalPoints(student, level);
    const qint32 todays = state.todayPoints(student, level);
    return today ? Ranked{student, todays, soFar} : Ranked{student, soFar, todays};
  };
  // Both points compared in full: secondary points of any size never overtake the primary.
  const auto before = [](const Ranked& a, const Ranked& b) {
    return a.primary != b.primary ? a.primary > b.primary : a.secondary > b.secondary;
  };
  const std::vector<Ranked> group = orderedGroup(state, key, before);

  ListEntries entries;
  entries.reserve(group.size());
  int rank = 0;
  for (std::size_t p = 0; p < group.size(); ++p) {
    const Ranked& g = group[p];
    // The rank looks only at the primary points. So far 30 with 8 today, 30 with 2, and 20 rank 1,
    // 1, 3, even though the first two are ordered by today's points.
    if (p == 0 || g.primary != group[p - 1].primary) rank = static_cast<int>(p) + 1;
    const qint32 soFar = today ? g.secondary : g.primary;
    const qint32 todays = today ? g.primary : g.secondary;
    if (!context.passes(g.student) || (today && todays == 0)) continue;
    ListEntry& entry = entries.emplace_back();
    entry.student = g.student;
    entry.rank = rank;
    entry.time = state.bestTime(g.student, level);
    entry.points = soFar;
    entry.pointsToday = todays;
  }
  writeLines(context, LineKind::kPointRanking, lines, entries);
  return entries;
}

int currentStudentRow(const ListContext& context, const ListEntries& entries) {
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const ListEntry& e) { return context.isCurrent(e.student); });
  return it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
}

SharedEntries RankingCache::points(const ListContext& context, int level, PointsOrder order) {
  // operator[] inserts an empty pointer on a first request, and the test below fills it. The
  // filter text is part of the key because it changes which rows are in the ranking.
  SharedEntries& kept = rankings_[Key{level, static_cast<int>(order), context.gradeFilter()}];
  if (!kept) {
    // The ranking is built without text, so name hiding and the current student's mark need not be
    // part of the key.
    kept =
        std::make_shared<const ListEntries>(pointRanking(context, level, order, Lines::kWhenShown));
  }
  return kept;
}

SharedEntries RankingCache::times(const ListContext& context, int level) {
  // The time ranking uses 0 as its second key part, which keeps it apart from the points orders 1
  // and 2.
  SharedEntries& kept = rankings_[Key{level, 0, context.gradeFilter()}];
  if (!kept) {
    kept = std::make_shared<const ListEntries>(timeRanking(context, level, Lines::kWhenShown));
  }
  return kept;
}

}  // namespace tavelo::hub
