#pragma once

#include "core/state/tables.h"

#include <QString>

#include <array>
#include <vector>

namespace tavelo {

struct RosterEntry {
  qint16 number = 0;
  qint16 baseYear = 0;
  qint16 item3 = 0;
  qint16 item4 = 0;
  QString name;  // 20 characters, blank-padded
  qint16 status = 0;
  QString item7;
  QString item8;
  int line = 0;  // 1-based line of the roster file on which the entry begins
};

// A roster line that cannot be used, and why. The loader leaves such lines out; a checker of
// the data folder reports the same findings.
struct RosterFinding {
  QString path;
  int line = 0;     // 1-based line of the file on which the line begins
  QString problem;  // "番号「6000」は 0〜5000 の範囲にありません"
  // "<path>\n3 行目: <problem>"
  [[nodiscard]] QString message() const {
    // One arg() call: a "%" in the path or the problem is text, not a place to fill.
    return QStringLiteral("%1\n%2 行目: %3").arg(path, QString::number(line), problem);
  }
};

// The roster file as the loader last read it: its path and text, the usable lines (status as
// written) and the refused ones. Reading the same text again needs no second parse.
struct RosterSource {
  QString path;
  QString text;
  std::vector<RosterEntry> entries;
  std::vector<RosterFinding> findings;
};

// The roster: listed entries in file order, and per-number tables for every line.
struct RosterState {
  std::vector<RosterEntry> roster;  // position 1..rosterCount is roster[0..rosterCount-1]
  std::array<QString, kStudentSlots> rosterNames{};
  std::array<qint16, kStudentSlots> rosterBaseYears{};
  std::array<QString, kStudentSlots> rosterGradeLabels{};
  int schoolYear = 0;
  RosterSource rosterSource;

  [[nodiscard]] int rosterCount() const { return static_cast<int>(roster.size()); }
};

// What name selection keeps between its loads.
struct NameSelectionState {
  // The warning about roster lines left out that was shown last: the same lines are
  // reported once per start, changed ones again.
  QString rosterWarningShown;
};

}  // namespace tavelo
