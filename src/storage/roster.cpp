#include "storage/roster.h"

#include "core/shared_state.h"
#include "storage/file_names.h"
#include "storage/item_file.h"

#include <algorithm>
#include <array>

namespace tavelo::storage {

namespace {

constexpr int kRosterItems = 8;
constexpr int kNameLength = 20;

QString fixedWidth(const QString& text) {
  return text.left(kNameLength).leftJustified(kNameLength, u' ');
}

// A whole-number item of the roster, by the leading-number rule, kept within 16 bits.
qint16 toInt16(const QString& item) {
  return static_cast<qint16>(std::clamp(itemToInt(item), -32768, 32767));
}

}  // namespace

int schoolYearOf(QDate today, int startMonth) {
  return today.month() < startMonth ? today.year() - 1 : today.year();
}

QString RosterFinding::message() const {
  // One arg() call: a "%" in the path or the problem is text, not a place to fill.
  return QStringLiteral("%1\n%2 行目: %3").arg(path, QString::number(line), problem);
}

Result<RosterFile> readRosterFile(const QString& path) {
  auto file = ItemFile::open(path, kListFileLimit);
  if (!file) return file.error();
  RosterFile roster;
  while (!file->atEnd()) {
    const auto line = file->nextLine();
    if (!line) break;
    const QStringList& items = line->items;
    const auto leaveOut = [&](const QString& problem) {
      roster.findings.push_back({path, line->number, problem});
    };
    if (std::all_of(items.begin(), items.end(),
                    [](const QString& item) { return trimBlanks(item).isEmpty(); })) {
      continue;  // a blank line
    }
    if (items.size() < kRosterItems) {
      leaveOut(QStringLiteral("項目が足りません（%1 個のうち %2 個しかありません）")
                   .arg(kRosterItems)
                   .arg(items.size()));
      continue;
    }
    // More items mean that they have shifted (a name with a comma, say): the status and
    // the name would be read from the wrong items.
    if (items.size() > kRosterItems) {
      leaveOut(QStringLiteral("項目が多すぎます（%1 個のところ %2 個あります。"
                              "コンマを含む名前は \"\" で囲みます）")
                   .arg(kRosterItems)
                   .arg(items.size()));
      continue;
    }
    const int number = itemToInt(items.at(0));
    if (!validStudent(number)) {
      leaveOut(QStringLiteral("番号「%1」は 0〜%2 の範囲にありません")
                   .arg(trimBlanks(items.at(0)), QString::number(kMaxStudent)));
      continue;
    }
    RosterEntry entry;
    entry.number = static_cast<qint16>(number);
    entry.baseYear = toInt16(items.at(1));
    entry.item3 = toInt16(items.at(2));
    entry.item4 = toInt16(items.at(3));
    entry.name = fixedWidth(items.at(4));
    entry.status = toInt16(items.at(5));
    entry.item7 = fixedWidth(items.at(6));
    entry.item8 = fixedWidth(items.at(7));
    roster.entries.push_back(std::move(entry));
  }
  return roster;
}

Result<std::vector<RosterFinding>> loadRoster(SharedState& state, QDate today) {
  auto file = readRosterFile(state.dataRoot + rosterFileName());
  if (!file) return file.error();

  auto roster = std::make_unique<RosterState>();
  const int schoolYear = schoolYearOf(today, state.schoolYearStartMonth.toInt());
  roster->schoolYear = schoolYear;
  const bool status2Listed = state.rosterStatus2Listed.toInt() == 1;
  for (RosterEntry& entry : file->entries) {
    if (entry.status == 2 && status2Listed) entry.status = 0;
    roster->rosterNames[entry.number] = entry.name;
    roster->rosterBaseYears[entry.number] = entry.baseYear;
    const QString label = gradeLabel(schoolYear - entry.baseYear - 6);
    if (!label.isEmpty()) roster->rosterGradeLabels[entry.number] = label;
    if (entry.status == 0) roster->roster.push_back(std::move(entry));
  }
  static_cast<RosterState&>(state) = std::move(*roster);
  return std::move(file->findings);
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
  static const std::array<const char*, 11> labels{"幼３", "小１", "小２", "小３", "小４", "小５",
                                                  "小６", "中１", "中２", "中３", "高１"};
  return grade >= 0 && grade <= 10 ? QString::fromUtf8(labels[grade]) : QString();
}

QString gradeShortCode(int grade) {
  if (grade < -2) return QStringLiteral("幼-");
  if (grade <= 0) return QStringLiteral("幼%1").arg(grade + 3);
  if (grade <= 6) return QStringLiteral("小%1").arg(grade);
  if (grade <= 9) return QStringLiteral("中%1").arg(grade - 6);
  if (grade <= 12) return QStringLiteral("高%1").arg(grade - 9);
  return QStringLiteral("大+");
}

const QStringList& gradeFilterTexts() {
  static const QStringList filters{
      QStringLiteral("全学年"), QStringLiteral("中学生全体"), QStringLiteral("小学生全体"),
      QStringLiteral("中３"),   QStringLiteral("中２"),       QStringLiteral("中１"),
      QStringLiteral("小６"),   QStringLiteral("小５"),       QStringLiteral("小４"),
      QStringLiteral("小３"),   QStringLiteral("小２"),       QStringLiteral("小１")};
  return filters;
}

bool gradeMatches(const QString& filter, int grade) {
  if (filter == QStringLiteral("全学年") || filter == QStringLiteral("家族")) return true;
  if (filter == QStringLiteral("小学生全体")) return grade >= 1 && grade <= 6;
  if (filter == QStringLiteral("中学生全体")) return grade >= 7 && grade <= 9;
  for (int d = 1; d <= 9; ++d) {
    if (filter == gradeLabel(d)) return grade == d;
  }
  return false;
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
