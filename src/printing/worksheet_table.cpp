/*
 * Reads question lines from a comma-separated source file, checks them, keeps those of the chosen
 * levels and lays them out in the shared print table as a worksheet of 15 numbered rows.
 * readWorksheetSource collects questions and per-line faults, and readWorksheetQuestions refuses
 * the whole file on any fault, then filters by level. prepareWorksheet copies three texts per
 * question, can shuffle rows, moves blanked texts to answer columns, and writes headings, column
 * starts and print settings. Column 1 holds each row's numeral, columns 2 to 4 hold the texts and
 * columns 5 and 6 the blanked answers.
 */
#include "printing/worksheet_table.h"

#include "core/state/print_state.h"
#include "platform/random.h"
#include "storage/file_names.h"
#include "storage/item_file.h"

#include <algorithm>
#include <utility>

namespace tavelo::printing {

namespace {

constexpr int kPrintedRows = 15;
constexpr int kTextColumns = 3;  // columns 2, 3 and 4
constexpr int kFirstAnswerColumn = 5;
constexpr int kLastUsedColumn = 6;

struct ModeLayout {
  int columnCount;
  std::array<double, 7> columnStarts;  // entries 1..columnCount + 1
};

// PrintAll gives the number column 0 to 0.05 and splits the rest among three text columns. The
// five- and six-column layouts end the first text column at 0.4 and fit their answer columns
// between 0.8 and 1.
ModeLayout modeLayout(BlankMode mode) {
  switch (mode) {
    case BlankMode::PrintAll:
      return {4, {0, 0.05, 0.6, 0.8, 1}};
    case BlankMode::BlankOne:
    case BlankMode::BlankOneProverbPart:
      return {5, {0, 0.05, 0.4, 0.6, 0.8, 1}};
    case BlankMode::BlankTwo:
    case BlankMode::BlankBothProverbParts:
      return {6, {0, 0.05, 0.4, 0.6, 0.8, 0.9, 1}};
  }
  // A value outside the five modes gets the PrintAll layout.
  return {4, {0, 0.05, 0.6, 0.8, 1}};
}

// Moves the texts of the blanked columns, in column order, to the answer columns.
void blankColumns(PrintTable& table, int row, std::initializer_list<int> columns) {
  // The first blanked text goes to column 5 and a second one to column 6; each source cell is left
  // empty.
  int answer = kFirstAnswerColumn;
  for (const int column : columns) {
    table(row, answer++) = std::exchange(table(row, column), QString());
  }
}

// A whole number drawn as integer part of (random x span + first).
int draw(platform::Random& random, int span, int first) {
  // When uniform() lies in [0, 1), the result runs from first to first + span − 1. Example: 0.7
  // with span 3 and first 2 gives 4.1, so 4.
  return static_cast<int>(random.uniform() * span + first);
}

}  // namespace

QString blankModeCaption(BlankMode mode) {
  switch (mode) {
    case BlankMode::PrintAll:
      return QStringLiteral("すべて印刷");
    case BlankMode::BlankOne:
      return QStringLiteral("問題一カ所");
    case BlankMode::BlankTwo:
      return QStringLiteral("問題二カ所");
    case BlankMode::BlankOneProverbPart:
      return QStringLiteral("ことわざ部分を一つ消す");
    case BlankMode::BlankBothProverbParts:
      return QStringLiteral("ことわざ部分を二つ消す");
  }
  return {};
}

Result<WorksheetSource> readWorksheetSource(const QString& path) {
  // A failure to open the file returns its error at once; faults inside lines are gathered
  // instead, so every bad line is recorded.
  auto file = storage::ItemFile::open(path, storage::kListFileLimit);
  if (!file) return file.error();
  constexpr int kItems = 9;
  WorksheetSource source;
  while (auto line = file->nextLine()) {
    QStringList& items = line->items;
    const auto fault = [&](const QString& problem) {
      source.faults.push_back({line->number, problem});
    };
    if (std::all_of(items.begin(), items.end(),
                    [](const QString& item) { return item.trimmed().isEmpty(); })) {
      continue;  // a blank line
    }
    // Empty items after the ninth are a spreadsheet's empty columns.
    while (items.size() > kItems && items.back().trimmed().isEmpty()) items.removeLast();
    // Example: eleven items whose last two are blank shrink to nine and pass. Ten items with a
    // non-empty tenth stay at ten and are reported as too many, with the hint to quote texts that
    // hold commas. Trimming stops at nine, so a blank ninth item is kept.
    if (items.size() != kItems) {
      fault(items.size() < kItems
                ? QStringLiteral("項目が足りません（%1 個のうち %2 個しかありません）")
                      .arg(kItems)
                      .arg(items.size())
                : QStringLiteral("項目が多すぎます（%1 個のところ %2 個あります。"
                                 "コンマを含む文は \"\" で囲みます）")
                      .arg(kItems)
                      .arg(items.size()));
      continue;
    }
    bool isNumber = false;
    const int level = items.at(0).trimmed().toInt(&isNumber);
    if (!isNumber || level < 1 || level > 8) {
      fault(QStringLiteral("レベル「%1」は 1 から 8 の数ではありません").arg(items.at(0)));
      continue;
    }
    // Only items 1 to 3, the three question texts, are length-checked and kept; items 4 to 8 are
    // not used here.
    const auto longest = std::max({items.at(1).size(), items.at(2).size(), items.at(3).size()});
    if (longest > kMaxQuestionText) {
      fault(QStringLiteral("問題の文が長すぎます（%1 文字、%2 文字までです）")
                .arg(longest)
                .arg(kMaxQuestionText));
      continue;
    }
    source.questions.push_back({level, {items.at(1), items.at(2), items.at(3)}});
  }
  return source;
}

Result<std::vector<WorksheetQuestion>> readWorksheetQuestions(const QString& path,
                                                              const std::array<bool, 8>& levels) {
  auto source = readWorksheetSource(path);
  if (!source) return source.error();
  // Any fault rejects the whole file, and only the first fault is reported, with the path and its
  // line number.
  if (!source->faults.empty()) {
    const WorksheetFault& first = source->faults.front();
    return Error{
        QStringLiteral("%1\n%2 行目: %3").arg(path, QString::number(first.line), first.problem)};
  }
  std::vector<WorksheetQuestion> questions;
  for (WorksheetQuestion& question : source->questions) {
    // Questions are taken in file order, and the cap is checked before each one, so at most
    // kMaxQuestions are kept.
    if (std::ssize(questions) == PrintTable::kMaxQuestions) break;
    // level − 1 stays within 0..7 because reading rejected every other level.
    if (levels[static_cast<std::size_t>(question.level - 1)]) {
      questions.push_back(std::move(question));
    }
  }
  return questions;
}

void prepareWorksheet(PrintState& print, const std::vector<WorksheetQuestion>& questions,
                      bool shuffle, BlankMode mode, platform::Random& random) {
  PrintTable& table = print.printTable;
  const int n =
      static_cast<int>(std::min<std::size_t>(questions.size(), PrintTable::kMaxQuestions));
  for (int row = 1; row <= n; ++row) {
    for (int k = 0; k < kTextColumns; ++k) {
      table(row, 2 + k) =
          questions[static_cast<std::size_t>(row - 1)].texts[static_cast<std::size_t>(k)];
    }
  }
  // Printed rows that no question fills show nothing rather than an earlier sheet's texts.
  for (int row = n + 1; row <= kPrintedRows; ++row) {
    for (int column = 2; column <= kLastUsedColumn; ++column) {
      table(row, column).clear();
    }
  }

  // The 2n swaps of random row pairs exchange only the text columns, and a pair may be the same
  // row. Shuffling comes before blanking, so each answer lands in its question's row. With n at 0
  // nothing is drawn.
  if (shuffle) {
    for (int i = 0; i < 2 * n; ++i) {
      const int a = draw(random, n, 1);
      const int b = draw(random, n, 1);
      for (int column = 2; column <= 4; ++column) {
        std::swap(table(a, column), table(b, column));
      }
    }
  }

  for (int row = 1; row <= n; ++row) {
    switch (mode) {
      case BlankMode::PrintAll:
        break;
      case BlankMode::BlankOne:
        blankColumns(table, row, {draw(random, 3, 2)});
        break;
      case BlankMode::BlankTwo: {
        // kept is the one text column left visible, and the other two are blanked in column order:
        // kept 2 blanks 3 and 4, kept 3 blanks 2 and 4, kept 4 blanks 2 and 3.
        const int kept = draw(random, 3, 2);
        const int first = kept == 2 ? 3 : 2;
        const int second = kept == 4 ? 3 : 4;
        blankColumns(table, row, {first, second});
        break;
      }
      case BlankMode::BlankOneProverbPart:
        // Gives column 3 or 4, so this mode never blanks the first text column.
        blankColumns(table, row, {draw(random, 2, 3)});
        break;
      case BlankMode::BlankBothProverbParts:
        blankColumns(table, row, {3, 4});
        break;
    }
  }

  const ModeLayout layout = modeLayout(mode);
  static const std::array<QString, 4> headings{QStringLiteral("１列目"), QStringLiteral("２列目"),
                                               QStringLiteral("３列目"), QStringLiteral("４列目")};
  // Row 0 gets headings from column 2 up to at most column 5: columns 2 to 4 for PrintAll, 2 to 5
  // otherwise.
  const int headed = std::min(layout.columnCount, kFirstAnswerColumn);
  for (int column = 2; column <= headed; ++column) {
    table(0, column) = headings[static_cast<std::size_t>(column - 2)];
  }
  print.printColumnStarts.fill(0);
  // Layout entry k − 1 becomes start k, so column k runs from start k to start k + 1. Example: for
  // BlankOne, starts 1 to 6 become 0, 0.05, 0.4, 0.6, 0.8 and 1.
  for (int k = 1; k <= layout.columnCount + 1; ++k) {
    print.printColumnStarts[static_cast<std::size_t>(k)] =
        layout.columnStarts[static_cast<std::size_t>(k - 1)];
  }
  print.printColumnCount = layout.columnCount;
  print.printRowCount = kPrintedRows;

  static const QString circled = QStringLiteral("①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳");
  for (int row = 1; row <= kPrintedRows; ++row) {
    // Row r gets the r-th circled numeral; only the first 15 of the 20 are used.
    table(row, 1) = circled.at(row - 1);
  }

  print.printSettings.showProgressPanel = 0;
  print.printSettings.autoPrint = 0;
  // The print screen ticks its orientation box, and so previews and prints in portrait, when this
  // value is 1.
  print.printSettings.portrait = 1;
  print.printSettings.layout = 2;
  print.printSettings.deviceSetting = 1;
}

}  // namespace tavelo::printing
