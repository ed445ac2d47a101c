#pragma once

#include "platform/result.h"
#include "storage/results_file.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tavelo::platform {
struct Services;
}

namespace tavelo::maintenance {

// One thing wrong with an installation: the file, where in it (a line, a record; may be
// empty) and what is wrong.
struct Finding {
  QString file;
  QString where;
  QString what;
  // "file: where: what" on one line.
  [[nodiscard]] QString line() const;
};

struct CheckReport {
  // A damaged results file may give millions of findings: each file keeps its first ones.
  static constexpr qint64 kKeptPerFile = 100;
  QString programFolder;
  std::vector<Finding> findings;      // at most kKeptPerFile for each file, in the order found
  std::map<QString, qint64> perFile;  // every finding, counted per file
  qint64 findingCount = 0;            // every finding, kept or not
  qint64 records = 0;                 // whole records in the results file
  QString resultsPath;                // empty when the installation's folders could not be resolved
  // The results file as it was read, once: its whole records and the bytes of a partial
  // record at its end.
  bool resultsRead = false;
  std::vector<storage::ResultRecord> resultRecords;
  qint64 partialBytes = 0;
  void add(Finding finding);
};

// Checks the installation whose program folder is programFolder with the program's own
// loaders: the path file and shared configuration, the criteria (a line for every level of
// the catalogue), the sound table and the sound files the program plays, the roster (what
// the loader refuses), the question and completion pictures, and every record of the results
// file (a partial tail, student or level the program leaves out, impossible dates, students
// the roster does not hold). Changes nothing, except that reading the results file first
// puts back a rewrite that a crash cut short, as every reader of the program does; today
// decides the roster's school year.
[[nodiscard]] CheckReport checkInstallation(const QString& programFolder, QDate today,
                                            platform::Services& services);

// A record that the repaired copy keeps: student and level within the tables (0 included,
// as the program keeps them), a real date and time of day, a drill time that is not negative.
[[nodiscard]] bool keptByRepair(const storage::ResultRecord& record);

struct RepairOutcome {
  QString path;  // the repaired copy
  qint64 kept = 0;
  qint64 dropped = 0;    // whole records left out
  qint64 tailBytes = 0;  // bytes of a partial record at the end, left out
};
// Writes "成績累積データrepaired.dat" beside the results file: of the records the check read,
// those that keptByRepair keeps, in file order (temporary file, flush to disk, rename).
// Never changes the results file.
[[nodiscard]] Result<RepairOutcome> repairResults(const CheckReport& report);

// The program's command line: tavelo-check [--repair-results] [FOLDER]. Writes the report
// to out (UTF-8 lines) and returns the exit status: 0 nothing wrong, 1 something wrong (or
// the repair failed), 2 a command line it does not understand.
int runCheck(const QStringList& arguments, const QString& ownFolder, QDate today,
             platform::Services& services, QString& out);

}  // namespace tavelo::maintenance
