/*
 * Builds the records editor's CSV export. resultsCsvLines turns each record whose level is not 0
 * into one line of quoted fields, headed by an unquoted header line. resultsCsvBytes joins those
 * lines with CR LF and encodes them. writeWholeFile hands the bytes to the storage writer and
 * wraps any failure in a message naming the path. Calls run in that order: lines, then bytes, then
 * the write.
 */
#include "maintenance/results_csv.h"

#include "core/shared_state.h"
#include "maintenance/record_lines.h"
#include "platform/calendar.h"
#include "storage/sjis.h"
#include "storage/statistics.h"

namespace tavelo::maintenance {

QString csvField(const QString& text) {
  // Text without a comma, quote, CR or LF comes back unchanged. For example, a,b becomes "a,b",
  // and a"b becomes "a""b".
  if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') &&
      !text.contains(u'\n')) {
    return text;
  }
  QString quoted = text;
  quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

QStringList resultsCsvLines(const SharedState& state,
                            const std::vector<storage::ResultRecord>& records) {
  QStringList lines{
      QStringLiteral("記録番号,日付,時刻,番号,名前,学年,レベル,時間(秒),時間切れ,ポイント,場所")};
  lines.reserve(static_cast<qsizetype>(records.size()) + 1);
  // The site code is encoded once and compared with each record's site code. With an empty site
  // code, every record is labelled 他塾.
  const std::array<char, 5> siteField = storage::textField(state.siteCode);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const storage::ResultRecord& r = records[i];
    // The index still advances past skipped records, so i + 1 is the record's place in the file,
    // the same number listedRecords gives.
    if (r.level == 0) continue;  // not listed
    const bool dated = storage::showableDate(r);
    const bool none = storage::noResult(r.drillTime);
    const bool here = !state.siteCode.isEmpty() && r.siteCode == siteField;
    QStringList fields{
        QString::number(i + 1),
        dated ? platform::shortDateText(platform::dateFromSerial(r.date)) : QString(),
        dated ? platform::timeFromFraction(r.timeOfDay).toString(QStringLiteral("HH:mm:ss"))
              : QString(),
        QString::number(r.student),
        studentName(state, r.student),
        studentGradeLabel(state, r.student),
        QString::number(r.level),
        none ? QString() : QString::number(r.drillTime),
        none ? QStringLiteral("1") : QStringLiteral("0"),
        QString::number(storage::recordPoints(state, r.drillTime, r.level)),
        here ? state.siteName : QStringLiteral("他塾"),
    };
    // Every field, names included, passes through csvField, since a roster name may hold a comma
    // or quote.
    for (QString& field : fields) field = csvField(field);
    lines.append(fields.join(u','));
  }
  return lines;
}

QByteArray resultsCsvBytes(const QStringList& lines, CsvEncoding encoding) {
  // The last line also ends with CR LF.
  const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
  if (encoding == CsvEncoding::CodePage932) return storage::encodeSjis(text);
  return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

Status writeWholeFile(const QString& path, const QByteArray& bytes) {
  // A failed storage write becomes an Error naming the path with the storage message below it;
  // success gives nullopt.
  if (Status failure = storage::writeWholeFile(path, bytes)) {
    return Error{QStringLiteral("%1 に書き出せませんでした。\n%2").arg(path, failure->message)};
  }
  return std::nullopt;
}

}  // namespace tavelo::maintenance
