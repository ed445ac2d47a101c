#pragma once

#include "platform/result.h"
#include "storage/results_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavelo {
struct SharedState;
}

namespace tavelo::maintenance {

// The records editor's export for spreadsheet programs: a header line, then one line per
// listed record (level not 0) with record number, date (yyyy/MM/dd), time of day
// (HH:mm:ss), student number, name, grade label, level, drill time in seconds (empty for a
// drill without a result), "時間切れ" (1 for such a drill, else 0), points after the level's
// factor, and the site name or "他塾". Fields are quoted as RFC 4180 says.

// One field: quoted, with its quotes doubled, when it holds a comma, a quote or a line break.
[[nodiscard]] QString csvField(const QString& text);
// The lines, without line ends.
[[nodiscard]] QStringList resultsCsvLines(const SharedState& state,
                                          const std::vector<storage::ResultRecord>& records);

enum class CsvEncoding { Utf8WithBom, CodePage932 };
// The whole file: the lines ended by CR LF, in UTF-8 after a byte order mark, or in code
// page 932 for older spreadsheet programs.
[[nodiscard]] QByteArray resultsCsvBytes(const QStringList& lines, CsvEncoding encoding);

// Writes the file whole or not at all: a failure leaves no half file under the name (and an
// earlier file of that name as it was). The Error says the export failed.
[[nodiscard]] Status writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace tavelo::maintenance
