/*
 * Checks how levelOpeningRule turns one student's drill windows and the level criteria into open
 * levels, overdoing covers and the goal flag. It also covers the teacher name tests and the hub's
 * column texts. catalogue() gives each case a fresh five-level state, and the case's setUp changes
 * it. The loop then turns the rule's arrays into lists of slot numbers to compare with the table.
 */
#include "hub/level_opening.h"
#include "core/catalogue.h"
#include "core/shared_state.h"
#include "hub/column_texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavelo::hub {
namespace {

using namespace Qt::Literals::StringLiterals;

// The rule reads the windows of state->studentIndex, so every count in the cases is written for
// this student.
constexpr int kStudent = 7;

// Five test levels, each cleared by 5 drills and 40 points in the pass window, with
// overdoing limits of 15 drills or 200 points; the hub switch off unless a case sets it.
std::unique_ptr<SharedState> catalogue() {
  auto state = std::make_unique<SharedState>();
  buildLevelCatalogue(*state);
  state->hubLevelSwitch = 0;
  state->studentIndex = kStudent;
  state->studentName = u"青木　はると        "_s;
  for (int l = 1; l <= 5; ++l) {
    state->criteriaClearPoints[l] = 40;
    state->criteriaClearCount[l] = 5;
    // Overdoing limits are held as AnyValue; the table shows that a limit of 0.0 or an empty
    // string never closes a level, even at 500 drills and 5000 points.
    state->criteriaOverdoCount[l] = AnyValue(15.0);
    state->criteriaOverdoPoints[l] = AnyValue(200.0);
  }
  return state;
}

// Sets the pass window exactly to the clear thresholds of 5 drills and 40 points. Lowering either
// by one (39 points, 4 drills) keeps level 2 closed, so both are needed and reaching them is
// enough.
void clear(SharedState& s, int level) {
  s.passWindowCount(kStudent, level) = 5;
  s.passWindowPoints(kStudent, level) = 40;
}

struct OpeningCase {
  const char* name;
  std::function<void(SharedState&)> setUp;
  std::vector<int> open;
  std::vector<int> overdone;  // levels showing "やりすぎ禁止"
  bool goalPassed = false;
};

TEST(LevelOpening, RuleTable) {
  const std::vector<OpeningCase> cases{
      {"nothing cleared", [](SharedState&) {}, {1}, {}},
      {"level 1 cleared", [](SharedState& s) { clear(s, 1); }, {1, 2}, {}},
      {"levels 1 and 2 cleared", [](SharedState& s) { clear(s, 1), clear(s, 2); }, {1, 2, 3}, {}},
      {"enough drills but too few points",
       [](SharedState& s) {
         clear(s, 1);
         s.passWindowPoints(kStudent, 1) = 39;
       },
       {1},
       {}},
      {"enough points but too few drills",
       [](SharedState& s) {
         clear(s, 1);
         s.passWindowCount(kStudent, 1) = 4;
       },
       {1},
       {}},
      // A cleared level opens the next one even when the level itself is closed.
      {"level 2 cleared alone", [](SharedState& s) { clear(s, 2); }, {1, 3}, {}},
      {"no clear points on level 3",
       [](SharedState& s) { s.criteriaClearPoints[3] = 9999; },
       {1, 3},
       {}},
      {"hub switch on", [](SharedState& s) { s.hubLevelSwitch = 1; }, {1, 2, 3, 4, 5}, {}},
      {"the teacher", [](SharedState& s) { s.studentName = u"先生"_s; }, {1, 2, 3, 4, 5}, {}},
      {"the teacher's padded name",
       [](SharedState& s) { s.studentName = u"先生                  "_s; },
       {1, 2, 3, 4, 5},
       {}},
      {"a teacher by star only", [](SharedState& s) { s.studentName = u"★山田"_s; }, {1}, {}},
      {"a name that contains 先生", [](SharedState& s) { s.studentName = u"田中先生"_s; }, {1}, {}},
      {"overdoing by drills closes the next level",
       [](SharedState& s) {
         // A count of 15 on level 2 equals its limit, so level 3 closes and shows the cover while
         // level 2 stays open. With level 5 cleared, the same count closes nothing.
         s.hubLevelSwitch = 1;
         s.overdoWindowCount(kStudent, 2) = 15;
       },
       {1, 2, 4, 5},
       {3}},
      {"overdoing by points",
       [](SharedState& s) {
         s.hubLevelSwitch = 1;
         s.overdoWindowPoints(kStudent, 1) = 200;
       },
       {1, 3, 4, 5},
       {2}},
      {"just below the overdoing limits",
       [](SharedState& s) {
         s.hubLevelSwitch = 1;
         s.overdoWindowCount(kStudent, 1) = 14;
         s.overdoWindowPoints(kStudent, 1) = 199;
       },
       {1, 2, 3, 4, 5},
       {}},
      {"overdoing limits of 0 never close",
       [](SharedState& s) {
         s.hubLevelSwitch = 1;
         s.criteriaOverdoCount[1] = AnyValue(0.0);
         s.criteriaOverdoPoints[1] = AnyValue(u""_s);
         s.overdoWindowCount(kStudent, 1) = 500;
         s.overdoWindowPoints(kStudent, 1) = 5000;
       },
       {1, 2, 3, 4, 5},
       {}},
      {"overdoing is allowed once the goal is cleared",
       [](SharedState& s) {
         s.hubLevelSwitch = 1;
         clear(s, 5);
         s.overdoWindowCount(kStudent, 2) = 15;
       },
       {1, 2, 3, 4, 5},
       {},
       true},
      // A practice level is always open and opens the next level while nothing before it
      // has blocked; overdoing it closes nothing.
      {"practice level after a block",
       [](SharedState& s) { s.levelNames[2] = u"レベル２練習"_s; },
       {1, 2},
       {}},
      {"practice level after a cleared level",
       [](SharedState& s) {
         // Level 2 is a practice level here; once level 1 is cleared it opens level 3, and 99
         // drills on it close nothing.
         s.levelNames[2] = u"レベル２練習"_s;
         clear(s, 1);
         s.overdoWindowCount(kStudent, 2) = 99;
       },
       {1, 2, 3},
       {}},
  };
  for (const OpeningCase& c : cases) {
    auto state = catalogue();
    c.setUp(*state);
    const LevelOpening opening = levelOpeningRule(*state);
    std::vector<int> open;
    std::vector<int> overdone;
    // Walks every slot from 0, so each index lands in the lists as its level number.
    for (int i = 0; i < kLevelSlots; ++i) {
      if (opening.open[static_cast<std::size_t>(i)]) open.push_back(i);
      if (opening.cover[static_cast<std::size_t>(i)] == OverdoCover::kShown) overdone.push_back(i);
    }
    EXPECT_EQ(open, c.open) << c.name;
    EXPECT_EQ(overdone, c.overdone) << c.name;
    EXPECT_EQ(opening.goalPassed, c.goalPassed) << c.name;
  }
}

TEST(LevelOpening, TeacherTests) {
  EXPECT_TRUE(isTeacher(u"★山田"_s));
  EXPECT_TRUE(isTeacher(u"田中先生"_s));
  EXPECT_FALSE(isTeacher(u"青木　はると"_s));
  // Only the exact name 先生 with ASCII blanks around it has the opening privilege. isTeacher also
  // accepts ★ or a name containing 先生, yet such names see only level 1 in the table.
  EXPECT_TRUE(hasOpeningPrivilege(u"  先生  "_s));
  EXPECT_FALSE(hasOpeningPrivilege(u"★先生"_s));
  EXPECT_FALSE(hasOpeningPrivilege(u"先生　"_s));  // a full-width blank is part of the name
}

TEST(ColumnTexts, SummaryAndCriteriaLines) {
  auto state = catalogue();
  state->criteriaTargetTime[1] = 25;
  state->criteriaPointFactor[1] = 1.5F;
  state->criteriaPassDays[1] = AnyValue(14.0);
  EXPECT_EQ(criteriaLine(*state, 1), u"目標=25秒 5回/40点(×1.5)"_s);
  state->criteriaClearPoints[2] = 9999;
  state->criteriaTargetTime[2] = 30;
  // Clear points of 9999 print dashes in place of drills and points; in the table, the same value
  // leaves level 3 open with nothing cleared.
  EXPECT_EQ(criteriaLine(*state, 2), u"目標=30秒 --------"_s);
  state->criteriaTargetTime[30] = 80;
  EXPECT_EQ(criteriaLine(*state, 30), u"◎=80点以上"_s);  // a level that is not recorded

  EXPECT_EQ(todayLine(*state, kStudent, 1), u"-----"_s);
  EXPECT_EQ(soFarLine(*state, kStudent, 1), u"------"_s);
  state->todayCount(kStudent, 1) = 2;
  state->todayPoints(kStudent, 1) = 33;
  state->completedCount(kStudent, 1) = 12;
  state->totalPoints(kStudent, 1) = 420;
  state->passWindowCount(kStudent, 1) = 3;
  state->passWindowPoints(kStudent, 1) = 42;
  EXPECT_EQ(todayLine(*state, kStudent, 1), u"2回/33点"_s);
  EXPECT_EQ(soFarLine(*state, kStudent, 1), u"12回/420点"_s);
  EXPECT_EQ(passWindowLine(*state, kStudent, 1), u"最近14日=3回 / 42点"_s);
  state->criteriaPassDays[3] = AnyValue(u""_s);
  // An empty pass-days value prints no number of days, and a level with no drills prints zeros
  // here rather than dashes.
  EXPECT_EQ(passWindowLine(*state, kStudent, 3), u"最近日=0回 / 0点"_s);

  // The second argument is the start in seconds since midnight: 10:12:00 is 36720 s, minus 36000
  // leaves 720 s, printed as 12 minutes.
  EXPECT_EQ(minutesLine(QTime(10, 12, 0), 10 * 3600), u"起動後12分"_s);

  state->todayCount(kStudent, 35) = 4;
  state->todayCount(kStudent, 0) = 100;  // not a level
  // Sums today's drills over the levels: 2 on level 1 plus 4 on level 35 makes 6, and the 100 in
  // slot 0 is not counted.
  EXPECT_EQ(totalTriesToday(*state, kStudent), 6);
}

}  // namespace
}  // namespace tavelo::hub
