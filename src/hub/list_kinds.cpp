/*
 * Turns the hub's option clicks into a ListChoice that tells the screen which list to build and
 * what to reset, and keeps listMode and pointsOrder between clicks. option2 sets the kind and the
 * captions, and option1 picks a list within that kind. ranking, rankFigures and drills then read
 * the kept state to hand out cached rankings or freshly built drill lists.
 */
#include "hub/list_kinds.h"

#include "hub/time_lists.h"
#include "storage/results_file.h"

namespace tavelo::hub {

ListChoice ListKinds::option1(int index) {
  // A click before any kind was chosen counts as the time lists, and point rankings without an
  // order start with points so far.
  if (listMode == 0) listMode = 1;
  const bool pointRankings = listMode == 2;
  if (pointRankings && pointsOrder == 0) pointsOrder = 1;
  ListChoice choice;
  if (index == 3) {
    // All drills of the period, in both kinds.
    choice.source = ListSource::kPeriodDrills;
    choice.kind = periodLineKind(pointRankings ? DrillsFirst::kPoints : DrillsFirst::kTime);
    // An empty heading rather than nothing, so Label5 is cleared instead of being left as it was.
    choice.heading = QString();
    choice.listShown = 3;
    choice.clearsLists = true;
    choice.clearsSelections = true;
    choice.showsPeriodBox = true;
    choice.newestRecords = kPeriodRecords;
    return choice;
  }
  if (!pointRankings) {
    choice.clearsLists = true;
    if (index == 2) {
      choice.source = ListSource::kTodaysDrills;
      choice.kind = LineKind::kTodaysDrill;
      choice.heading = QStringLiteral("本日の成績");
      choice.listShown = 2;
      choice.clearsSelections = true;
      choice.newestRecords = kTodayRecords;
    } else {
      // Any index other than 2 or 3 gives the best-time ranking, whose source stays the default
      // kRankings.
      choice.kind = LineKind::kTimeRanking;
      choice.heading = QStringLiteral("ベスト成績");
      choice.listShown = 1;
    }
    return choice;
  }
  if (index == 1) {
    pointsOrder = 1;
    choice.heading = QStringLiteral("獲得ポイント（今まで順位）");
    choice.movesActivationBar = true;
  } else {
    // Any index other than 1 or 3 ranks by today's points; the choice keeps the default source and
    // point-ranking kind.
    pointsOrder = 2;
    choice.heading = QStringLiteral("獲得ポイント（今日の順位）");
  }
  return choice;
}

OptionCaptions ListKinds::option2(int kind, int selected) {
  if (kind == 0) {
    listMode = 1;
    return {QStringLiteral("BEST表示"), QStringLiteral("本日のみ"), QString()};
  }
  listMode = 2;
  // Index 3 is the all-drills list, not an order, so it leaves the points order as it was.
  if (selected != 3) pointsOrder = selected;
  return {QStringLiteral("合計累計"), QStringLiteral("合計本日"), QStringLiteral("すべて")};
}

ListChoice ListKinds::personalTimes() {
  ListChoice choice;
  choice.source = ListSource::kPersonalTimes;
  choice.kind = LineKind::kPersonalTime;
  choice.heading = QStringLiteral("個人別ﾀｲﾑ");
  choice.listShown = 3;
  choice.clearsLists = true;
  choice.newestRecords = kPeriodRecords;
  return choice;
}

// A listMode of 0 or 1 gives the time ranking.
SharedEntries ListKinds::ranking(const ListContext& context, int level) {
  if (listMode == 2) {
    return rankings_.points(context, level,
                            pointsOrder == 2 ? PointsOrder::kToday : PointsOrder::kSoFar);
  }
  return rankings_.times(context, level);
}

RankFigures ListKinds::rankFigures(const ListContext& context, int level, int student) {
  // The rankings as the hub lists them, with its points order and grade filter.
  const auto order = pointsOrder == 2 ? PointsOrder::kToday : PointsOrder::kSoFar;
  // Both rankings are taken whatever the list mode, so the graph's figures do not depend on which
  // list the hub shows.
  return hub::rankFigures(*rankings_.points(context, level, order),
                          *rankings_.times(context, level), student);
}

LevelEntries ListKinds::drills(const ListChoice& choice, const ListContext& context,
                               const storage::NewestRecords& newest, const QDateTime& now) const {
  switch (choice.source) {
    case ListSource::kTodaysDrills:
      return todaysDrills(context, newest, now, Lines::kWhenShown);
    case ListSource::kPeriodDrills:
      return periodDrills(context, newest, now, periodDaysBack(period, now.date()),
                          listMode == 2 ? DrillsFirst::kPoints : DrillsFirst::kTime,
                          Lines::kWhenShown);
    case ListSource::kPersonalTimes:
      return hub::personalTimes(context, newest, now, Lines::kWhenShown);
    case ListSource::kRankings:
      // A ranking is not a drill list: the empty LevelEntries leaves every level's list empty.
      break;
  }
  return {};
}

}  // namespace tavelo::hub
