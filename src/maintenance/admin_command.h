#pragma once

#include "platform/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tavelo {
struct SharedState;
}

namespace tavelo::maintenance {

struct RosterImport;

// What a run of tavelo-admin tells: the exit status (0 done, 1 refused or failed, 2 a
// command line it does not take), the report for standard output and, for 1 and 2, why.
struct AdminOutcome {
  int status = 0;
  QString out;
  QString problem;
};

// tavelo-admin's command line (the arguments after the command's name):
//   roster import FILE [--apply] [FOLDER]    preview, or with --apply write, a class list
//   roster export [--sjis] FILE [FOLDER]     the roster as a class list
//   settings [FOLDER]                        the classroom's settings
//   settings set KEY VALUE [FOLDER]          change one
//   init FOLDER [--roster FILE]              a new, empty installation
// FOLDER is a program folder (default: ownFolder, the command's own). now dates the
// backups, the edit log and the grades.
[[nodiscard]] AdminOutcome runAdmin(const QStringList& arguments, const QString& ownFolder,
                                    const QDateTime& now);

// Reads a class list file for the installation loaded in state, and plans its import
// against the roster file as it is now. An Error names the file, or every bad line.
[[nodiscard]] Result<RosterImport> planClassListImport(const SharedState& state,
                                                       const QString& csvPath, QDate today);

// Writes the roster of the installation loaded in state as a class list; the number of
// pupils written.
[[nodiscard]] Result<int> exportRoster(const SharedState& state, const QString& csvPath,
                                       bool codePage932, QDate today);

// A new data-change password: six random digits.
[[nodiscard]] QString newPassword();

}  // namespace tavelo::maintenance
