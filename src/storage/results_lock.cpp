#include "storage/results_lock.h"

#include "platform/clock.h"
#include "platform/events.h"
#include "platform/file_lock.h"
#include "platform/services.h"
#include "storage/file_names.h"
#include "storage/posix_io.h"
#include "storage/results_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavelo::storage {

namespace {

constexpr int kLockRetryMs = 250;
// Big rewrites go to disk in pieces, so a crash can fall between any two of them.
constexpr qint64 kChunk = 64 * 1024;

// The journal: a 64-byte header, then the saved bytes.
//   0  8  "TVJRNL01"
//   8  8  length of the results file before the rewrite (int64, little-endian)
//  16  8  offset of the saved bytes in the results file
//  24  8  number of saved bytes
//  32 32  SHA-256 of header bytes 0..31 and the saved bytes
constexpr char kMagic[] = "TVJRNL01";
constexpr qint64 kHeaderSize = 64;

qint64 fileSize(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? static_cast<qint64>(info.st_size) : -1;
}

// Makes a created or deleted directory entry durable.
void syncFolderOf(const QString& path) {
  const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

QByteArray checksum(const QByteArray& header, const char* saved, qint64 size) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(QByteArrayView(header.constData(), 32));
  hash.addData(QByteArrayView(saved, size));
  return hash.result();
}

struct Journal {
  qint64 originalLength = 0;
  qint64 offset = 0;
  QByteArray saved;
};

// What lies under the journal's name beside the results file.
enum class JournalKind {
  kNone,     // nothing
  kOurs,     // a journal of ours, whole or not
  kForeign,  // a file of another program under the same name: never touched
};

// A journal only ever appears under its name whole and synced (it is written under another
// name first), so only a regular file that begins with the mark is ours: anything else, short,
// empty or starting with zeros, belongs to someone else.
JournalKind journalKind(const QString& journalPath) {
  const Descriptor file(
      ::open(QFile::encodeName(journalPath).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return errno == ENOENT ? JournalKind::kNone : JournalKind::kForeign;
  struct stat info {};
  char magic[8] = {};
  dropCachedPages(file.get());
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      !readAt(file.get(), magic, 8, 0)) {
    return JournalKind::kForeign;
  }
  return std::memcmp(magic, kMagic, 8) == 0 ? JournalKind::kOurs : JournalKind::kForeign;
}

// The journal when it was written whole; nothing when it is missing, short or damaged.
std::optional<Journal> readJournal(const QString& journalPath) {
  const Descriptor file(::open(QFile::encodeName(journalPath).constData(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return std::nullopt;
  dropCachedPages(file.get());
  const qint64 size = fileSize(file.get());
  if (size < kHeaderSize) return std::nullopt;
  QByteArray header(kHeaderSize, '\0');
  if (!readAt(file.get(), header.data(), kHeaderSize, 0)) return std::nullopt;
  if (std::memcmp(header.constData(), kMagic, 8) != 0) return std::nullopt;
  Journal journal;
  journal.originalLength = qFromLittleEndian<qint64>(header.constData() + 8);
  journal.offset = qFromLittleEndian<qint64>(header.constData() + 16);
  const auto count = qFromLittleEndian<qint64>(header.constData() + 24);
  if (journal.originalLength < 0 || journal.offset < 0 || count < 0 ||
      count != size - kHeaderSize || journal.offset > journal.originalLength ||
      count > journal.originalLength - journal.offset) {
    return std::nullopt;
  }
  journal.saved = QByteArray(count, '\0');
  if (!readAt(file.get(), journal.saved.data(), count, kHeaderSize)) return std::nullopt;
  if (checksum(header, journal.saved.constData(), count) != header.mid(32, 32)) {
    return std::nullopt;
  }
  return journal;
}

// Puts back what a journal beside the file saved and deletes the journal. A journal that
// is not whole was written before the file changed: it is deleted and nothing else happens.
// A file of another program under the journal's name (an older program's copy of the
// records while it rebuilds the file) may be the only copy of a class's results: it is left
// exactly as it is.
Status rollBack(int fd, const QString& journalPath) {
  if (journalKind(journalPath) != JournalKind::kOurs) return std::nullopt;
  const QByteArray name = QFile::encodeName(journalPath);
  if (const std::optional<Journal> journal = readJournal(journalPath)) {
    if (!writeAt(fd, journal->saved.constData(), journal->saved.size(), journal->offset) ||
        ::ftruncate(fd, static_cast<off_t>(journal->originalLength)) != 0 || ::fsync(fd) != 0) {
      return Error{QStringLiteral("中断された書き換えを元に戻せません。\n%1\n%2")
                       .arg(journalPath, systemError(errno))};
    }
  }
  if (::unlink(name.constData()) != 0 && errno != ENOENT) {
    return Error{QStringLiteral("%1 を削除できません。\n%2").arg(journalPath, systemError(errno))};
  }
  syncFolderOf(journalPath);
  return std::nullopt;
}

}  // namespace

QString resultsJournalPath(const QString& resultsPath) {
  const QFileInfo file(resultsPath);
  if (file.fileName() == resultsFileName()) {
    return file.absolutePath() + u'/' + resultsTempFileName();
  }
  const QString suffix = file.suffix().isEmpty() ? QString() : u'.' + file.suffix();
  return file.absolutePath() + u'/' + file.completeBaseName() + QStringLiteral("temp") + suffix;
}

bool rewriteJournalPending(const QString& resultsPath) {
  return journalKind(resultsJournalPath(resultsPath)) == JournalKind::kOurs;
}

LockedResultsFile::LockedResultsFile(platform::Services& services, int fd, QString path,
                                     QString failure)
    : services_(services), fd_(fd), path_(std::move(path)), failure_(std::move(failure)) {}

LockedResultsFile::~LockedResultsFile() {
  services_.locker.unlock(fd_);
  if (appendFd_ >= 0) ::close(appendFd_);
  ::close(fd_);
}

Error LockedResultsFile::failed(const QString& what) const {
  return Error{QStringLiteral("%1\n%2\n%3").arg(failure_, path_, what)};
}

Result<std::unique_ptr<LockedResultsFile>> LockedResultsFile::open(const QString& path,
                                                                   platform::Services& services,
                                                                   const QString& failure,
                                                                   int waitMs) {
  const int fd =
      ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    return Error{QStringLiteral("%1\n%2\n%3").arg(failure, path, systemError(errno))};
  }
  if (!isRegularFile(fd)) {
    ::close(fd);
    return Error{QStringLiteral("%1\n%2").arg(failure, notRegularFile(path))};
  }
  // From here on the destructor unlocks (a no-op without the lock) and closes.
  std::unique_ptr<LockedResultsFile> file(new LockedResultsFile(services, fd, path, failure));
  // Another computer may hold the file for a moment: wait for it, keeping the window alive.
  const auto deadline = services.clock.monotonicMs() + waitMs;
  for (;;) {
    auto locked = services.locker.tryLock(fd);
    if (!locked) return file->failed(locked.error().message);
    if (*locked) break;
    if (services.clock.monotonicMs() >= deadline) {
      return Error{QStringLiteral("%1ほかのコンピュータが成績ファイルを使っています。\n%2")
                       .arg(failure, path)};
    }
    services.events.waitLettingEventsRun(kLockRetryMs);
  }
  if (Status rollback = rollBack(fd, resultsJournalPath(path))) {
    return file->failed(rollback->message);
  }
  return file;
}

Result<qint64> LockedResultsFile::size() const {
  dropCachedPages(fd_);
  const qint64 size = fileSize(fd_);
  if (size < 0) return failed(systemError(errno));
  return size;
}

Result<QByteArray> LockedResultsFile::read(qint64 offset, qint64 count) const {
  auto bytes = readUpTo(offset, count);
  if (bytes && bytes->size() < count) return failed(QStringLiteral("ファイルが短すぎます"));
  return bytes;
}

Result<QByteArray> LockedResultsFile::readUpTo(qint64 offset, qint64 count) const {
  QByteArray bytes(count, '\0');
  dropCachedPages(fd_);
  const qint64 done = storage::readUpTo(fd_, bytes.data(), count, offset);
  if (done < 0) return failed(systemError(errno));
  bytes.truncate(done);
  return bytes;
}

Status LockedResultsFile::append(const QByteArray& records) const {
  // The file server places the records: a computer whose share caches the file's length
  // would otherwise write over the records that other computers appended meanwhile.
  if (appendFd_ < 0) {
    appendFd_ = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (appendFd_ < 0) return failed(systemError(errno));
  }
  // A crash in the middle of an append leaves part of a record at the end, which the new
  // records must replace (appended after it, every later record would be read out of step).
  // Only this repair writes at a position of its own, which needs the file's true length: it
  // is asked after dropping the cached pages, and only a length that is not a multiple of a
  // record leads to it, so a cached length can send a whole append here only when the cache
  // itself holds a partial record.
  auto length = size();
  if (!length) return length.error();
  const bool partial = *length % kRecordSize != 0;
  const bool written = partial ? writeAt(fd_, records.constData(), records.size(),
                                         *length / kRecordSize * kRecordSize)
                               : writeAppending(appendFd_, records.constData(), records.size());
  if (!written || ::fsync(partial ? fd_ : appendFd_) != 0) return failed(systemError(errno));
  return std::nullopt;
}

Status LockedResultsFile::rewrite(const Rewrite& plan, const RewriteHook& hook) const {
  auto length = size();
  if (!length) return length.error();
  const qint64 end = plan.offset + plan.bytes.size();
  if (plan.offset < 0 || plan.newLength > *length || end > plan.newLength) {
    return failed(QStringLiteral("書き換えの範囲が正しくありません"));
  }
  // What the rewrite changes: the bytes it writes, and everything a shorter file drops.
  const qint64 savedEnd = plan.newLength < *length ? *length : end;
  auto saved = read(plan.offset, savedEnd - plan.offset);
  if (!saved) return saved.error();

  // 1. The journal, whole and synced, before anything in the results file changes. Another
  // program's file under its name is never overwritten: the rewrite waits until a teacher
  // has looked at it.
  const QString journalPath = resultsJournalPath(path_);
  const QByteArray journalName = QFile::encodeName(journalPath);
  const QByteArray writingName = journalName + ".new";
  if (journalKind(journalPath) == JournalKind::kForeign) {
    return failed(QStringLiteral("%1 があります。ほかのプログラムが成績を書き換えている途中か、"
                                 "書き換えが途中で止まったときの写しです。中身を確かめるまで"
                                 "変更や消去はできません。")
                      .arg(journalPath));
  }
  {
    QByteArray header(kHeaderSize, '\0');
    std::memcpy(header.data(), kMagic, 8);
    qToLittleEndian<qint64>(*length, header.data() + 8);
    qToLittleEndian<qint64>(plan.offset, header.data() + 16);
    qToLittleEndian<qint64>(saved->size(), header.data() + 24);
    const QByteArray sum = checksum(header, saved->constData(), saved->size());
    std::memcpy(header.data() + 32, sum.constData(), 32);

    const Descriptor journal(
        ::open(writingName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    bool written = journal.get() >= 0 && writeAt(journal.get(), header.constData(), kHeaderSize, 0);
    step(hook, "journal header written");
    for (qint64 at = 0; written && at < saved->size(); at += kChunk) {
      written = writeAt(journal.get(), saved->constData() + at,
                        std::min(kChunk, saved->size() - at), kHeaderSize + at);
      step(hook, "journal part written");
    }
    if (!written || ::fsync(journal.get()) != 0 ||
        ::rename(writingName.constData(), journalName.constData()) != 0) {
      const int error = errno;
      ::unlink(writingName.constData());
      return failed(QStringLiteral("%1\n%2").arg(journalPath, systemError(error)));
    }
    step(hook, "journal synced");
  }
  syncFolderOf(journalPath);
  step(hook, "journal entry synced");

  // 2. The change itself, in place.
  bool done = true;
  for (qint64 at = 0; done && at < plan.bytes.size(); at += kChunk) {
    done = writeAt(fd_, plan.bytes.constData() + at, std::min(kChunk, plan.bytes.size() - at),
                   plan.offset + at);
    step(hook, "records written");
  }
  if (done && plan.newLength < *length) {
    done = ::ftruncate(fd_, static_cast<off_t>(plan.newLength)) == 0;
    step(hook, "file truncated");
  }
  if (done) {
    done = ::fsync(fd_) == 0;
    step(hook, "file synced");
  }
  if (!done) {
    // Put the old bytes back now rather than leave it to the next lock holder.
    const int error = errno;
    (void)rollBack(fd_, journalPath);
    return failed(systemError(error));
  }

  // 3. Done: the journal goes. A journal that stays would undo the change at the next lock.
  if (::unlink(journalName.constData()) != 0 && errno != ENOENT) {
    const int error = errno;
    (void)rollBack(fd_, journalPath);
    return failed(QStringLiteral("%1\n%2").arg(journalPath, systemError(error)));
  }
  step(hook, "journal deleted");
  syncFolderOf(journalPath);
  return std::nullopt;
}

}  // namespace tavelo::storage
