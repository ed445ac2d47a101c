#include "maintenance/record_lines.h"

#include "core/shared_state.h"
#include "hub/list_fields.h"
#include "platform/calendar.h"
#include "storage/text_items.h"

namespace tavelo::maintenance {

namespace {

// A field that never cuts its text: right-aligned in `width`, longer text kept whole.
QString rightAligned(const QString& text, int width) {
  return hub::rightField(text, width, std::max<int>(width, static_cast<int>(text.size())));
}

}  // namespace

int recordNumberWidth(qint64 recordCount) {
  return std::max(4, static_cast<int>(QString::number(recordCount).size()));
}

QString studentName(const SharedState& state, int student) {
  if (!validStudent(student)) return {};
  return storage::trimBlanks(state.rosterNames[static_cast<std::size_t>(student)]);
}

QString studentGradeLabel(const SharedState& state, int student) {
  if (!validStudent(student)) return {};
  return state.rosterGradeLabels[static_cast<std::size_t>(student)];
}

namespace {

// siteField: the configured site code as records hold it (encoded once per list).
QString line(const SharedState& state, const std::array<char, 5>& siteField, qint64 number,
             const storage::ResultRecord& r, int numberWidth) {
  // A date the calendar cannot show is shown as such instead of being turned into a day.
  const bool dated = storage::showableDate(r);
  const QString date = dated ? platform::shortDateText(platform::dateFromSerial(r.date))
                             : QStringLiteral("----/--/--");
  const QString time = dated ? platform::shortTimeText(platform::timeFromFraction(r.timeOfDay))
                             : QStringLiteral("--:--:--");
  // The name and five full-width blanks, cut to six characters: a student without a name
  // gets the five blanks.
  const QString name = (studentName(state, r.student) + QStringLiteral("　　　　　")).left(6);
  // Without a configured site code no record is known to be this site's.
  const bool here = !state.siteCode.isEmpty() && r.siteCode == siteField;
  const QString site = here ? state.siteName : QStringLiteral("他塾");

  QString line;
  line.reserve(64);
  line += hub::rightField(QString::number(number), numberWidth, numberWidth);
  line += u' ';
  line += date;
  line += u'　';
  line += (QStringLiteral("  ") + time).right(9);
  line += QStringLiteral("ﾚﾍﾞﾙ");
  line += QString::number(r.level);
  line += u'　';
  line += rightAligned(QString::number(r.drillTime), 5);
  line += QStringLiteral("秒 ");
  line += u'　';
  line += rightAligned(QString::number(r.student), 4);
  line += u' ';
  line += name;
  line += u' ';
  line += studentGradeLabel(state, r.student);
  line += QStringLiteral("++");
  line += site;
  return line;
}

}  // namespace

QString recordLine(const SharedState& state, qint64 number, const storage::ResultRecord& record,
                   int numberWidth) {
  return line(state, storage::textField(state.siteCode), number, record, numberWidth);
}

std::vector<RecordLine> recordLines(const SharedState& state,
                                    const std::vector<storage::ResultRecord>& records) {
  const int width = recordNumberWidth(static_cast<qint64>(records.size()));
  const std::array<char, 5> siteField = storage::textField(state.siteCode);
  std::vector<RecordLine> lines;
  lines.reserve(records.size());
  for (const qint64 number : listedRecords(records)) {
    lines.push_back({number, line(state, siteField, number,
                                  records[static_cast<std::size_t>(number - 1)], width)});
  }
  return lines;
}

std::vector<qint64> listedRecords(const std::vector<storage::ResultRecord>& records) {
  std::vector<qint64> numbers;
  numbers.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Level 0 is not a drill: kept in the file, never listed.
    if (records[i].level != 0) numbers.push_back(static_cast<qint64>(i) + 1);
  }
  return numbers;
}

QString chooserText(const SharedState& state, int student) {
  return QString::number(student) + QStringLiteral(" /  ") + studentName(state, student);
}

QStringList chooserItems(const SharedState& state) {
  QStringList items;
  items.reserve(state.rosterCount());
  for (const RosterEntry& entry : state.roster) items.append(chooserText(state, entry.number));
  return items;
}

std::optional<int> chooserStudent(const QString& text) {
  const qsizetype slash = text.indexOf(u'/');
  if (slash < 0) return std::nullopt;
  return storage::itemToInt(text.left(slash));
}

}  // namespace tavelo::maintenance
