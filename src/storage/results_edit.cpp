/*
 * Changes or erases one record of the results file. openAt locks the file, reads it whole and
 * refuses when the record no longer holds the bytes that were shown. The edit then keeps a backup
 * of those bytes, rewrites the file under the same lock and finally adds an audit line, always in
 * that order. recoverResultsFile only opens the file under its lock.
 */
#include "storage/results_edit.h"

#include "core/shared_state.h"
#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "storage/backup.h"
#include "storage/file_names.h"
#include "storage/sjis.h"

#include <QtEndian>

namespace tavelo::storage {

namespace {

// Owns the locked file for the whole edit, so that the rewrite is built on bytes read under that
// lock.
struct Opened {
  std::unique_ptr<LockedResultsFile> file;
  qint64 length = 0;    // bytes in the file
  QByteArray contents;  // all of them
};

// Locks the file and reads it whole, checking that record `number` still holds `shown`.
Result<Opened> openAt(const SharedState& state, platform::Services& services, qint64 number,
                      const ResultRecord& shown, const QString& failure) {
  const QString path = resultsFilePath(state);
  auto locked = LockedResultsFile::open(path, services, failure);
  if (!locked) return locked.error();
  Opened opened{std::move(*locked), 0, {}};
  auto length = opened.file->size();
  if (!length) return length.error();
  opened.length = *length;
  auto contents = opened.file->read(0, opened.length);
  if (!contents) return contents.error();
  opened.contents = std::move(*contents);
  // Only whole records count, and number is 1-based. With 44-byte records, a length of 100 gives 2
  // records, so number 3 is refused.
  const qint64 records = opened.length / kRecordSize;
  // Comparing the encoded shown record with the stored bytes catches a change or erasure made
  // elsewhere since the list was read.
  if (number < 1 || number > records ||
      opened.contents.mid((number - 1) * kRecordSize, kRecordSize) != encodeRecord(shown)) {
    return Error{QStringLiteral("%1\nこの記録はほかのコンピュータで変更または消去されました。"
                                "一覧を読み直します。")
                     .arg(failure)};
  }
  return opened;
}

// The copy in the backup folder, from the bytes read under the lock.
Status backUp(const SharedState& state, const Opened& opened, const QDateTime& now,
              const QString& failure) {
  // The backup is taken before the rewrite, so it holds the file as it stood when the edit began.
  auto copy = keepBackupOf(state.programDataFolder, resultsFilePath(state), opened.contents, now);
  if (!copy) return Error{QStringLiteral("%1\n%2").arg(failure, copy.error().message)};
  return std::nullopt;
}

QString subject(qint64 number, const char* what) {
  return QStringLiteral("%1 %2件目 %3")
      .arg(resultsFileName())
      .arg(number)
      .arg(QString::fromUtf8(what));
}

}  // namespace

QString describeRecord(const ResultRecord& r) {
  const QString when = showableDate(r)
                           ? platform::shortDateText(platform::dateFromSerial(r.date)) + u' ' +
                                 platform::shortTimeText(platform::timeFromFraction(r.timeOfDay))
                           : QStringLiteral("日付不明");
  return QStringLiteral("%1 レベル%2 番号%3 %4秒 教室%5")
      .arg(when)
      .arg(r.level)
      .arg(r.student)
      .arg(r.drillTime)
      .arg(decodeSjis(QByteArray(r.siteCode.data(), 5)).trimmed());
}

Status changeRecord(const SharedState& state, platform::Services& services, qint64 number,
                    const ResultRecord& shown, qint16 student, qint32 drillTime,
                    const RewriteHook& hook) {
  const QString failure = QStringLiteral("記録を変更できませんでした。");
  auto opened = openAt(state, services, number, shown, failure);
  if (!opened) return opened.error();
  const QDateTime now = services.clock.now();
  if (Status error = backUp(state, *opened, now, failure)) return error;

  // The record as it was, with only the student and the drill time replaced.
  QByteArray bytes = opened->contents.mid((number - 1) * kRecordSize, kRecordSize);
  // Offsets 16 and 20 take the student (16-bit) and drill time (32-bit) as little endian; every
  // other byte of the record is kept.
  qToLittleEndian(student, bytes.data() + 16);
  qToLittleEndian(drillTime, bytes.data() + 20);
  // The third value is the file's length after the rewrite, unchanged for a change.
  const Rewrite plan{(number - 1) * kRecordSize, bytes, opened->length};
  if (Status error = opened->file->rewrite(plan, hook)) return error;

  ResultRecord changed = shown;
  changed.student = student;
  changed.drillTime = drillTime;
  // The audit line comes after the rewrite, so its failure message says the change has already
  // been made.
  if (Status error = appendAuditLine(state.programDataFolder, now, subject(number, "変更"),
                                     describeRecord(shown), describeRecord(changed))) {
    return Error{QStringLiteral("記録は変更しましたが、%1").arg(error->message)};
  }
  return std::nullopt;
}

Status eraseRecord(const SharedState& state, platform::Services& services, qint64 number,
                   const ResultRecord& shown, const RewriteHook& hook) {
  const QString failure = QStringLiteral("記録を消去できませんでした。");
  auto opened = openAt(state, services, number, shown, failure);
  if (!opened) return opened.error();
  const QDateTime now = services.clock.now();
  if (Status error = backUp(state, *opened, now, failure)) return error;

  // Every later whole record moves up by one.
  const qint64 whole = opened->length / kRecordSize * kRecordSize;
  const qint64 offset = (number - 1) * kRecordSize;
  const Rewrite plan{offset,
                     opened->contents.mid(offset + kRecordSize, whole - offset - kRecordSize),
                     whole - kRecordSize};
  if (Status error = opened->file->rewrite(plan, hook)) return error;

  if (Status error = appendAuditLine(state.programDataFolder, now, subject(number, "消去"),
                                     describeRecord(shown), QStringLiteral("消去"))) {
    return Error{QStringLiteral("記録は消去しましたが、%1").arg(error->message)};
  }
  return std::nullopt;
}

// Its whole effect is whatever LockedResultsFile::open does when it opens the file.
Status recoverResultsFile(const SharedState& state, platform::Services& services) {
  auto locked = LockedResultsFile::open(resultsFilePath(state), services,
                                        QStringLiteral("成績ファイルを元に戻せませんでした。"));
  if (!locked) return locked.error();
  return std::nullopt;
}

}  // namespace tavelo::storage
