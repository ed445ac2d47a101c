/*
 * Keeps dated backups of data files and a change log in the backup folder under the program data
 * folder. keepBackup reads the current file and keepBackupOf writes the copy under a temporary
 * name, renames it to a date-and-time name, syncs the folder and trims the oldest copies to
 * kBackupsKept. appendAuditLine adds one tab-separated Shift JIS line per change.
 * replaceWithBackup runs them in the order that protects the data: backup, then the new contents,
 * then one log line per entry.
 */
#include "storage/backup.h"

#include "platform/files.h"
#include "storage/file_names.h"
#include "storage/posix_io.h"
#include "storage/sjis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace tavelo::storage {

namespace {

// Makes a new directory entry durable: fsync on the folder itself.
void syncFolder(const QString& folder) {
  // O_DIRECTORY makes the open fail on anything but a folder; a failure only means the sync is
  // skipped.
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Each log record is one line of tab-separated items, so tabs and line ends inside an item would
// split it.
QString oneLine(QString text) {
  text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
  return text;
}

Status ensureFolder(const QString& folder) {
  // mkpath also succeeds when the folder already exists.
  if (QDir().mkpath(folder)) return std::nullopt;
  return Error{QStringLiteral("フォルダを作れません: %1").arg(folder)};
}

}  // namespace

QString backupFolder(const QString& programDataFolder) {
  return QDir(programDataFolder).filePath(QStringLiteral("バックアップ"));
}

QString auditLogPath(const QString& programDataFolder) {
  return QDir(backupFolder(programDataFolder)).filePath(QStringLiteral("変更記録.txt"));
}

Result<QString> keepBackup(const QString& programDataFolder, const QString& filePath,
                           const QDateTime& now) {
  // A file that does not exist yet needs no backup: the empty path is returned, not an Error.
  if (!QFile::exists(filePath)) return QString();
  // Read as every reader of the installation's text files reads: a regular file only.
  auto contents = platform::readRegularFile(filePath, kListFileLimit);
  if (!contents) {
    return Error{QStringLiteral("バックアップを作れません: %1").arg(contents.error().message)};
  }
  return keepBackupOf(programDataFolder, filePath, *contents, now);
}

Result<QString> keepBackupOf(const QString& programDataFolder, const QString& filePath,
                             const QByteArray& contents, const QDateTime& now) {
  const QFileInfo source(filePath);
  const QString folder = backupFolder(programDataFolder);
  if (auto error = ensureFolder(folder)) return *error;

  const QString stem = source.completeBaseName() + u'_';
  const QString suffix = source.suffix().isEmpty() ? QString() : u'.' + source.suffix();
  // Copies are named stem, "_", date "yyyyMMdd", "-", time "HHmmss", then the suffix; a second
  // copy within the same second gets "-2", then "-3", and so on.
  const QString base = stem + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QDir dir(folder);
  QString target = dir.filePath(base + suffix);
  for (int n = 2; QFileInfo::exists(target); ++n) {
    target = dir.filePath(QStringLiteral("%1-%2%3").arg(base).arg(n).arg(suffix));
  }

  // The copy is written whole under a temporary name and renamed, so the backup folder
  // never holds half a copy under a real backup name.
  const QString partial = target + QStringLiteral(".part");
  // A copy that a crash left unfinished is of no use to anybody.
  for (const QString& stale : dir.entryList({stem + QStringLiteral("*.part")}, QDir::Files)) {
    dir.remove(stale);
  }
  {
    QFile copy(partial);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        copy.write(contents) != contents.size() || !copy.flush() || ::fsync(copy.handle()) != 0) {
      copy.close();
      QFile::remove(partial);
      return Error{QStringLiteral("バックアップを作れません: %1").arg(target)};
    }
  }
  if (!QFile::rename(partial, target)) {
    QFile::remove(partial);
    return Error{QStringLiteral("バックアップを作れません: %1").arg(target)};
  }
  // Makes the rename itself survive a crash.
  syncFolder(folder);

  // Names carry the date and time and, within one second, a counter: oldest go first.
  const auto age = [&](const QString& name) {
    const QStringList parts =
        name.mid(stem.size(), name.size() - stem.size() - suffix.size()).split(u'-');
    // The name without stem and suffix splits on "-" into date, time and counter; a name without
    // counter counts as 1, so "…-HHmmss" sorts before "…-HHmmss-2".
    return std::pair(parts.value(0) + parts.value(1), parts.value(2, QStringLiteral("1")).toInt());
  };
  QStringList copies = dir.entryList({stem + u'*' + suffix}, QDir::Files);
  copies.removeIf([&](const QString& name) {
    // Fifteen is the date, the "-" and the time (8 + 1 + 6); other files that share the stem and
    // suffix are never counted or removed.
    return name.size() < stem.size() + 15 || !name.at(stem.size()).isDigit();
  });
  std::sort(copies.begin(), copies.end(),
            [&](const QString& a, const QString& b) { return age(a) < age(b); });
  while (copies.size() > kBackupsKept) QFile::remove(dir.filePath(copies.takeFirst()));
  return target;
}

Status appendAuditLine(const QString& programDataFolder, const QDateTime& now,
                       const QString& subject, const QString& oldValue, const QString& newValue) {
  const QString folder = backupFolder(programDataFolder);
  if (auto error = ensureFolder(folder)) return *error;
  const QString line = QStringList{now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
                                   oneLine(QSysInfo::machineHostName()), oneLine(subject),
                                   oneLine(oldValue), oneLine(newValue)}
                           .join(u'\t') +
                       QStringLiteral("\r\n");
  // Opened without waiting and refused unless it is a plain file: a pipe or a device put in
  // its place must not hold a teacher's save.
  const QString path = auditLogPath(programDataFolder);
  const Descriptor log(::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
  if (log.get() < 0) {
    return Error{QStringLiteral("変更記録に書き込めません: %1 (%2)").arg(path, systemError(errno))};
  }
  const QByteArray bytes = encodeSjis(line);
  if (!isRegularFile(log.get()) || !writeAppending(log.get(), bytes.constData(), bytes.size()) ||
      ::fsync(log.get()) != 0) {
    return Error{QStringLiteral("変更記録に書き込めません: %1").arg(path)};
  }
  return std::nullopt;
}

Status replaceWithBackup(const QString& backupHome, const QString& path, const QByteArray& bytes,
                         const QDateTime& now, const std::vector<AuditEntry>& entries) {
  const QString nothing = QStringLiteral("\n何も書き換えていません。");
  auto backup = keepBackup(backupHome, path, now);
  if (!backup) return Error{backup.error().message + nothing};
  if (Status failure = writeWholeFile(path, bytes)) return Error{failure->message + nothing};
  for (const AuditEntry& entry : entries) {
    if (Status failure =
            appendAuditLine(backupHome, now, entry.subject, entry.oldValue, entry.newValue)) {
      return Error{QStringLiteral("%1 は書き換えましたが、%2").arg(path, failure->message)};
    }
  }
  return std::nullopt;
}

}  // namespace tavelo::storage
