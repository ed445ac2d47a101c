#pragma once

#include "platform/result.h"
#include "storage/results_file.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace tavelo::platform {
struct Services;
}

namespace tavelo::storage {

// Every change of the shared results file happens in place, under its whole-file fcntl lock:
// other computers hold the file open and locked, and a file renamed over it would be
// another file to them. A change of more than one append is made safe by a rollback
// journal beside the file ("成績累積データtemp.dat"): before the first byte of the results
// file changes, the bytes about to change and the file's length are written with a checksum
// under another name, synced and renamed to the journal's name, so that name only ever holds
// a whole journal that begins with its mark; then the file is changed and synced, and the
// journal is deleted. Whoever takes the lock next and finds a journal puts those bytes back first,
// so a computer that died midway leaves the file as it was before that change. A journal that was
// not written whole (wrong length or checksum) was written before the file changed at all, and is
// deleted. A file under the journal's name without the journal's mark (an older program's copy of
// the records, whole or still being written) is never deleted, and no rewrite starts while it is
// there.

// Called after each step of a rewrite with the step's name; the crash tests stop the
// process there. Everyone else passes nothing.
using RewriteHook = std::function<void(const char* step)>;

// Tells the hook, if any, that the named step is done.
inline void step(const RewriteHook& hook, const char* name) {
  if (hook) hook(name);
}

// The journal of a file: its name with "temp" before the extension, beside it
// ("成績累積データ.dat" -> "成績累積データtemp.dat").
[[nodiscard]] QString resultsJournalPath(const QString& resultsPath);

// True when a journal of ours lies beside the results file: a rewrite is running, or one
// was cut short and the next lock holder rolls it back. Another program's file under the
// same name is not a journal.
[[nodiscard]] bool rewriteJournalPending(const QString& resultsPath);

// One rewrite: from byte `offset` on the file holds `bytes`, and afterwards the file is
// `newLength` bytes long (never longer than before; bytes past offset + bytes.size() up to
// newLength stay as they are).
struct Rewrite {
  qint64 offset = 0;
  QByteArray bytes;
  qint64 newLength = 0;
};

// The results file opened for reading and writing (created when missing) and locked whole,
// after a rewrite left half done by a crashed lock holder has been rolled back. Unlocks and
// closes when destroyed. Every read first drops the pages this computer has cached, so what
// it returns is what the file server holds.
//
// While it is held, nothing in this process may open and close the results file by its
// name: closing any descriptor of a file drops every fcntl lock the process holds on it.
class LockedResultsFile {
 public:
  // Waits for another computer's lock for up to kAppendLockWaitMs, letting window events
  // run. Every message begins with `failure` ("成績を記録できませんでした。").
  [[nodiscard]] static Result<std::unique_ptr<LockedResultsFile>> open(
      const QString& path, platform::Services& services, const QString& failure,
      int waitMs = kAppendLockWaitMs);
  ~LockedResultsFile();
  LockedResultsFile(const LockedResultsFile&) = delete;
  LockedResultsFile& operator=(const LockedResultsFile&) = delete;

  [[nodiscard]] Result<qint64> size() const;
  // count bytes from offset; an Error when the file is shorter.
  [[nodiscard]] Result<QByteArray> read(qint64 offset, qint64 count) const;
  // Up to count bytes from offset, fewer where the file ends: a share's client may report a
  // length that the bytes it returns do not fill.
  [[nodiscard]] Result<QByteArray> readUpTo(qint64 offset, qint64 count) const;
  // Appends whole records at the file's end in one write and syncs; nothing before the end
  // changes. A partial record left at the end by a crash is written over.
  [[nodiscard]] Status append(const QByteArray& records) const;
  // Makes the rewrite under a rollback journal (see above).
  [[nodiscard]] Status rewrite(const Rewrite& plan, const RewriteHook& hook = {}) const;

 private:
  LockedResultsFile(platform::Services& services, int fd, QString path, QString failure);
  [[nodiscard]] Error failed(const QString& what) const;

  platform::Services& services_;
  int fd_;
  // A second descriptor of the file opened with O_APPEND for appends; closed only after the
  // lock is released, since closing any descriptor of the file drops the lock.
  mutable int appendFd_ = -1;
  QString path_;
  QString failure_;
};

}  // namespace tavelo::storage
