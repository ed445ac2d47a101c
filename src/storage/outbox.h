#pragma once

#include "platform/result.h"
#include "storage/results_lock.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace tavelo {
struct SharedState;
namespace platform {
struct Services;
}
}  // namespace tavelo

namespace tavelo::storage {

// The outbox: every finished drill is first kept on this computer's own disk, then appended
// to the shared results file, and leaves the outbox only once that append is synced under
// the file's lock. A share that is away at the end of a drill (a server restart, a classroom
// on wireless) therefore loses nothing: the drill waits in the outbox and is delivered at the
// next moment the file can be locked (the next drill, the next reload of the results).
//
// Where it lives: "/var/lib/tavelo/outbox/", which the package creates writable by every
// login (sticky, like /tmp, but kept across reboots and never cleaned). A classroom computer
// is often used under several logins; an outbox in one login's home would wait until that
// login came back, while one folder per computer is delivered by whoever drills next and
// counted on every teacher's hub. Without that folder (the program run from a build or the
// demo) it is the login's own "~/.local/share/tavelo/outbox/".
//
// One outbox file per results file, named after a hash of the results file's path:
//   "TAVELO OUTBOX 1\n", the results file's path (UTF-8), "\n", then entries of 45 bytes:
//   'W' (waiting) or 'S' (being sent: the append may have happened), and the 44-byte record.
// A computer that died between the append and the outbox's update leaves 'S' entries: the
// next delivery looks for those exact 44 bytes in the results file and appends only those it
// does not find there.

// The outbox folder of this computer (see above), ending in "/". Under QStandardPaths' test
// mode, always the login's own (test) folder.
[[nodiscard]] QString defaultOutboxFolder();
// Both places an outbox may be: the computer's folder and the login's own.
[[nodiscard]] QString computerOutboxFolder();
[[nodiscard]] QString loginOutboxFolder();

// The outbox file of a results file inside outboxFolder.
[[nodiscard]] QString outboxPath(const QString& outboxFolder, const QString& resultsPath);

// Appends one 44-byte record to the outbox of the results file and syncs it (waiting a few
// seconds at most for another login's delivery). hook is called with "outbox written" once it
// is on disk (the crash tests stop there).
[[nodiscard]] Status keepInOutbox(const QString& outboxFolder, const QString& resultsPath,
                                  const QByteArray& record, platform::Services& services,
                                  const RewriteHook& hook = {});

// Appends what waits in the outbox of the results file to that file under its lock (waiting
// for it up to waitMs) and empties the outbox. Returns how many records were delivered; an
// Error when the file could not be reached or locked: the records stay and wait. hook is called
// with "records appended" after the append is synced, before the outbox is emptied.
[[nodiscard]] Result<int> deliverOutbox(const QString& outboxFolder, const QString& resultsPath,
                                        platform::Services& services, int waitMs,
                                        const RewriteHook& hook = {});

// Records the drill just finished (drillRecord of now): kept in the outbox of the state's
// results file, then delivered with everything waiting there, waiting up to kAppendLockWaitMs
// for the file's lock. True when it is in the results file, false when it waits in the
// outbox. Without an outbox folder, or when the outbox cannot be written (a full disk), it is
// appended straight to the file. An Error: it is in neither.
[[nodiscard]] Result<bool> recordThroughOutbox(const SharedState& state,
                                               platform::Services& services,
                                               const RewriteHook& hook = {});

// The records waiting in the outbox of the results file, oldest first (44 bytes each).
[[nodiscard]] std::vector<QByteArray> waitingRecords(const QString& outboxFolder,
                                                     const QString& resultsPath);

// Every outbox in a folder, for the check: the file, the results file it belongs to and how
// many records wait in it (outboxes without any are left out).
struct OutboxSummary {
  QString file;
  QString resultsPath;
  qint64 waiting = 0;
};
[[nodiscard]] std::vector<OutboxSummary> listOutboxes(const QString& outboxFolder);

}  // namespace tavelo::storage
