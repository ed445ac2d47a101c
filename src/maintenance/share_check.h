#pragma once

#include <QString>
#include <QStringList>

namespace tavelo::platform {
struct Services;
}

namespace tavelo::maintenance {

// The share test for the school's technician: run at the same time on two or more classroom
// computers, each works for a while on scratch files beside the results file (never the
// results file itself) through the program's own locking, append and rewrite code:
//   "共有テスト.dat"                each computer appends tagged records, as drills are
//                                  appended;
//   "共有テストカウンタ1.dat" ...   the computers take turns reading a counter, adding one
//                                  and writing it back under the lock, as the records editor
//                                  changes a record, each read right after another
//                                  computer's change (share_check.cpp says how).
// Then it reads everything back and reports whether every record of this computer arrived
// once, whether any counter update was lost, whether a read under the lock returned old or
// torn contents, and whether it saw other computers' records (two computers that each see
// only their own do not share one file, as with sync folders). The last computer to finish
// removes the scratch files, also after a run cut short.
struct ShareTestOutcome {
  bool recordsSafe = false;  // every record of this computer arrived exactly once
  bool counterSafe = false;  // no counter update was lost, every read under the lock was true
  bool shared = false;       // records of another computer were seen
  [[nodiscard]] bool safe() const { return recordsSafe && counterSafe && shared; }
};

struct ShareTestOptions {
  QString dataFolder;  // the program's data folder, where the results file lies
  int seconds = 20;    // how long this computer works
  // How long to wait, after working, for the other computers to finish.
  int waitForOthersSeconds = 40;
};

// Runs the test and writes the report (UTF-8 lines, a Japanese verdict with the figures).
[[nodiscard]] ShareTestOutcome runShareTest(const ShareTestOptions& options,
                                            platform::Services& services, QString& out);

// Lines naming every outbox on this computer that still holds drills (storage/outbox.h):
// its file, the results file it belongs to and how many drills wait. Empty when none does.
[[nodiscard]] QString outboxReport(const QStringList& outboxFolders);

// tavelo-check --share-test [--seconds N] [FOLDER]: the test on the installation whose program
// folder is FOLDER (ownFolder by default). Returns 0 for a share that is safe for drills and
// for the records editor, 1 otherwise, 2 for a command line it does not understand.
int runShareTestCommand(const QStringList& arguments, const QString& ownFolder, QString& out);

}  // namespace tavelo::maintenance
