#pragma once

#include "platform/result.h"
#include "storage/results_file.h"
#include "storage/results_lock.h"

namespace tavelo {
struct SharedState;
namespace platform {
struct Services;
}
}  // namespace tavelo

namespace tavelo::storage {

// The records editor's writes to the shared results file. Both take the file's lock (rolling
// back a rewrite that a crash cut short), check that record `number` (from 1) still holds
// exactly `shown`, the record the teacher is looking at, copy the whole file into the backup
// folder, change the file in place under a rollback journal, and write one line to the edit
// log. When another computer has changed or erased records meanwhile, or the copy cannot be
// made, nothing is written and the Error says why.

// Gives the record another student and drill time; every other byte stays as it is.
[[nodiscard]] Status changeRecord(const SharedState& state, platform::Services& services,
                                  qint64 number, const ResultRecord& shown, qint16 student,
                                  qint32 drillTime, const RewriteHook& hook = {});

// Removes the record: every later record moves up by one number, level-0 records included.
// A partial record at the end of the file (left by a crash) goes too.
[[nodiscard]] Status eraseRecord(const SharedState& state, platform::Services& services,
                                 qint64 number, const ResultRecord& shown,
                                 const RewriteHook& hook = {});

// Rolls back a rewrite that a crash cut short, if there is one; otherwise does nothing.
[[nodiscard]] Status recoverResultsFile(const SharedState& state, platform::Services& services);

// A record in words for the edit log: "2026/12/10 9:05:03 レベル3 番号41 35秒 教室12345".
[[nodiscard]] QString describeRecord(const ResultRecord& record);

}  // namespace tavelo::storage
