#include "maintenance/installation_check.h"

#include "core/catalogue.h"
#include "core/shared_state.h"
#include "drill/completion_screen.h"
#include "drill/drill_rules.h"
#include "drill/sound_cues.h"
#include "platform/pictures.h"
#include "platform/sound.h"
#include "printing/worksheet_table.h"
#include "storage/configuration.h"
#include "storage/criteria.h"
#include "storage/file_names.h"
#include "storage/results_file.h"
#include "storage/roster.h"
#include "storage/sound_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <array>
#include <limits>
#include <memory>

namespace tavelo::maintenance {

namespace {

// The loaders name the file inside their messages ("<file>\n3 行目: ..." or
// "ファイルがありません: <file>"); a finding names it once, in front.
Finding fromLoader(const QString& file, const Error& error) {
  QString what = error.message;
  what.remove(file);
  what.replace(QStringLiteral(":  ("), QStringLiteral(" ("));  // "開けません: <file> (why)"
  what.replace(u'\n', u' ');
  what = what.trimmed();
  while (what.endsWith(u':')) what.chop(1);
  while (what.startsWith(u':')) what.remove(0, 1);
  what = what.trimmed();
  // "3 行目: ..." keeps its line number as the place.
  const qsizetype colon = what.indexOf(QStringLiteral(": "));
  if (colon > 0 && what.left(colon).endsWith(QStringLiteral("行目"))) {
    return {file, what.left(colon), what.mid(colon + 2)};
  }
  return {file, QString(), what};
}

// The path of the file called fileName that a loader's message names, or empty.
QString fileNamedIn(const QString& message, const QString& fileName) {
  for (const QString& part : message.split(QRegularExpression(QStringLiteral("\n|: ")))) {
    if (part.endsWith(fileName)) return part.trimmed();
  }
  return {};
}

// Decoded whole, within the limits, as the program will show it.
void checkPicture(CheckReport& report, const QString& path) {
  if (!QFileInfo::exists(path)) {
    report.add({path, QString(), QStringLiteral("絵のファイルがありません")});
  } else if (auto picture = platform::loadPicture(path); !picture) {
    report.add(fromLoader(path, picture.error()));
  }
}

// Read as the player reads it: a cue it cannot play, or one it cuts.
void checkSound(CheckReport& report, const QString& wav, const QString& kind) {
  const QString suffix = kind.isEmpty() ? QString() : QStringLiteral("（%1）").arg(kind);
  if (!QFileInfo::exists(wav)) {
    report.add({wav, QString(), QStringLiteral("音のファイルがありません") + suffix});
    return;
  }
  auto seconds = platform::cueSeconds(wav);
  if (!seconds) {
    Finding finding = fromLoader(wav, seconds.error());
    finding.what += suffix;
    report.add(finding);
  } else if (*seconds > platform::kMaxCueSeconds) {
    report.add({wav, QString(),
                QStringLiteral("音が %1 秒あります。%2 秒より後は鳴らしません%3")
                    .arg(*seconds, 0, 'f', 1)
                    .arg(platform::kMaxCueSeconds)
                    .arg(suffix)});
  }
}

// The worksheet questions, read by the print settings' own reader: every fault by its line.
void checkWorksheetSource(CheckReport& report, const QString& programFolder) {
  const QString path = programFolder + printing::worksheetSourceFileName();
  auto source = printing::readWorksheetSource(path);
  if (!source) {
    report.add(fromLoader(path, source.error()));
    return;
  }
  for (const printing::WorksheetFault& fault : source->faults) {
    report.add({path, QStringLiteral("%1 行目").arg(fault.line), fault.problem});
  }
}

void checkCriteria(CheckReport& report, SharedState& state) {
  const QString path = state.programDataFolder + storage::criteriaFileName();
  if (Status failed = storage::loadCriteria(state, path)) {
    report.add(fromLoader(path, *failed));
    return;
  }
  // A level without its line has no target time: every drill on it would earn nothing.
  auto rows = storage::readCriteriaRows(path);
  const int lines = rows ? static_cast<int>(rows->size()) : 0;
  for (int level = lines + 1; level <= state.levelCount; ++level) {
    report.add({path, QString(), QStringLiteral("レベル %1 の行がありません").arg(level)});
  }
  if (rows) {
    for (const storage::CriteriaFinding& f : storage::implausibleCriteria(*rows)) {
      report.add({path, QStringLiteral("%1 行目").arg(f.level + 1),
                  QStringLiteral("レベル %1 の%2").arg(f.level).arg(f.problem)});
    }
  }
}

void checkSounds(CheckReport& report, SharedState& state) {
  const QString table = state.soundFolder + storage::soundTableFileName();
  if (Status failed = storage::loadSoundTable(state, table)) {
    report.add(fromLoader(table, *failed));
    return;
  }
  // The kinds the program plays, each with every stem it may choose.
  for (int kind : {drill::kCorrectKind, drill::kWrongKind, drill::kPersonalRecordKind,
                   drill::kMinimumTimeKind}) {
    const auto k = static_cast<std::size_t>(kind);
    const int stems = std::max(state.soundStemCount[k], 1);
    if (state.soundStems[k][1].trimmed().isEmpty()) {
      report.add({table, QString(),
                  QStringLiteral("「%1」の音がありません").arg(state.soundKindNames[k])});
      continue;
    }
    for (int row = 1; row <= stems; ++row) {
      checkSound(report,
                 state.soundFolder + state.soundStems[k][static_cast<std::size_t>(row)] +
                     QStringLiteral(".wav"),
                 state.soundKindNames[k]);
    }
  }
  for (const QString& stem : {drill::levelRecordSoundStem(), drill::passSoundStem()}) {
    checkSound(report, state.soundFolder + stem + QStringLiteral(".wav"), QString());
  }
}

QString recordPlace(qint64 number) {
  return QStringLiteral("記録 %1").arg(number);
}

// Every record of the results file, read once under the shared lock by the program's own
// reader (which first puts back a rewrite that a crash cut short, as every reader does); the
// repair copies from the same records, so its counts are the check's.
void checkResults(CheckReport& report, const SharedState& state, bool rosterLoaded,
                  platform::Services& services) {
  const QString path = report.resultsPath;
  if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
    report.add({path, QString(),
                QStringLiteral("ファイルがありません（プログラムは空のファイルを作ります）")});
    return;
  }
  auto read = storage::readNewestRecords(state, services, std::numeric_limits<qint64>::max());
  if (!read) {
    QString what = read.error().message;
    what.remove(path);
    report.add({path, QString(), what.simplified()});
    return;
  }
  report.resultsRead = true;
  report.records = read->recordCount;
  report.partialBytes = read->partialBytes;
  if (read->partialBytes != 0) {
    report.add({path, recordPlace(report.records + 1),
                QStringLiteral("ファイルの長さ %1 バイトが %2 の倍数ではありません（最後の %3 "
                               "バイトは記録の一部です）")
                    .arg(report.records * storage::kRecordSize + read->partialBytes)
                    .arg(storage::kRecordSize)
                    .arg(read->partialBytes)});
  }
  qint64 number = 0;
  for (const storage::ResultRecord& r : read->records) {
    const QString place = recordPlace(++number);
    // The program leaves out only what its tables cannot hold; student 0 and level 0
    // records are its own and stay.
    const bool inRange = validStudent(r.student) && validLevel(r.level);
    if (!validStudent(r.student)) {
      report.add({path, place,
                  QStringLiteral("番号 %1 が範囲外です（0〜%2）").arg(r.student).arg(kMaxStudent)});
    }
    if (!validLevel(r.level)) {
      report.add({path, place,
                  QStringLiteral("レベル %1 が範囲外です（0〜%2）").arg(r.level).arg(kMaxLevel)});
    }
    for (const QString& fault : storage::recordFaults(r)) report.add({path, place, fault});
    if (inRange && rosterLoaded && r.student != 0 &&
        state.rosterNames[static_cast<std::size_t>(r.student)].isEmpty()) {
      report.add({path, place, QStringLiteral("番号 %1 の生徒が名簿にいません").arg(r.student)});
    }
  }
  report.resultRecords = std::move(read->records);
}

}  // namespace

void CheckReport::add(Finding finding) {
  ++findingCount;
  if (++perFile[finding.file] <= kKeptPerFile) findings.push_back(std::move(finding));
}

QString Finding::line() const {
  return where.isEmpty() ? file + QStringLiteral(": ") + what
                         : file + QStringLiteral(": ") + where + QStringLiteral(": ") + what;
}

CheckReport checkInstallation(const QString& programFolder, QDate today,
                              platform::Services& services) {
  CheckReport report;
  report.programFolder = QDir::cleanPath(programFolder);
  // The tables are large: kept off the stack.
  auto state = std::make_unique<SharedState>();
  if (Status failed = storage::loadInstallation(*state, report.programFolder)) {
    // Without the path file and the configuration nothing else can be found.
    const QString pathFile =
        storage::withSeparator(QDir::cleanPath(report.programFolder + QStringLiteral("/.."))) +
        storage::pathFileName();
    QString file = fileNamedIn(failed->message, storage::sharedConfigFileName());
    if (file.isEmpty() || failed->message.contains(pathFile)) file = pathFile;
    report.add(fromLoader(file, *failed));
    return report;
  }
  buildLevelCatalogue(*state);
  report.resultsPath = storage::resultsFilePath(*state);

  checkCriteria(report, *state);
  checkSounds(report, *state);
  const QString rosterPath = state->dataRoot + storage::rosterFileName();
  // Every line the program leaves out of the class, one finding each.
  const auto roster = storage::loadRoster(*state, today);
  const bool rosterLoaded = roster.ok();
  if (!roster) {
    report.add(fromLoader(rosterPath, roster.error()));
  } else {
    for (const storage::RosterFinding& f : *roster) {
      report.add({f.path, QStringLiteral("%1 行目").arg(f.line), f.problem});
    }
  }
  for (int n = 1; n <= drill::kPictureCount; ++n) {
    checkPicture(report, state->programFolder + QStringLiteral("a%1.gif").arg(n));
  }
  checkPicture(report, state->programFolder + drill::completionBackgroundFileName());
  checkWorksheetSource(report, state->programFolder);
  checkResults(report, *state, rosterLoaded, services);
  return report;
}

bool keptByRepair(const storage::ResultRecord& r) {
  return validStudent(r.student) && validLevel(r.level) && storage::recordFaults(r).isEmpty();
}

Result<RepairOutcome> repairResults(const CheckReport& report) {
  RepairOutcome outcome;
  outcome.path =
      QFileInfo(report.resultsPath).absolutePath() + QStringLiteral("/成績累積データrepaired.dat");
  QSaveFile target(outcome.path);
  if (!target.open(QIODevice::WriteOnly)) {
    return Error{QStringLiteral("%1: 書けません（%2）").arg(outcome.path, target.errorString())};
  }
  outcome.tailBytes = report.partialBytes;
  for (const storage::ResultRecord& r : report.resultRecords) {
    if (!keptByRepair(r)) {
      ++outcome.dropped;
      continue;
    }
    // Decoding and encoding give back the same 44 bytes for every record kept.
    if (target.write(storage::encodeRecord(r)) != storage::kRecordSize) break;
    ++outcome.kept;
  }
  // QSaveFile writes a temporary file, flushes it to disk and renames it on commit; a failed
  // write leaves no copy behind.
  if (!target.commit()) {
    return Error{QStringLiteral("%1: 書けません（%2）").arg(outcome.path, target.errorString())};
  }
  return outcome;
}

int runCheck(const QStringList& arguments, const QString& ownFolder, QDate today,
             platform::Services& services, QString& out) {
  bool repair = false;
  QString folder;
  for (const QString& argument : arguments) {
    if (argument == QStringLiteral("--repair-results")) {
      repair = true;
    } else if (argument.startsWith(u'-') || !folder.isEmpty()) {
      out += QStringLiteral("使い方: tavelo-check [--repair-results] [プログラムのフォルダ]\n");
      return 2;
    } else {
      folder = argument;
    }
  }
  if (folder.isEmpty()) folder = ownFolder;
  const CheckReport report =
      checkInstallation(QFileInfo(folder).absoluteFilePath(), today, services);
  out += QStringLiteral("検査: %1\n").arg(report.programFolder);
  // A file's line for the findings not kept follows its last kept one.
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& finding = report.findings[i];
    out += finding.line() + u'\n';
    const bool lastOfFile =
        i + 1 == report.findings.size() || report.findings[i + 1].file != finding.file;
    const qint64 more = report.perFile.at(finding.file) - CheckReport::kKeptPerFile;
    if (lastOfFile && more > 0) {
      out += Finding{finding.file, QString(),
                     QStringLiteral("…ほかに %1 件あります（最初の %2 件だけ表示しました）")
                         .arg(more)
                         .arg(CheckReport::kKeptPerFile)}
                 .line() +
             u'\n';
    }
  }
  const int status = report.findingCount == 0 ? 0 : 1;
  if (report.findingCount == 0) {
    out += QStringLiteral("問題はありません（成績 %1 件）。\n").arg(report.records);
  } else {
    out += QStringLiteral("問題が %1 件あります（成績 %2 件）。\n")
               .arg(report.findingCount)
               .arg(report.records);
  }
  if (repair) {
    if (!report.resultsRead) {
      out += QStringLiteral("成績ファイルを読めなかったので修復できません。\n");
      return 1;
    }
    auto repaired = repairResults(report);
    if (!repaired) {
      out += repaired.error().message + u'\n';
      return 1;
    }
    out += QStringLiteral("修復したコピー: %1\n残した記録 %2 件、除いた記録 %3 件")
               .arg(repaired->path)
               .arg(repaired->kept)
               .arg(repaired->dropped);
    if (repaired->tailBytes > 0) {
      out += QStringLiteral("、末尾の半端な %1 バイトも除きました").arg(repaired->tailBytes);
    }
    out += QStringLiteral("。元の成績ファイルは変えていません。\n");
  }
  return status;
}

}  // namespace tavelo::maintenance
