#pragma once

#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace tavelo {
struct PrintState;
namespace platform {
class Random;
}
}  // namespace tavelo

namespace tavelo::printing {

// The question source file in the program folder.
[[nodiscard]] inline QString worksheetSourceFileName() {
  return QStringLiteral("プロト.csv");
}

// The blank modes of the print settings screen, 1..5.
enum class BlankMode {
  PrintAll = 1,
  BlankOne,
  BlankTwo,
  BlankOneProverbPart,
  BlankBothProverbParts
};
[[nodiscard]] QString blankModeCaption(BlankMode mode);

// One question of the source file: its level and its three texts.
struct WorksheetQuestion {
  int level = 0;
  std::array<QString, 3> texts;
};

// The longest question text a sheet takes: far more than a cell of the sheet shows.
inline constexpr int kMaxQuestionText = 500;

// A line of the source file that is no question, and why.
struct WorksheetFault {
  int line = 0;  // 1-based line on which the question begins
  QString problem;
};
// Every question of the source file in file order, and every line that is none. A question
// is one line of nine items (a quoted item may hold commas and line ends, and its question
// then ends on a later line; empty items after the ninth are allowed) that begins with a
// level 1..8 and whose texts are at most kMaxQuestionText characters; blank lines are
// skipped. An Error only when the file cannot be read (the limits of readSjisFile).
struct WorksheetSource {
  std::vector<WorksheetQuestion> questions;
  std::vector<WorksheetFault> faults;
};
[[nodiscard]] Result<WorksheetSource> readWorksheetSource(const QString& path);

// The questions of the chosen levels (levels[k] for level k + 1), in file order, at most
// PrintTable::kMaxQuestions. A file with a line that is no question is refused: the Error
// names the file and that line.
[[nodiscard]] Result<std::vector<WorksheetQuestion>> readWorksheetQuestions(
    const QString& path, const std::array<bool, 8>& levels);

// Fills the print table from the questions: rows 1..N in the given order, shuffled when
// asked, blanked by the mode, with the mode's headings and columns, numbered rows 1..15 and
// the settings of the question table. Rows up to 15 that no question fills are emptied.
// The random draws come in a fixed order: 2N pairs of row numbers for the shuffle, then one
// draw per row for the modes that choose a column.
void prepareWorksheet(PrintState& print, const std::vector<WorksheetQuestion>& questions,
                      bool shuffle, BlankMode mode, platform::Random& random);

}  // namespace tavelo::printing
