#pragma once

#include "hub/list_fields.h"
#include "hub/rankings.h"
#include "hub/results_graph.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace tavelo::storage {
struct NewestRecords;
}

namespace tavelo::hub {

// Where the lines of a list kind come from.
enum class ListSource {
  kRankings,       // each level's ranking (best times, or points so far or today)
  kTodaysDrills,   // today's drills among the newest records
  kPeriodDrills,   // the drills of the chosen period
  kPersonalTimes,  // the current student's own drills
};

// One list kind as the hub shows it.
struct ListChoice {
  ListSource source = ListSource::kRankings;
  LineKind kind = LineKind::kPointRanking;
  std::optional<QString> heading;   // Label5; nothing: as it was
  qint16 listShown = 0;             // 0: as it was
  bool clearsLists = false;         // 回数など表示 first
  bool movesActivationBar = false;  // the ranking by points so far also moves ProgressBar1
  bool clearsSelections = false;    // 成績リスト色表示 after the lines are in
  bool showsPeriodBox = false;      // Combo2
  qint64 newestRecords = 0;         // records a drill list looks at
};

// The captions Option1(1), (2), (3) take for a kind of Option2; empty: as it was.
using OptionCaptions = std::array<QString, 3>;

// The hub's list kinds: Option2 chooses the kind (time lists, point rankings, the student's
// own times), Option1(1..3) the list of that kind, Combo2 the period of the all-drills lists.
// Keeps the choice (listMode, pointsOrder, period) and the rankings of the statistics as they
// stand; the screen shows what it builds.
class ListKinds {
 public:
  // 0 at load, then 1 time lists, 2 point rankings.
  int listMode = 0;
  // Point rankings: 1 by points so far, 2 by today's points.
  int pointsOrder = 0;
  // All-drills list: 1 this week, 2 since last week, 3 one month, 4 one year, 5 all.
  int period = 3;

  // Option1_Click(index) in the current kind (a kind of 0 counts as time lists).
  ListChoice option1(int index);
  // Option2_Click(kind) for kinds 0 and 1: sets the kind and returns the captions of
  // Option1(1..3); then Option1 with selected (1..3), whose points order it sets.
  OptionCaptions option2(int kind, int selected);
  // Command16_Click: the current student's own drills.
  static ListChoice personalTimes();

  // A level's ranking for the current kind and points order.
  SharedEntries ranking(const ListContext& context, int level);
  // The graph's figures of a student on a level, from the same rankings.
  RankFigures rankFigures(const ListContext& context, int level, int student);
  // The drills of every level for a drill list.
  [[nodiscard]] LevelEntries drills(const ListChoice& choice, const ListContext& context,
                                    const storage::NewestRecords& newest,
                                    const QDateTime& now) const;
  // The statistics were recomputed: every ranking is built anew.
  void statisticsChanged() { rankings_.clear(); }

 private:
  RankingCache rankings_;
};

}  // namespace tavelo::hub
