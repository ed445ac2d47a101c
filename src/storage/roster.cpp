#include "storage/roster.h"

#include "core/shared_state.h"
#include "storage/file_names.h"
#include "storage/item_file.h"
#include "storage/sjis.h"

#include <algorithm>
#include <array>
#include <limits>

namespace tavelo::storage {

namespace {

constexpr int kRosterItems = 8;
constexpr int kNameLength = 20;

// A text item of the roster as the tables keep it: its first 20 characters, blank-padded.
QString fixedWidth(QStringView text) {
  static const QString blanks(kNameLength, u' ');
  if (text.isEmpty()) return blanks;  // shared, as most of these items are empty
  QString field(kNameLength, Qt::Uninitialized);
  const QStringView kept = text.left(kNameLength);
  std::copy(kept.begin(), kept.end(), field.begin());
  std::fill(field.begin() + kept.size(), field.end(), QChar(u' '));
  return field;
}

// A whole-number item of the roster, by the leading-number rule, kept within 16 bits.
qint16 toInt16(QStringView item) {
  return static_cast<qint16>(std::clamp(itemToInt(item), -32768, 32767));
}

bool blank(QStringView item) {
  return std::all_of(item.begin(), item.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

}  // namespace

int schoolYearOf(QDate today, int startMonth) {
  return today.month() < startMonth ? today.year() - 1 : today.year();
}

namespace {

// The roster lines of an opened roster file.
RosterFile parseRoster(const QString& path, ItemFile& file) {
  RosterFile roster;
  roster.entries.reserve(static_cast<std::size_t>(file.text().size() / 24));
  // The line on which each number was first given, for the duplicates.
  std::vector<int> firstLine(kStudentSlots, 0);
  const auto take = [&](int lineNumber, const std::vector<QStringView>& items) {
    const auto count = static_cast<int>(items.size());
    const auto leaveOut = [&](const QString& problem) {
      roster.findings.push_back({path, lineNumber, problem});
    };
    if ((count != kRosterItems || blank(items[0])) &&
        std::all_of(items.begin(), items.end(), blank)) {
      return;  // a blank line
    }
    if (count < kRosterItems) {
      leaveOut(QStringLiteral("項目が足りません（%1 個のうち %2 個しかありません）")
                   .arg(kRosterItems)
                   .arg(count));
      return;
    }
    // More items mean that they have shifted (a name with a comma, say): the status and
    // the name would be read from the wrong items.
    if (count > kRosterItems) {
      leaveOut(QStringLiteral("項目が多すぎます（%1 個のところ %2 個あります。"
                              "コンマを含む名前は \"\" で囲みます）")
                   .arg(kRosterItems)
                   .arg(count));
      return;
    }
    // The number is the key of every result: anything but a whole number in range, given
    // once, would put one pupil's drills under another's name.
    const auto numberText = [&] { return trimBlanks(items[0].toString()); };
    const std::optional<int> number = wholeNumber(items[0]);
    if (!number) {
      leaveOut(numberText().isEmpty()
                   ? QStringLiteral("番号がありません")
                   : QStringLiteral("番号「%1」は整数ではありません").arg(numberText()));
      return;
    }
    if (!validStudent(*number)) {
      leaveOut(QStringLiteral("番号「%1」は 0〜%2 の範囲にありません")
                   .arg(numberText(), QString::number(kMaxStudent)));
      return;
    }
    int& first = firstLine[static_cast<std::size_t>(*number)];
    if (first != 0) {
      leaveOut(QStringLiteral("番号「%1」は %2 行目と同じです（番号は一人に一つです）")
                   .arg(numberText(), QString::number(first)));
      return;
    }
    first = lineNumber;
    RosterEntry& entry = roster.entries.emplace_back();
    entry.number = static_cast<qint16>(*number);
    entry.line = lineNumber;
    entry.baseYear = toInt16(items[1]);
    entry.item3 = toInt16(items[2]);
    entry.item4 = toInt16(items[3]);
    entry.name = fixedWidth(items[4]);
    entry.status = toInt16(items[5]);
    entry.item7 = fixedWidth(items[6]);
    entry.item8 = fixedWidth(items[7]);
  };
  // A roster without quotes (nearly every one) is split in one pass; quoted items, which may
  // hold commas and line ends, go through the item reader.
  if (!file.text().contains(u'"')) {
    eachPlainLine(file.text(), take);
    return roster;
  }
  ItemFile::LineView line;
  while (file.nextLine(line)) take(line.number, line.items);
  return roster;
}

}  // namespace

Result<RosterFile> readRosterFile(const QString& path) {
  auto file = ItemFile::open(path, kListFileLimit);
  if (!file) return file.error();
  return parseRoster(path, *file);
}

RosterFile parseRosterBytes(const QString& path, const QByteArray& bytes) {
  ItemFile file = ItemFile::fromText(path, decodeSjis(bytes));
  return parseRoster(path, file);
}

Result<std::vector<RosterFinding>> loadRoster(SharedState& state, QDate today) {
  const QString path = state.dataRoot + rosterFileName();
  auto file = ItemFile::open(path, kListFileLimit);
  if (!file) return file.error();
  RosterSource source = std::move(state.rosterSource);
  if (source.path != path || source.text != file->text()) {
    RosterFile parsed = parseRoster(path, *file);
    source = {path, file->text(), std::move(parsed.entries), std::move(parsed.findings)};
  }

  auto roster = std::make_unique<RosterState>();
  const int schoolYear = schoolYearOf(today, state.schoolYearStartMonth.toInt());
  roster->schoolYear = schoolYear;
  const bool status2Listed = state.rosterStatus2Listed.toInt() == 1;
  roster->roster.reserve(source.entries.size());
  for (const RosterEntry& line : source.entries) {
    roster->rosterNames[line.number] = line.name;
    roster->rosterBaseYears[line.number] = line.baseYear;
    const QString label = gradeLabel(schoolYear - line.baseYear - 6);
    if (!label.isEmpty()) roster->rosterGradeLabels[line.number] = label;
    if (line.status == 0 || (line.status == 2 && status2Listed)) {
      RosterEntry& listed = roster->roster.emplace_back(line);
      listed.status = 0;
    }
  }
  std::vector<RosterFinding> findings = source.findings;
  roster->rosterSource = std::move(source);
  static_cast<RosterState&>(state) = std::move(*roster);
  return findings;
}

QString rosterFindingsText(const std::vector<RosterFinding>& findings) {
  if (findings.empty()) return {};
  constexpr std::size_t kShown = 20;
  QString text = QStringLiteral("名簿の次の行は使えないため、名前の一覧に入れていません。\n%1")
                     .arg(findings.front().path);
  for (std::size_t i = 0; i < findings.size() && i < kShown; ++i) {
    text +=
        QStringLiteral("\n%1 行目: %2").arg(QString::number(findings[i].line), findings[i].problem);
  }
  if (findings.size() > kShown) {
    text += QStringLiteral("\nほかに %1 行あります。").arg(findings.size() - kShown);
  }
  return text;
}

int gradeNumber(const SharedState& state, int studentNumber) {
  if (!validStudent(studentNumber)) return 0;
  return state.schoolYear - state.rosterBaseYears[studentNumber] - 6;
}

QString gradeLabel(int grade) {
  // Made once: the roster asks for a label on every line.
  static const std::array<QString, 11> labels{
      QStringLiteral("幼３"), QStringLiteral("小１"), QStringLiteral("小２"),
      QStringLiteral("小３"), QStringLiteral("小４"), QStringLiteral("小５"),
      QStringLiteral("小６"), QStringLiteral("中１"), QStringLiteral("中２"),
      QStringLiteral("中３"), QStringLiteral("高１")};
  return grade >= 0 && grade <= 10 ? labels[static_cast<std::size_t>(grade)] : QString();
}

QString gradeShortCode(int grade) {
  // Made once: the name list asks for a code on every line. Grades -3 .. 13 and beyond.
  static const std::array<QString, 17> codes{
      QStringLiteral("幼-"), QStringLiteral("幼1"), QStringLiteral("幼2"), QStringLiteral("幼3"),
      QStringLiteral("小1"), QStringLiteral("小2"), QStringLiteral("小3"), QStringLiteral("小4"),
      QStringLiteral("小5"), QStringLiteral("小6"), QStringLiteral("中1"), QStringLiteral("中2"),
      QStringLiteral("中3"), QStringLiteral("高1"), QStringLiteral("高2"), QStringLiteral("高3"),
      QStringLiteral("大+")};
  return codes[static_cast<std::size_t>(std::clamp(grade, -3, 13) + 3)];
}

const QStringList& gradeFilterTexts() {
  static const QStringList filters{
      QStringLiteral("全学年"), QStringLiteral("中学生全体"), QStringLiteral("小学生全体"),
      QStringLiteral("中３"),   QStringLiteral("中２"),       QStringLiteral("中１"),
      QStringLiteral("小６"),   QStringLiteral("小５"),       QStringLiteral("小４"),
      QStringLiteral("小３"),   QStringLiteral("小２"),       QStringLiteral("小１")};
  return filters;
}

GradeFilter::GradeFilter(const QString& filter) {
  if (filter == QStringLiteral("全学年") || filter == QStringLiteral("家族")) {
    lowest_ = std::numeric_limits<int>::min();
    highest_ = std::numeric_limits<int>::max();
  } else if (filter == QStringLiteral("小学生全体")) {
    lowest_ = 1;
    highest_ = 6;
  } else if (filter == QStringLiteral("中学生全体")) {
    lowest_ = 7;
    highest_ = 9;
  } else {
    for (int d = 1; d <= 9; ++d) {
      if (filter == gradeLabel(d)) lowest_ = highest_ = d;
    }
  }
}

bool gradeMatches(const QString& filter, int grade) {
  return GradeFilter(filter).matches(grade);
}

QString numberMark(int n) {
  // Made once: the lists ask for a mark on every line.
  static const std::array<QString, 10> marks{
      QStringLiteral("　"), QStringLiteral("①"), QStringLiteral("②"), QStringLiteral("③"),
      QStringLiteral("④"),  QStringLiteral("⑤"), QStringLiteral("⑥"), QStringLiteral("Ⅰ"),
      QStringLiteral("Ⅱ"),  QStringLiteral("Ⅲ")};
  return marks[n >= 1 && n <= 9 ? static_cast<std::size_t>(n) : 0];
}

}  // namespace tavelo::storage
