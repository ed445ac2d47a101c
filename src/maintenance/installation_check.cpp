#include "maintenance/installation_check.h"

#include "core/catalogue.h"
#include "core/shared_state.h"
#include "drill/completion_screen.h"
#include "drill/drill_rules.h"
#include "drill/sound_cues.h"
#include "storage/configuration.h"
#include "storage/criteria.h"
#include "storage/file_names.h"
#include "storage/results_file.h"
#include "storage/roster.h"
#include "storage/sound_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>

#include <array>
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

bool readable(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly);
}

void checkPicture(CheckReport& report, const QString& path) {
  if (!QFileInfo::exists(path)) {
    report.add({path, QString(), QStringLiteral("絵のファイルがありません")});
  } else if (!QImageReader(path).canRead()) {
    report.add({path, QString(), QStringLiteral("絵として読めません")});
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
      const QString wav = state.soundFolder + state.soundStems[k][static_cast<std::size_t>(row)] +
                          QStringLiteral(".wav");
      if (!readable(wav)) {
        report.add({wav, QString(),
                    QStringLiteral("音のファイルがありません（%1）").arg(state.soundKindNames[k])});
      }
    }
  }
  for (const QString& stem : {drill::levelRecordSoundStem(), drill::passSoundStem()}) {
    const QString wav = state.soundFolder + stem + QStringLiteral(".wav");
    if (!readable(wav)) {
      report.add({wav, QString(), QStringLiteral("音のファイルがありません")});
    }
  }
}

QString recordPlace(qint64 number) {
  return QStringLiteral("記録 %1").arg(number);
}

void checkResults(CheckReport& report, const SharedState& state, bool rosterLoaded) {
  const QString path = report.resultsPath;
  QFile file(path);
  if (!file.exists()) {
    report.add({path, QString(),
                QStringLiteral("ファイルがありません（プログラムは空のファイルを作ります）")});
    return;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    report.add(
        {path, QString(), QStringLiteral("ファイルを開けません（%1）").arg(file.errorString())});
    return;
  }
  const qint64 size = file.size();
  report.records = size / storage::kRecordSize;
  if (size % storage::kRecordSize != 0) {
    report.add({path, recordPlace(report.records + 1),
                QStringLiteral("ファイルの長さ %1 バイトが %2 の倍数ではありません（最後の %3 "
                               "バイトは記録の一部です）")
                    .arg(size)
                    .arg(storage::kRecordSize)
                    .arg(size % storage::kRecordSize)});
  }
  // Read in blocks: a results file may hold years of records.
  constexpr qint64 kBlockRecords = 4096;
  qint64 number = 0;
  while (number < report.records) {
    const QByteArray block =
        file.read(std::min(kBlockRecords, report.records - number) * storage::kRecordSize);
    if (block.size() < storage::kRecordSize) break;
    for (qsizetype at = 0; at + storage::kRecordSize <= block.size(); at += storage::kRecordSize) {
      ++number;
      const storage::ResultRecord r = storage::decodeRecord(block.constData() + at);
      const QString place = recordPlace(number);
      // The program leaves out only what its tables cannot hold; student 0 and level 0
      // records are its own and stay.
      const bool inRange = validStudent(r.student) && validLevel(r.level);
      if (!validStudent(r.student)) {
        report.add(
            {path, place,
             QStringLiteral("番号 %1 が範囲外です（0〜%2）").arg(r.student).arg(kMaxStudent)});
      }
      if (!validLevel(r.level)) {
        report.add({path, place,
                    QStringLiteral("レベル %1 が範囲外です（0〜%2）").arg(r.level).arg(kMaxLevel)});
      }
      if (!storage::hasValidDate(r)) {
        report.add({path, place, QStringLiteral("日付がありえない値です")});
      }
      if (inRange && rosterLoaded && r.student != 0 &&
          state.rosterNames[static_cast<std::size_t>(r.student)].isEmpty()) {
        report.add({path, place, QStringLiteral("番号 %1 の生徒が名簿にいません").arg(r.student)});
      }
    }
  }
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

CheckReport checkInstallation(const QString& programFolder, QDate today) {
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
  checkResults(report, *state, rosterLoaded);
  return report;
}

bool keptByRepair(const QByteArray& record) {
  if (record.size() < storage::kRecordSize) return false;
  const storage::ResultRecord r = storage::decodeRecord(record.constData());
  return validStudent(r.student) && validLevel(r.level) && storage::hasValidDate(r);
}

Result<RepairOutcome> repairResults(const QString& resultsPath) {
  QFile source(resultsPath);
  if (!source.open(QIODevice::ReadOnly)) {
    return Error{QStringLiteral("%1: 読めません（%2）").arg(resultsPath, source.errorString())};
  }
  RepairOutcome outcome;
  outcome.path =
      QFileInfo(resultsPath).absolutePath() + QStringLiteral("/成績累積データrepaired.dat");
  QSaveFile target(outcome.path);
  if (!target.open(QIODevice::WriteOnly)) {
    return Error{QStringLiteral("%1: 書けません（%2）").arg(outcome.path, target.errorString())};
  }
  const qint64 records = source.size() / storage::kRecordSize;
  outcome.tailBytes = source.size() % storage::kRecordSize;
  for (qint64 n = 0; n < records; ++n) {
    const QByteArray record = source.read(storage::kRecordSize);
    if (record.size() < storage::kRecordSize) {
      target.cancelWriting();
      return Error{QStringLiteral("%1: 記録 %2 を読めません").arg(resultsPath).arg(n + 1)};
    }
    if (!keptByRepair(record)) {
      ++outcome.dropped;
      continue;
    }
    if (target.write(record) != storage::kRecordSize) break;
    ++outcome.kept;
  }
  // QSaveFile writes a temporary file, flushes it to disk and renames it on commit; a failed
  // write leaves no copy behind.
  if (!target.commit()) {
    return Error{QStringLiteral("%1: 書けません（%2）").arg(outcome.path, target.errorString())};
  }
  return outcome;
}

int runCheck(const QStringList& arguments, const QString& ownFolder, QDate today, QString& out) {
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
  const CheckReport report = checkInstallation(QFileInfo(folder).absoluteFilePath(), today);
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
    if (report.resultsPath.isEmpty()) {
      out += QStringLiteral("成績ファイルの場所がわからないので修復できません。\n");
      return 1;
    }
    auto repaired = repairResults(report.resultsPath);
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
