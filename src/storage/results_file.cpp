#include "storage/results_file.h"
#include "platform/file_lock.h"

#include "core/shared_state.h"
#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/services.h"
#include "storage/file_names.h"
#include "storage/outbox.h"
#include "storage/posix_io.h"
#include "storage/results_lock.h"
#include "storage/sjis.h"

#include <QFile>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace tavelo::storage {

namespace {

constexpr int kMissingFileWaitMs = 5000;
constexpr int kMissingFileTries = 4;  // waits of 5 s before a missing file is reported
constexpr int kOpenStage = 3;         // the loading step that opens the file, as reported
constexpr int kBusyWaitMs = 1000;
constexpr int kBusyTries = 30;
// A reader waits up to 2 s for a writer's lock, in 10 ms steps.
constexpr int kReadLockTries = 200;
constexpr useconds_t kReadLockRetryUs = 10'000;
// The largest day serial a date can have (9999-12-31); anything beyond is damage.
constexpr double kLastDaySerial = 2958465;

template <typename T>
void put(QByteArray& bytes, int offset, T value) {
  qToLittleEndian(value, bytes.data() + offset);
}

template <typename T>
T get(const char* bytes, int offset) {
  return qFromLittleEndian<T>(bytes + offset);
}

void putField(QByteArray& bytes, int offset, const std::array<char, 5>& field) {
  std::memcpy(bytes.data() + offset, field.data(), field.size());
}

std::array<char, 5> getField(const char* bytes, int offset) {
  std::array<char, 5> field{};
  std::memcpy(field.data(), bytes + offset, field.size());
  return field;
}

// Opens the results file for reading, creating it empty when it is missing. Waits while
// the file is missing (a network share coming back) or busy, letting window events run.
Result<int> openForLoading(const QString& path, platform::Services& services) {
  const QByteArray name = QFile::encodeName(path);
  int missing = 0;
  int busy = 0;
  for (;;) {
    // Without waiting, should a pipe lie under the file's name.
    int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    }
    if (fd >= 0 && !isRegularFile(fd)) {
      ::close(fd);
      return Error{QStringLiteral("成績ファイルを開けません\n%1").arg(notRegularFile(path))};
    }
    if (fd >= 0) return fd;
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
      // The folder may lie on a share that is coming back: wait 5 s, four times, letting
      // window events run, before giving up.
      services.events.waitLettingEventsRun(kMissingFileWaitMs);
      if (++missing >= kMissingFileTries) {
        return Error{QStringLiteral("ファイルがありません\n段階 %1 / %2 / エラー番号 %3\n%4")
                         .arg(QString::number(kOpenStage), systemError(error),
                              QString::number(error), path)};
      }
    } else if ((error == EACCES || error == EBUSY || error == ETXTBSY || error == EAGAIN) &&
               ++busy < kBusyTries) {
      services.events.waitLettingEventsRun(kBusyWaitMs);
    } else {
      return Error{
          QStringLiteral("成績ファイルを開けません\n%1\n%2").arg(path, systemError(error))};
    }
  }
}

// The last `most` whole records of the results file as bytes, and how many records the file
// holds. Waits for a missing or busy file as loading does.
struct Tail {
  qint64 recordCount = 0;
  qint64 partialBytes = 0;
  QByteArray bytes;
};
// Takes a shared lock on the results file for a read: appends and rewrites on other
// computers wait for it and it waits for theirs, so a read never sees a rewrite half done.
// Writers hold the lock for milliseconds; the wait lets no window events run. False when
// the share has no locks or the lock stays taken: the file is then read as it stands.
bool lockForReading(int fd, platform::Services& services) {
  for (int attempt = 0; attempt < kReadLockTries; ++attempt) {
    auto locked = services.locker.tryLockShared(fd);
    if (!locked) return false;
    if (*locked) return true;
    ::usleep(kReadLockRetryUs);
  }
  return false;
}

Result<Tail> readTail(const QString& path, platform::Services& services, qint64 most) {
  for (int round = 0;; ++round) {
    // A journal beside the file: a rewrite was cut short (taking the lock rolls it back) or
    // is running on another computer (taking the lock waits for it). Reading never depends
    // on it: when the lock or the rollback fails (a read-only share), the file is read as it
    // stands and the next writer reports the fault.
    if (rewriteJournalPending(path)) {
      (void)LockedResultsFile::open(path, services, QStringLiteral("成績ファイルを読めません。"));
    }
    auto opened = openForLoading(path, services);
    if (!opened) return opened.error();
    const Descriptor file(*opened);
    // A writer that died between the look for its journal and this lock left the file half
    // rewritten: roll it back first (twice at most; then read what is there).
    if (lockForReading(file.get(), services) && round < 2 && rewriteJournalPending(path)) {
      continue;
    }
    dropCachedPages(file.get());
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
      return Error{
          QStringLiteral("成績ファイルを読めません\n%1\n%2").arg(path, systemError(errno))};
    }
    Tail tail;
    tail.recordCount = info.st_size / kRecordSize;
    tail.partialBytes = info.st_size % kRecordSize;
    const qint64 count = std::clamp<qint64>(most, 0, tail.recordCount);
    tail.bytes = QByteArray(count * kRecordSize, '\0');
    if (!readAt(file.get(), tail.bytes.data(), tail.bytes.size(),
                (tail.recordCount - count) * kRecordSize)) {
      const QString why = errno != 0 ? systemError(errno) : QStringLiteral("ファイルが短すぎます");
      return Error{QStringLiteral("成績ファイルを読めません\n%1\n%2").arg(path, why)};
    }
    return tail;  // closing the descriptor releases the shared lock
  }
}

// What the loader made of a record.
enum class Taken {
  kTaken,
  kOutOfRange,  // the tables cannot hold it: left out rather than stop every computer
  kDamaged,     // a negative time would be every best time; an impossible date no date at all
};

Taken take(SharedState& state, const ResultRecord& r) {
  if (!validStudent(r.student) || !validLevel(r.level)) return Taken::kOutOfRange;
  if (damagedRecord(r)) return Taken::kDamaged;
  if (r.student >= 1 && r.level >= 1 && r.drillTime < state.bestTime(r.student, r.level)) {
    state.bestTime(r.student, r.level) = r.drillTime;
  }
  if (hasValidDate(r) && r.student != 0 && r.level >= 1) {
    state.loadedResults.push_back({r.date, r.timeOfDay, r.student, r.level, r.drillTime});
  }
  return Taken::kTaken;
}

// The drills waiting in this computer's outbox, after the file's records, and the level best
// times over both.
void takeWaiting(SharedState& state) {
  if (!state.outboxFolder.isEmpty()) {
    for (const QByteArray& record : waitingRecords(state.outboxFolder, resultsFilePath(state))) {
      (void)take(state, decodeRecord(record.constData()));
    }
  }
  for (int level = 1; level <= kMaxLevel; ++level) {
    qint32 best = kTimedOut;
    for (int student = 1; student <= 1000; ++student) {
      best = std::min(best, state.bestTime(student, level));
    }
    state.levelBestTime[level] = best;
  }
}

}  // namespace

std::array<char, 5> textField(const QString& text) {
  std::array<char, 5> field{' ', ' ', ' ', ' ', ' '};
  std::size_t used = 0;
  // Cut between characters, never through a double-byte one.
  for (const QChar c : text) {
    const QByteArray bytes = encodeSjis(QString(c));
    if (used + static_cast<std::size_t>(bytes.size()) > field.size()) break;
    std::memcpy(field.data() + used, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    used += static_cast<std::size_t>(bytes.size());
  }
  return field;
}

QByteArray encodeRecord(const ResultRecord& r) {
  QByteArray bytes(kRecordSize, '\0');
  put(bytes, 0, r.date);
  put(bytes, 8, r.timeOfDay);
  put(bytes, 16, r.student);
  put(bytes, 18, r.level);
  put(bytes, 20, r.drillTime);
  putField(bytes, 24, r.siteCode);
  putField(bytes, 29, r.spareText);
  putField(bytes, 34, r.pointsText);
  putField(bytes, 39, r.spare2);
  return bytes;
}

ResultRecord decodeRecord(const char* bytes) {
  ResultRecord r;
  r.date = get<double>(bytes, 0);
  r.timeOfDay = get<double>(bytes, 8);
  r.student = get<qint16>(bytes, 16);
  r.level = get<qint16>(bytes, 18);
  r.drillTime = get<qint32>(bytes, 20);
  r.siteCode = getField(bytes, 24);
  r.spareText = getField(bytes, 29);
  r.pointsText = getField(bytes, 34);
  r.spare2 = getField(bytes, 39);
  return r;
}

QString resultsFilePath(const SharedState& state) {
  return state.programDataFolder + resultsFileName();
}

namespace {

// The first day the calendar shows, 0100-01-01.
constexpr double kFirstDaySerial = -657434;

bool calendarDay(double serial) {
  return std::isfinite(serial) && serial >= kFirstDaySerial && serial < kLastDaySerial + 1;
}

bool timeOfDay(double fraction) {
  return std::isfinite(fraction) && fraction >= 0 && fraction < 1;
}

}  // namespace

bool hasValidDate(const ResultRecord& record) {
  return calendarDay(record.date) && record.date >= 0 && timeOfDay(record.timeOfDay);
}

bool showableDate(const ResultRecord& record) {
  return calendarDay(record.date) && std::isfinite(record.timeOfDay);
}

bool damagedRecord(const ResultRecord& record) {
  return record.drillTime < 0 || !calendarDay(record.date) || !timeOfDay(record.timeOfDay);
}

QStringList recordFaults(const ResultRecord& record) {
  QStringList faults;
  if (!calendarDay(record.date) || record.date < 0) {
    faults.append(QStringLiteral("日付がありえない値です"));
  }
  if (!timeOfDay(record.timeOfDay)) {
    faults.append(QStringLiteral("時刻がありえない値です（0 以上 1 未満の日の割合のはずです）"));
  }
  if (record.drillTime < 0) {
    faults.append(QStringLiteral("時間 %1 秒が負の値です").arg(record.drillTime));
  }
  return faults;
}

Result<NewestRecords> readNewestRecords(const SharedState& state, platform::Services& services,
                                        qint64 most) {
  auto tail = readTail(resultsFilePath(state), services, most);
  if (!tail) return tail.error();
  NewestRecords newest;
  const qint64 count = tail->bytes.size() / kRecordSize;
  newest.recordCount = tail->recordCount;
  newest.partialBytes = tail->partialBytes;
  newest.firstNumber = tail->recordCount - count + 1;
  newest.records.reserve(static_cast<std::size_t>(count));
  for (qint64 i = 0; i < count; ++i) {
    newest.records.push_back(decodeRecord(tail->bytes.constData() + i * kRecordSize));
  }
  return newest;
}

ResultRecord drillRecord(const SharedState& state, const QDateTime& now) {
  ResultRecord record;
  record.date = platform::daySerial(now.date());
  // The second in which the drill was recorded, without its milliseconds: the other
  // programs reading the file show and compare whole seconds.
  const QTime time = now.time();
  record.timeOfDay = platform::dayFraction(QTime(time.hour(), time.minute(), time.second()));
  record.student = state.studentIndex;
  record.level = state.levelIndex;
  record.drillTime = state.drillTime;
  record.siteCode = textField(state.siteCode);
  return record;
}

Status appendResult(SharedState& state, platform::Services& services) {
  return appendRecord(resultsFilePath(state), services,
                      encodeRecord(drillRecord(state, services.clock.now())));
}

Status appendRecord(const QString& path, platform::Services& services, const QByteArray& record) {
  auto file =
      LockedResultsFile::open(path, services, QStringLiteral("成績を記録できませんでした。"));
  if (!file) return file.error();
  return (*file)->append(record);
}

Status loadResults(SharedState& state, platform::Services& services) {
  const QString path = resultsFilePath(state);
  if (!state.outboxFolder.isEmpty()) {
    // Drills this computer kept while the share was away go in first. A file that cannot be
    // locked now keeps them waiting; they still count below.
    (void)deliverOutbox(state.outboxFolder, path, services, kAppendLockWaitMs);
  }
  // The newest records count: a file longer than the list holds gives its last records.
  auto tail = readTail(path, services, kLoadedCapacity);
  if (!tail) return tail.error();
  const QByteArray& bytes = tail->bytes;
  const qint64 records = tail->recordCount;
  const qint64 first = records - bytes.size() / kRecordSize;
  state.loadedRecordCount = records;
  state.loadedBytes = bytes;

  state.loadedResults.clear();
  state.bestTime.fill(kTimedOut);
  state.levelBestTime.fill(kTimedOut);

  state.loadedResults.reserve(static_cast<std::size_t>(records - first));
  int outOfRange = 0;
  qint64 firstBadRecord = 0;
  int damaged = 0;
  qint64 firstDamaged = 0;
  for (qint64 i = 0; i < records - first; ++i) {
    switch (take(state, decodeRecord(bytes.constData() + i * kRecordSize))) {
      case Taken::kTaken:
        break;
      case Taken::kOutOfRange:
        if (outOfRange++ == 0) firstBadRecord = first + i + 1;
        break;
      case Taken::kDamaged:
        if (damaged++ == 0) firstDamaged = first + i + 1;
        break;
    }
  }
  if ((outOfRange > 0 || damaged > 0) && state.resultsWarning.isEmpty()) {
    QString warning = QStringLiteral("成績ランダムファイル表示\n%1").arg(path);
    if (outOfRange > 0) {
      warning += QStringLiteral("\n番号かレベルが範囲外の記録が %1 件あります（最初は %2 件目）。")
                     .arg(outOfRange)
                     .arg(firstBadRecord);
    }
    if (damaged > 0) {
      warning += QStringLiteral(
                     "\n時間が負の値か、日付か時刻がありえない値の記録が %1 件あります（最初は %2 "
                     "件目）。")
                     .arg(damaged)
                     .arg(firstDamaged);
    }
    state.resultsWarning = warning + QStringLiteral("これらの記録は集計に入れません。");
  }
  state.loadedFromFile = state.loadedResults.size();
  takeWaiting(state);
  return std::nullopt;
}

void reloadWaitingResults(SharedState& state) {
  state.loadedResults.resize(std::min(state.loadedFromFile, state.loadedResults.size()));
  takeWaiting(state);
}

Result<bool> resultsChangedSinceLoad(const SharedState& state, platform::Services& services) {
  auto tail = readTail(resultsFilePath(state), services, kLoadedCapacity);
  if (!tail) return tail.error();
  return tail->recordCount != state.loadedRecordCount || tail->bytes != state.loadedBytes;
}

Result<std::vector<ResultRecord>> readAllRecords(const SharedState& state,
                                                 platform::Services& services) {
  auto read = readNewestRecords(state, services, std::numeric_limits<qint64>::max());
  if (!read) return read.error();
  return std::move(read->records);
}

}  // namespace tavelo::storage
