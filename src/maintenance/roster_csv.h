#pragma once

#include "maintenance/results_csv.h"
#include "storage/roster.h"
#include "storage/roster_write.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <vector>

namespace tavelo::maintenance {

// Class lists from spreadsheets: CSV with one header line naming the columns "番号", "名前",
// "学年" and optionally "状態", in any order, fields quoted as RFC 4180 says.

// The text of a class list: UTF-8 after a byte order mark, UTF-8 when the bytes are valid
// UTF-8, code page 932 otherwise.
[[nodiscard]] QString decodeClassList(const QByteArray& bytes);

// The records of a CSV text with the 1-based line on which each begins.
struct CsvRow {
  int line = 0;
  QStringList fields;
};
[[nodiscard]] std::vector<CsvRow> parseCsv(const QString& text);

// The grade number of a short grade code ("幼1".."幼3", "小1".."小6", "中1".."中3",
// "高1".."高3", also with full-width digits); nothing for any other text.
[[nodiscard]] std::optional<int> gradeOfCode(const QString& code);
// The base year of a class list's grade: a grade code's for this school year (so the grade
// advances by itself each spring), or a four-digit year as it is; nothing for other text.
[[nodiscard]] std::optional<int> baseYearOfGrade(const QString& grade, int schoolYear);
// The grade codes a class list may give, youngest first.
[[nodiscard]] QStringList gradeCodes();

// The pupils of a class list for the given school year (a grade code becomes the base year
// that gives that grade this school year), or every line that cannot be taken, each as
// "N 行目: what" (the header's line for a missing column).
struct ClassList {
  std::vector<storage::RosterPupil> pupils;
  QStringList problems;
};
[[nodiscard]] ClassList readClassList(const QByteArray& bytes, int schoolYear);

// What importing a class list changes in the roster, and the preview that says so.
struct RosterImport {
  // What the roster writer writes: pupils added or changed, and pupils of the roster missing
  // from the list, who keep their line with the status that hides them (kStatusLeft).
  std::vector<storage::RosterPupil> changes;
  QStringList added;       // "12 青木　はると（小3）"
  QStringList renamed;     // "3 青木　はると → 青木　はるき"
  QStringList moved;       // "5 石田　ゆい 小2 → 小3"
  QStringList restatused;  // "7 上野　そうた 状態 0 → 2"
  QStringList hidden;      // missing from the list: "43 藤井　けんた"
  QStringList teachers;    // teachers missing from the list, kept as they are
  int unchanged = 0;
  // The preview, in Japanese, one section per kind of change, each with at most `shown`
  // lines and how many more (a message box cannot show a school's whole list).
  [[nodiscard]] QString preview(qsizetype shown = std::numeric_limits<qsizetype>::max()) const;
};
[[nodiscard]] RosterImport planRosterImport(const storage::RosterFile& roster,
                                            const std::vector<storage::RosterPupil>& list,
                                            int schoolYear);

// The grade column of a pupil for a class list: the short code of this school year's grade,
// or the base year where the grade has no code a list may give ("幼-", "大+").
[[nodiscard]] QString classListGrade(int baseYear, int schoolYear);

// The roster as a class list: the header, then every usable line of the roster file with
// its number, name, grade of this school year and status.
[[nodiscard]] QByteArray rosterCsvBytes(const storage::RosterFile& roster, int schoolYear,
                                        CsvEncoding encoding);

}  // namespace tavelo::maintenance
