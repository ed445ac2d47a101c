/*
 * Reads class lists from spreadsheet CSV into roster pupils, plans what importing them changes,
 * and writes the roster back out as a class list. readClassList decodes the bytes, splits them
 * into rows with parseCsv, and maps header names to column positions. It then checks every row,
 * collecting all problems. planRosterImport compares the accepted pupils with the roster by number
 * and yields both the pupils to write and the preview lines. rosterCsvBytes writes the same header
 * names and grade codes that readClassList accepts, through the results export's encoder.
 */
#include "maintenance/roster_csv.h"

#include "hub/level_opening.h"
#include "storage/sjis.h"
#include "storage/text_items.h"

#include <QStringDecoder>

#include <map>

namespace tavelo::maintenance {

namespace {

const QString kNumber = QStringLiteral("番号");
const QString kName = QStringLiteral("名前");
const QString kGrade = QStringLiteral("学年");
const QString kStatus = QStringLiteral("状態");

// Digits and letters as a spreadsheet may type them, full-width or not.
QString plain(const QString& field) {
  // NFKC turns full-width digits and letters into plain ones, so "１２" becomes "12"; trimming then
  // drops surrounding blanks.
  return field.normalized(QString::NormalizationForm_KC).trimmed();
}

// Blank rows are removed before the header is taken, so a leading empty line never becomes the
// header.
bool blankRow(const CsvRow& row) {
  return std::all_of(row.fields.begin(), row.fields.end(),
                     [](const QString& f) { return f.trimmed().isEmpty(); });
}

// The grade is schoolYear - baseYear - 6; for example, school year 2020 with base year 2012 gives
// grade 2.
QString gradeText(int baseYear, int schoolYear) {
  return storage::gradeShortCode(schoolYear - baseYear - 6);
}

}  // namespace

QString decodeClassList(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  // The whole buffer is decoded in one call, so hasError tells whether the bytes were valid UTF-8;
  // otherwise they are read as code page 932.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return storage::decodeSjis(bytes);
}

// Walks the text once. Each row records the line it starts on, and quoted fields may hold commas
// and line breaks. Empty text gives no rows, and a final line end does not add an empty row.
std::vector<CsvRow> parseCsv(const QString& text) {
  std::vector<CsvRow> rows;
  const qsizetype n = text.size();
  qsizetype i = 0;
  int line = 1;
  // A line end: CR LF, CR or LF; the position after it.
  const auto lineEnd = [&](qsizetype at) {
    // CR LF counts as one line end.
    return text[at] == u'\r' && at + 1 < n && text[at + 1] == u'\n' ? at + 2 : at + 1;
  };
  while (i < n) {
    CsvRow row{line, {}};
    QString field;
    bool rowEnded = false;
    while (!rowEnded) {
      field.clear();
      // Inside quotes, a doubled quote adds one quote, and a lone quote closes the field. A quote
      // that is never closed runs to the end of the text.
      if (i < n && text[i] == u'"') {
        for (++i; i < n; ++i) {
          if (text[i] == u'"') {
            if (i + 1 < n && text[i + 1] == u'"') {
              field += u'"';
              ++i;
              continue;
            }
            ++i;
            break;
          }
          // A break inside quotes counts once: at LF, or at a CR not followed by LF. This keeps
          // later rows' line numbers right.
          if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 >= n || text[i + 1] != u'\n'))) {
            ++line;
          }
          field += text[i];
        }
      }
      // Unquoted text, or whatever follows a closing quote up to the separator.
      while (i < n && text[i] != u',' && text[i] != u'\r' && text[i] != u'\n') field += text[i++];
      // Every separator adds a field, so a row ending in a comma gets a last empty field.
      row.fields.append(field);
      if (i < n && text[i] == u',') {
        ++i;
      } else {
        // At the end of the text there is no line end to skip; the line count still advances,
        // which no later row uses.
        if (i < n) i = lineEnd(i);
        ++line;
        rowEnded = true;
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// The grades a class list may give by code: kindergarten 1 to the last year of high school.
constexpr int kFirstListedGrade = -2;
constexpr int kLastListedGrade = 12;

std::optional<int> gradeOfCode(const QString& code) {
  const QString text = plain(code);
  // gradeCodes lists grades from kFirstListedGrade upward, so index 0 is grade -2 and index 5 is
  // grade 3.
  const qsizetype index = gradeCodes().indexOf(text);
  if (index < 0) return std::nullopt;
  return static_cast<int>(index) + kFirstListedGrade;
}

std::optional<int> baseYearOfGrade(const QString& grade, int schoolYear) {
  const QString text = plain(grade);
  // This inverts the grade formula: in school year 2020, grade 3 gives base year 2011.
  if (const auto d = gradeOfCode(text)) return schoolYear - *d - 6;
  // Four characters starting with a digit are taken as a year only if wholeNumber accepts the
  // whole text.
  if (text.size() == 4 && text.front().isDigit()) return storage::wholeNumber(text);
  return std::nullopt;
}

QStringList gradeCodes() {
  QStringList codes;
  for (int grade = kFirstListedGrade; grade <= kLastListedGrade; ++grade) {
    codes.append(storage::gradeShortCode(grade));
  }
  return codes;
}

ClassList readClassList(const QByteArray& bytes, int schoolYear) {
  ClassList list;
  std::vector<CsvRow> rows = parseCsv(decodeClassList(bytes));
  // Rows keep their original line numbers, so messages point at the spreadsheet's lines even after
  // blank rows are removed.
  std::erase_if(rows, blankRow);
  if (rows.empty()) {
    list.problems.append(QStringLiteral("1 行目: 見出しの行がありません（番号、名前、学年）"));
    return list;
  }
  const CsvRow& header = rows.front();
  std::map<QString, qsizetype> column;
  for (qsizetype c = 0; c < header.fields.size(); ++c) {
    // Header names are normalized like the data. For a repeated name, try_emplace keeps the first
    // column.
    column.try_emplace(plain(header.fields[c]), c);
  }
  for (const QString& needed : {kNumber, kName, kGrade}) {
    if (!column.contains(needed)) {
      list.problems.append(
          QStringLiteral("%1 行目: 列「%2」がありません").arg(header.line).arg(needed));
    }
  }
  // Missing columns stop the read before any pupil row is looked at.
  if (!list.problems.isEmpty()) return list;

  std::map<int, int> firstLine;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    const auto field = [&](const QString& name) {
      const auto c = column.find(name);
      // A short row gives an empty field, since value() returns an empty string past the end.
      return c == column.end() ? QString() : row.fields.value(c->second);
    };
    const auto refuse = [&](const QString& problem) {
      list.problems.append(QStringLiteral("%1 行目: %2").arg(row.line).arg(problem));
    };
    storage::RosterPupil pupil;
    const QString numberText = plain(field(kNumber));
    const std::optional<int> number = storage::wholeNumber(numberText);
    if (!number || *number < 1 || *number > kMaxStudent) {
      refuse(QStringLiteral("番号「%1」は 1〜%2 の整数ではありません")
                 .arg(numberText)
                 .arg(kMaxStudent));
      continue;
    }
    pupil.number = *number;
    // The first row with a number claims it even if that row is refused later; each further row
    // with the number is refused with the first row's line.
    if (const auto [first, added] = firstLine.try_emplace(*number, row.line); !added) {
      refuse(QStringLiteral("番号「%1」は %2 行目と同じです（番号は一人に一つです）")
                 .arg(*number)
                 .arg(first->second));
      continue;
    }
    const QString gradeText = plain(field(kGrade));
    const std::optional<int> baseYear = baseYearOfGrade(gradeText, schoolYear);
    if (!baseYear) {
      refuse(
          QStringLiteral("学年「%1」は学年（小1 など）でも 4 桁の年でもありません").arg(gradeText));
      continue;
    }
    pupil.baseYear = *baseYear;
    const QString statusText = plain(field(kStatus));
    // An empty status cell means status 0.
    const std::optional<int> status =
        statusText.isEmpty() ? std::optional<int>(0) : storage::wholeNumber(statusText);
    if (!status || *status < 0 || *status > 9999) {
      refuse(QStringLiteral("状態「%1」は 0〜9999 の数ではありません").arg(statusText));
      continue;
    }
    pupil.status = *status;
    // The name is only trimmed, not normalized, so its full-width characters stay as typed.
    pupil.name = field(kName).trimmed();
    if (QString problem = storage::rosterPupilProblem(pupil); !problem.isEmpty()) {
      refuse(problem);
      continue;
    }
    list.pupils.push_back(std::move(pupil));
  }
  // All or nothing: a single problem discards every pupil, so the caller gets either the whole
  // list or only its problems.
  if (!list.problems.isEmpty()) list.pupils.clear();
  return list;
}

RosterImport planRosterImport(const storage::RosterFile& roster,
                              const std::vector<storage::RosterPupil>& list, int schoolYear) {
  RosterImport plan;
  std::map<int, const RosterEntry*> byNumber;
  // These pointers point into roster.entries and are used only within this call.
  for (const RosterEntry& entry : roster.entries) byNumber[entry.number] = &entry;
  std::map<int, bool> inList;
  for (const storage::RosterPupil& pupil : list) {
    inList[pupil.number] = true;
    const auto found = byNumber.find(pupil.number);
    if (found == byNumber.end()) {
      plan.added.append(QStringLiteral("%1 %2（%3）")
                            .arg(pupil.number)
                            .arg(pupil.name, gradeText(pupil.baseYear, schoolYear)));
      plan.changes.push_back(pupil);
      continue;
    }
    const RosterEntry& entry = *found->second;
    const QString oldName = storage::trimBlanks(entry.name);
    bool changed = false;
    // The roster name is compared after trimBlanks, so padding in the roster file does not count
    // as a change.
    if (oldName != pupil.name) {
      plan.renamed.append(QStringLiteral("%1 %2 → %3").arg(pupil.number).arg(oldName, pupil.name));
      changed = true;
    }
    if (entry.baseYear != pupil.baseYear) {
      plan.moved.append(QStringLiteral("%1 %2 %3 → %4")
                            .arg(pupil.number)
                            .arg(pupil.name, gradeText(entry.baseYear, schoolYear),
                                 gradeText(pupil.baseYear, schoolYear)));
      changed = true;
    }
    if (entry.status != pupil.status) {
      plan.restatused.append(QStringLiteral("%1 %2 状態 %3 → %4")
                                 .arg(pupil.number)
                                 .arg(pupil.name)
                                 .arg(entry.status)
                                 .arg(pupil.status));
      changed = true;
    }
    // A pupil with several kinds of change appears in each of those sections but only once in
    // changes.
    if (changed) {
      plan.changes.push_back(pupil);
    } else {
      ++plan.unchanged;
    }
  }
  for (const RosterEntry& entry : roster.entries) {
    // Pupils who already are not listed stay as they are.
    if (inList.contains(entry.number) || (entry.status != 0 && entry.status != 2)) continue;
    const QString name = storage::trimBlanks(entry.name);
    const QString line = QStringLiteral("%1 %2").arg(entry.number).arg(name);
    // A class list names the pupils; hiding the teacher would lock the data panel.
    if (hub::isTeacher(name)) {
      plan.teachers.append(line);
      continue;
    }
    plan.hidden.append(line);
    // The hidden entry keeps its number, base year and trimmed name; only its status becomes
    // kStatusLeft.
    plan.changes.push_back({entry.number, entry.baseYear, name, storage::kStatusLeft});
  }
  return plan;
}

QString RosterImport::preview(qsizetype shown) const {
  QString text;
  // Empty sections are left out. With shown 10 and 25 lines, the first 10 lines appear, then …ほかに
  // 15 人.
  const auto section = [&](const QString& title, const QStringList& lines) {
    if (lines.isEmpty()) return;
    text += QStringLiteral("%1: %2 人\n").arg(title).arg(lines.size());
    for (const QString& line : lines.mid(0, shown)) text += QStringLiteral("  ") + line + u'\n';
    if (lines.size() > shown) {
      text += QStringLiteral("  …ほかに %1 人\n").arg(lines.size() - shown);
    }
  };
  section(QStringLiteral("追加"), added);
  section(QStringLiteral("名前の変更"), renamed);
  section(QStringLiteral("学年の変更"), moved);
  section(QStringLiteral("状態の変更"), restatused);
  section(
      QStringLiteral("一覧にないため隠す（状態を %1 にします。消さないので成績の名前は残ります）")
          .arg(storage::kStatusLeft),
      hidden);
  section(QStringLiteral("一覧にない先生（そのまま残します）"), teachers);
  // The unchanged count is always printed, even when it is 0.
  text += QStringLiteral("変わらない: %1 人\n").arg(unchanged);
  return text;
}

QString classListGrade(int baseYear, int schoolYear) {
  // Grades outside kFirstListedGrade..kLastListedGrade are written as the base year, which
  // baseYearOfGrade reads back as a four-digit year.
  const int grade = schoolYear - baseYear - 6;
  return grade >= kFirstListedGrade && grade <= kLastListedGrade ? storage::gradeShortCode(grade)
                                                                 : QString::number(baseYear);
}

QByteArray rosterCsvBytes(const storage::RosterFile& roster, int schoolYear, CsvEncoding encoding) {
  // The header and the number, grade and status fields need no quoting; only the name goes through
  // csvField.
  QStringList lines{QStringList{kNumber, kName, kGrade, kStatus}.join(u',')};
  for (const RosterEntry& entry : roster.entries) {
    lines.append(
        QStringList{QString::number(entry.number), csvField(storage::trimBlanks(entry.name)),
                    classListGrade(entry.baseYear, schoolYear), QString::number(entry.status)}
            .join(u','));
  }
  // The roster CSV gets the same CR LF line ends and choice of encoding as the results export.
  return resultsCsvBytes(lines, encoding);
}

}  // namespace tavelo::maintenance
