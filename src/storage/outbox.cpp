#include "storage/outbox.h"

#include "core/shared_state.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/file_lock.h"
#include "platform/services.h"
#include "storage/file_names.h"
#include "storage/posix_io.h"
#include "storage/results_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>

namespace tavelo::storage {

namespace {

constexpr char kMark[] = "TAVELO OUTBOX 1\n";
constexpr qint64 kEntrySize = 1 + kRecordSize;
constexpr char kWaiting = 'W';
constexpr char kSending = 'S';
// The outbox is on this computer's disk: another login's program holds its lock for one
// delivery at most.
constexpr int kOutboxLockTries = 100;
constexpr int kOutboxLockRetryMs = 50;
// An outbox is a few records; anything far bigger is not one of ours.
constexpr qint64 kMostOutboxBytes = 64LL * 1024 * 1024;

// The outbox file, opened for reading and writing and locked, its header and its entries.
struct OpenOutbox {
  int fd = -1;
  qint64 headerSize = 0;
  QByteArray entries;  // whole entries only
  ~OpenOutbox() {
    if (fd >= 0) ::close(fd);  // closing releases the lock
  }
};

QByteArray headerFor(const QString& resultsPath) {
  return QByteArray(kMark) + QFileInfo(resultsPath).absoluteFilePath().toUtf8() + '\n';
}

// The header's length and the results path it names; 0 when the bytes are no outbox.
qint64 parseHeader(const QByteArray& bytes, QString* resultsPath = nullptr) {
  const qint64 markSize = static_cast<qint64>(std::strlen(kMark));
  if (!bytes.startsWith(kMark)) return 0;
  const qint64 end = bytes.indexOf('\n', markSize);
  if (end < 0) return 0;
  if (resultsPath != nullptr) *resultsPath = QString::fromUtf8(bytes.mid(markSize, end - markSize));
  return end + 1;
}

QByteArray readWhole(int fd) {
  dropCachedPages(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMostOutboxBytes) {
    return {};
  }
  QByteArray bytes(info.st_size, '\0');
  if (!readAt(fd, bytes.data(), bytes.size(), 0)) return {};
  return bytes;
}

// The outbox lies on this computer's own disk, where fcntl locks always work: its lock is
// taken directly, whatever locker the results file uses.
bool lockOutbox(int fd, platform::Services& services, int tries) {
  platform::FcntlFileLocker locker;
  for (int attempt = 0; attempt < tries; ++attempt) {
    auto locked = locker.tryLock(fd);
    if (!locked) return false;
    if (*locked) return true;
    services.events.waitLettingEventsRun(kOutboxLockRetryMs);
  }
  return false;
}

Error outboxError(const QString& path, const QString& what) {
  return Error{
      QStringLiteral("この コンピュータの成績の控え（%1）を使えません。\n%2").arg(path, what)};
}

// Opens (creating when asked) and locks the outbox of resultsPath, and reads its entries.
Result<std::unique_ptr<OpenOutbox>> openOutbox(const QString& folder, const QString& resultsPath,
                                               platform::Services& services, bool create,
                                               int lockTries) {
  const QString path = outboxPath(folder, resultsPath);
  const QByteArray name = QFile::encodeName(path);
  auto box = std::make_unique<OpenOutbox>();
  // Never through a link: in a folder every login can write, another login's link could
  // point the records at any file of this one.
  box->fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (box->fd < 0 && errno == ENOENT && create) {
    QDir().mkpath(folder);
    box->fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (box->fd < 0 && errno == EEXIST) {
      box->fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    } else if (box->fd >= 0) {
      // In the computer's shared folder every login delivers every login's drills.
      struct stat dir {};
      if (::stat(QFile::encodeName(folder).constData(), &dir) == 0 && (dir.st_mode & S_ISVTX)) {
        ::fchmod(box->fd, 0666);
      }
    }
  }
  if (box->fd < 0) return outboxError(path, systemError(errno));
  if (!lockOutbox(box->fd, services, lockTries)) {
    return outboxError(path, QStringLiteral("ほかのプログラムが使っています"));
  }
  QByteArray bytes = readWhole(box->fd);
  if (bytes.isEmpty() || bytes.size() < qsizetype(std::strlen(kMark))) {
    // New, or its header was cut short by a crash: nothing was ever kept in it.
    if (!isRegularFile(box->fd)) {
      return outboxError(path, QStringLiteral("普通のファイルではありません"));
    }
    if (!create) return box;
    bytes = headerFor(resultsPath);
    if (::ftruncate(box->fd, 0) != 0 || !writeAt(box->fd, bytes.constData(), bytes.size(), 0) ||
        ::fsync(box->fd) != 0) {
      return outboxError(path, systemError(errno));
    }
  }
  box->headerSize = parseHeader(bytes);
  if (box->headerSize == 0)
    return outboxError(path, QStringLiteral("控えのファイルではありません"));
  const qint64 whole = (bytes.size() - box->headerSize) / kEntrySize * kEntrySize;
  box->entries = bytes.mid(box->headerSize, whole);
  return box;
}

// True when the 44 bytes stand as a whole record in contents.
bool holdsRecord(const QByteArray& contents, const char* record) {
  for (qint64 at = 0; at + kRecordSize <= contents.size(); at += kRecordSize) {
    if (std::memcmp(contents.constData() + at, record, kRecordSize) == 0) return true;
  }
  return false;
}

}  // namespace

QString computerOutboxFolder() {
  return QStringLiteral("/var/lib/tavelo/outbox/");
}

QString loginOutboxFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/tavelo/outbox/");
}

QString defaultOutboxFolder() {
  const QString computer = computerOutboxFolder();
  if (!QStandardPaths::isTestModeEnabled() &&
      ::access(QFile::encodeName(computer).constData(), W_OK | X_OK) == 0) {
    return computer;
  }
  return loginOutboxFolder();
}

QString outboxPath(const QString& outboxFolder, const QString& resultsPath) {
  const QByteArray hash = QCryptographicHash::hash(
      QFileInfo(resultsPath).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256);
  return withSeparator(outboxFolder) + QStringLiteral("outbox-") +
         QString::fromLatin1(hash.toHex().left(16)) + QStringLiteral(".dat");
}

Status keepInOutbox(const QString& outboxFolder, const QString& resultsPath,
                    const QByteArray& record, platform::Services& services,
                    const RewriteHook& hook) {
  auto box = openOutbox(outboxFolder, resultsPath, services, true, kOutboxLockTries);
  if (!box) return box.error();
  // After the last whole entry: part of an entry left by a crash was never kept.
  const QByteArray entry = kWaiting + record;
  const qint64 end = (*box)->headerSize + (*box)->entries.size();
  if (!writeAt((*box)->fd, entry.constData(), entry.size(), end) ||
      ::ftruncate((*box)->fd, static_cast<off_t>(end + entry.size())) != 0 ||
      ::fsync((*box)->fd) != 0) {
    return outboxError(outboxPath(outboxFolder, resultsPath), systemError(errno));
  }
  step(hook, "outbox written");
  return std::nullopt;
}

Result<int> deliverOutbox(const QString& outboxFolder, const QString& resultsPath,
                          platform::Services& services, int waitMs, const RewriteHook& hook) {
  if (waitingRecords(outboxFolder, resultsPath).empty()) return 0;
  // The results file's lock first: the outbox's lock is then held only for the moment of the
  // delivery, never while waiting for other computers.
  auto file = LockedResultsFile::open(resultsPath, services,
                                      QStringLiteral("成績を記録できませんでした。"), waitMs);
  if (!file) return file.error();
  auto box = openOutbox(outboxFolder, resultsPath, services, false, 1);
  if (!box) return box.error();
  QByteArray entries = (*box)->entries;
  const qint64 count = entries.size() / kEntrySize;
  if (count == 0) return 0;

  // Entries that were being sent when a computer died may be in the file already.
  QByteArray pending;
  bool sentBefore = false;
  for (qint64 i = 0; i < count; ++i) sentBefore |= entries[i * kEntrySize] == kSending;
  QByteArray contents;
  if (sentBefore) {
    auto length = (*file)->size();
    if (!length) return length.error();
    auto read = (*file)->read(0, *length / kRecordSize * kRecordSize);
    if (!read) return read.error();
    contents = std::move(*read);
  }
  for (qint64 i = 0; i < count; ++i) {
    const char* entry = entries.constData() + i * kEntrySize;
    if (entry[0] == kSending && holdsRecord(contents, entry + 1)) continue;
    pending.append(entry + 1, kRecordSize);
    entries[i * kEntrySize] = kSending;
  }
  const int fd = (*box)->fd;
  const QString path = outboxPath(outboxFolder, resultsPath);
  if (!pending.isEmpty()) {
    // Marked before the append: after a crash the next delivery knows to look first.
    if (!writeAt(fd, entries.constData(), entries.size(), (*box)->headerSize) ||
        ::fdatasync(fd) != 0) {
      return outboxError(path, systemError(errno));
    }
    if (Status failed = (*file)->append(pending)) return *failed;
    step(hook, "records appended");
  }
  if (::ftruncate(fd, static_cast<off_t>((*box)->headerSize)) != 0 || ::fsync(fd) != 0) {
    return outboxError(path, systemError(errno));
  }
  return static_cast<int>(count);
}

Result<bool> recordThroughOutbox(const SharedState& state, platform::Services& services,
                                 const RewriteHook& hook) {
  const QString path = resultsFilePath(state);
  const QByteArray record = encodeRecord(drillRecord(state, services.clock.now()));
  if (!state.outboxFolder.isEmpty() &&
      !keepInOutbox(state.outboxFolder, path, record, services, hook)) {
    return deliverOutbox(state.outboxFolder, path, services, kAppendLockWaitMs, hook).ok();
  }
  if (Status failed = appendRecord(path, services, record)) return *failed;
  return true;
}

std::vector<QByteArray> waitingRecords(const QString& outboxFolder, const QString& resultsPath) {
  std::vector<QByteArray> records;
  const Descriptor file(::open(QFile::encodeName(outboxPath(outboxFolder, resultsPath)).constData(),
                               O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0) return records;
  const QByteArray bytes = readWhole(file.get());
  const qint64 header = parseHeader(bytes);
  if (header == 0) return records;
  for (qint64 at = header; at + kEntrySize <= bytes.size(); at += kEntrySize) {
    records.push_back(bytes.mid(at + 1, kRecordSize));
  }
  return records;
}

std::vector<OutboxSummary> listOutboxes(const QString& outboxFolder) {
  std::vector<OutboxSummary> found;
  const QDir folder(outboxFolder);
  for (const QString& name :
       folder.entryList({QStringLiteral("outbox-*.dat")}, QDir::Files, QDir::Name)) {
    OutboxSummary summary;
    summary.file = folder.filePath(name);
    const Descriptor file(
        ::open(QFile::encodeName(summary.file).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.get() < 0) continue;
    const QByteArray bytes = readWhole(file.get());
    const qint64 header = parseHeader(bytes, &summary.resultsPath);
    if (header == 0) continue;
    summary.waiting = (bytes.size() - header) / kEntrySize;
    if (summary.waiting > 0) found.push_back(summary);
  }
  return found;
}

}  // namespace tavelo::storage
