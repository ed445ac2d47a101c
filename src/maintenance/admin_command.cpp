/*
 * runAdmin checks the whole command line for unknown options, then hands the words after the
 * command to rosterImport, rosterExport, settings or init. Each returns an AdminOutcome: status 0
 * with a report, 1 when refused or failed, 2 for a command line it does not take. Every command
 * except init first loads the named program folder, or ownFolder, into a fresh SharedState through
 * loadFolder, and works only on that state. planClassListImport and exportRoster read the roster
 * file as it is on disk at the time of the call. init checks the class list and the program's
 * pictures before it creates anything, and it removes what it made if any later step fails.
 */
#include "maintenance/admin_command.h"

#include "core/shared_state.h"
#include "hub/level_opening.h"
#include "maintenance/classroom_settings.h"
#include "maintenance/roster_csv.h"
#include "platform/files.h"
#include "storage/configuration.h"
#include "storage/file_names.h"
#include "storage/installation_layout.h"
#include "storage/roster.h"
#include "storage/roster_write.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <memory>

namespace tavelo::maintenance {

namespace {

// Status 2: the command line is not one the tool takes; nothing was read or written, and out stays
// empty.
AdminOutcome wrongUsage(const QString& problem) {
  return {2, {}, problem};
}
// Status 1: the command was understood but refused, or a read or write failed.
AdminOutcome refused(const QString& problem) {
  return {1, {}, problem};
}

// The installation of a program folder, loaded as the program loads it.
Result<std::unique_ptr<SharedState>> loadFolder(const QString& folder) {
  // Each run builds its own state. The folder is made absolute against the working directory, so a
  // relative FOLDER argument works.
  auto state = std::make_unique<SharedState>();
  if (Status failure = storage::loadInstallation(*state, QFileInfo(folder).absoluteFilePath())) {
    return *failure;
  }
  return state;
}

int schoolYear(const SharedState& state, QDate today) {
  // Uses the installation's own start month, unlike init, which has no configuration yet and
  // assumes April.
  return storage::schoolYearOf(today, state.schoolYearStartMonth.toInt());
}

// The roster file of the data root; a missing one is an empty roster.
Result<storage::RosterFile> currentRoster(const SharedState& state) {
  const QString path = state.dataRoot + storage::rosterFileName();
  // A default RosterFile has no entries, so an export from an installation with no roster file
  // writes zero pupils.
  if (!QFileInfo::exists(path)) return storage::RosterFile{};
  return storage::readRosterFile(path);
}

Result<ClassList> readClassListFile(const QString& csvPath, int year) {
  // The read is capped at kListFileLimit bytes; a read error is passed on unchanged.
  auto bytes = platform::readRegularFile(csvPath, storage::kListFileLimit);
  if (!bytes) return bytes.error();
  ClassList list = readClassList(*bytes, year);
  // A single bad line refuses the whole file. The error names the path and then every problem
  // line, one per line.
  if (!list.problems.isEmpty()) {
    return Error{QStringLiteral("%1\n次の行を直してください。何も書き換えていません。\n%2")
                     .arg(csvPath, list.problems.join(u'\n'))};
  }
  return list;
}

// args are the words after "roster import". "--apply" may appear anywhere; of the other words, the
// first is the CSV and an optional second is the folder.
AdminOutcome rosterImport(const QStringList& args, const QString& ownFolder, const QDateTime& now) {
  bool apply = false;
  QStringList plainArgs;
  for (const QString& arg : args) {
    if (arg == QStringLiteral("--apply")) {
      apply = true;
    } else {
      plainArgs.append(arg);
    }
  }
  // For example, "a.csv b c" leaves three plain words and is a usage error.
  if (plainArgs.isEmpty() || plainArgs.size() > 2) {
    return wrongUsage(QStringLiteral("取り込む CSV ファイルを一つ指定してください"));
  }
  auto state = loadFolder(plainArgs.value(1, ownFolder));
  if (!state) return refused(state.error().message);
  auto plan = planClassListImport(**state, plainArgs.at(0), now.date());
  if (!plan) return refused(plan.error().message);
  // The preview is printed whether or not --apply was given.
  AdminOutcome outcome{0, plan->preview(), {}};
  if (!apply) {
    outcome.out +=
        plan->changes.empty()
            ? QStringLiteral("名簿は変わりません。\n")
            : QStringLiteral("まだ書き込んでいません。--apply を付けると %1 に書き込みます。\n")
                  .arg((*state)->dataRoot + storage::rosterFileName());
    return outcome;
  }
  // The message depends on the number of changes actually written, not on the plan, so zero
  // written reports an unchanged roster.
  auto written = storage::writeRosterPupils((*state)->dataRoot, plan->changes, now);
  if (!written) return refused(written.error().message);
  outcome.out += *written == 0
                     ? QStringLiteral("名簿は変わりません。\n")
                     : QStringLiteral("%1 に書き込みました（変更 %2 件、元のファイルは %3 に）。\n")
                           .arg((*state)->dataRoot + storage::rosterFileName())
                           .arg(*written)
                           .arg(storage::backupFolder((*state)->dataRoot));
  return outcome;
}

// "--sjis" is removed wherever it stands, so "--sjis out.csv" and "out.csv --sjis" both leave just
// "out.csv".
AdminOutcome rosterExport(const QStringList& args, const QString& ownFolder, const QDateTime& now) {
  const bool sjis = args.contains(QStringLiteral("--sjis"));
  QStringList plainArgs = args;
  plainArgs.removeAll(QStringLiteral("--sjis"));
  if (plainArgs.isEmpty() || plainArgs.size() > 2) {
    return wrongUsage(QStringLiteral("書き出す CSV ファイルを一つ指定してください"));
  }
  auto state = loadFolder(plainArgs.value(1, ownFolder));
  if (!state) return refused(state.error().message);
  auto count = exportRoster(**state, plainArgs.at(0), sjis, now.date());
  if (!count) return refused(count.error().message);
  return {0, QStringLiteral("%1 人を書き出しました: %2\n").arg(*count).arg(plainArgs.at(0)), {}};
}

// args still start with "set" when changing a value: "set KEY VALUE [FOLDER]" takes 3 or 4 words,
// and a plain listing takes 0 or 1 (the folder).
AdminOutcome settings(const QStringList& args, const QString& ownFolder, const QDateTime& now) {
  const bool set = args.value(0) == QStringLiteral("set");
  // For example, "set password" has only 2 words and is a usage error, as is "a b" without "set".
  if ((set && (args.size() < 3 || args.size() > 4)) || (!set && args.size() > 1)) {
    return wrongUsage(set ? QStringLiteral("設定の名前と値を指定してください")
                          : QStringLiteral("フォルダは一つだけ指定できます"));
  }
  // The folder is word 3 after "set KEY VALUE", otherwise word 0; when it is absent, ownFolder is
  // used.
  auto state = loadFolder(args.value(set ? 3 : 0, ownFolder));
  if (!state) return refused(state.error().message);
  if (!set) return {0, settingsText(**state), {}};
  const QString& key = args.at(1);
  const QString& value = args.at(2);
  auto changed = changeSetting(**state, key, value, now);
  if (!changed) return refused(changed.error().message);
  // A value that was already set still counts as success (status 0); only the wording changes.
  return {0,
          *changed ? QStringLiteral("%1 を「%2」にしました。\n").arg(key, value)
                   : QStringLiteral("%1 はもう「%2」です。\n").arg(key, value),
          {}};
}

// args are the words after "init". "--roster" consumes the next word. A second folder, or a
// "--roster" with nothing after it, falls into the usage branch.
AdminOutcome init(const QStringList& args, const QString& ownFolder, const QDateTime& now) {
  QString folder;
  QString csv;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == QStringLiteral("--roster") && i + 1 < args.size()) {
      csv = args[++i];
    } else if (args[i] == QStringLiteral("--roster") || !folder.isEmpty()) {
      return wrongUsage(
          QStringLiteral("init にはフォルダを一つと、--roster の CSV ファイルを指定します"));
    } else {
      folder = args[i];
    }
  }
  if (folder.isEmpty()) return wrongUsage(QStringLiteral("作るフォルダを指定してください"));
  const QDir target(folder);
  // An existing folder must be empty, hidden entries included; a folder that does not exist yet is
  // accepted.
  if (target.exists() && !target.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
    return refused(
        QStringLiteral(
            "%1 "
            "は空ではありません。新しいインストールは空のフォルダか、まだないフォルダに作ります。")
            .arg(folder));
  }
  // The class list is checked before anything is made. A new installation's school year
  // begins in April.
  ClassList list;
  if (!csv.isEmpty()) {
    // No configuration exists yet, so the school year is computed with an April start.
    auto read = readClassListFile(csv, storage::schoolYearOf(now.date(), 4));
    if (!read) return refused(read.error().message);
    list = std::move(*read);
  }
  const storage::InstallationLayout layout =
      storage::installationLayout(QFileInfo(folder).absoluteFilePath());
  const QString password = newPassword();
  // The program and the menu are copied only when they exist and are executable. When either is
  // absent it is skipped without a message, unlike the pictures.
  const QString program = QDir(ownFolder).filePath(QStringLiteral("tavelo"));
  const QString menu = QDir(ownFolder).filePath(QStringLiteral("../起動/プログラムメニューc.exe"));
  // The program's pictures are looked for before anything is made; a failure on the way
  // takes away what was made, so the folder can be used again as it was.
  for (const QString& name : storage::programPictureFiles()) {
    if (!QFileInfo(QDir(ownFolder).filePath(name)).isFile()) {
      return refused(
          QStringLiteral("プログラムのフォルダに %1 がありません: %2").arg(name, ownFolder));
    }
  }
  // Remembered so that cleanup can put back an empty folder that existed before.
  const bool existed = target.exists();
  // A Status is true when it holds a failure. Each following step runs only while made is still
  // false, so the first failure stops the chain.
  Status made = storage::createInstallationFiles(layout, {QString(), password, QString()});
  if (!made) made = storage::copyProgramPictureFiles(ownFolder, layout);
  if (!made && QFileInfo(program).isExecutable()) made = storage::copyPrograms(layout, program);
  if (!made && QFileInfo(menu).isExecutable()) made = storage::copyProgramMenu(layout, menu);
  if (!made && !list.pupils.empty()) {
    auto written = storage::writeRosterPupils(layout.dataRoot, list.pupils, now);
    // A roster write error becomes made, so it triggers the same cleanup as a file failure.
    if (!written) made = written.error();
  }
  if (made) {
    // Removing the whole root loses nothing else, because the folder was checked to be empty or
    // missing.
    QDir(layout.root).removeRecursively();
    if (existed) QDir().mkpath(layout.root);
    return refused(made->message);
  }
  AdminOutcome outcome{
      0, QStringLiteral("新しいインストールを作りました: %1\n").arg(layout.root), {}};
  if (!list.pupils.empty()) {
    outcome.out += QStringLiteral("名簿に %1 人を入れました。\n").arg(list.pupils.size());
  }
  // Only a teacher's name opens the data panel on screen.
  if (std::none_of(list.pupils.begin(), list.pupils.end(),
                   [](const storage::RosterPupil& p) { return hub::isTeacher(p.name); })) {
    outcome.out += QStringLiteral(
        "名簿に先生（名前に「先生」か「★」がある人）がいません。画面の「データ処理」を使うには、\n"
        "CSV に「900,先生,1980」のような行を足して roster import --apply してください。\n");
  }
  // The password is shown only here; it was generated at random and is not printed anywhere else.
  outcome.out +=
      QStringLiteral(
          "データ変更パスワード: %1\n"
          "変えるには: tavelo-admin settings set password 新しいパスワード %2\n"
          "教室名を入れるには: tavelo-admin settings set site-name 教室名 %2\n"
          "このコンピュータのプログラムで使うには、%3 を /etc/tavelo/ に写します。\n")
          .arg(password, layout.programFolder, layout.root + u'/' + storage::pathFileName());
  return outcome;
}

}  // namespace

// The class list is read with the installation's school year. Either error is returned as it is,
// before any plan is made.
Result<RosterImport> planClassListImport(const SharedState& state, const QString& csvPath,
                                         QDate today) {
  const int year = schoolYear(state, today);
  auto list = readClassListFile(csvPath, year);
  if (!list) return list.error();
  auto roster = currentRoster(state);
  if (!roster) return roster.error();
  return planRosterImport(*roster, list->pupils, year);
}

Result<int> exportRoster(const SharedState& state, const QString& csvPath, bool codePage932,
                         QDate today) {
  auto roster = currentRoster(state);
  if (!roster) return roster.error();
  // Without codePage932 the file is written as UTF-8 with a BOM.
  const QByteArray bytes =
      rosterCsvBytes(*roster, schoolYear(state, today),
                     codePage932 ? CsvEncoding::CodePage932 : CsvEncoding::Utf8WithBom);
  if (Status failure = writeWholeFile(csvPath, bytes)) return *failure;
  // The count is every roster entry, since the whole roster is written.
  return static_cast<int>(roster->entries.size());
}

QString newPassword() {
  // bounded(1000000) gives 0..999999, padded with zeros to six digits: 42 becomes "000042".
  return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QChar(u'0'));
}

AdminOutcome runAdmin(const QStringList& arguments, const QString& ownFolder,
                      const QDateTime& now) {
  // value() returns an empty string when the words are missing, so an empty command line reaches
  // the final usage message.
  const QString command = arguments.value(0);
  const QString sub = arguments.value(1);
  // A setting's value may begin with "-"; anything else that does is an option.
  const bool setting = command == QStringLiteral("settings") && sub == QStringLiteral("set");
  // Positions 2 and 3 are KEY and VALUE in "settings set KEY VALUE". For example, "settings set
  // password -12" passes, while "--x" at position 4 is refused.
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    if (setting && (i == 2 || i == 3)) continue;
    const QString& arg = arguments[i];
    // The three known options pass this check under any command; each command decides for itself
    // what it does with them.
    if (arg.startsWith(u'-') && arg != QStringLiteral("--apply") &&
        arg != QStringLiteral("--sjis") && arg != QStringLiteral("--roster")) {
      return wrongUsage(QStringLiteral("オプション「%1」は使えません").arg(arg));
    }
  }
  // mid(2) drops "roster import"; settings and init keep their own second word.
  if (command == QStringLiteral("roster") && sub == QStringLiteral("import")) {
    return rosterImport(arguments.mid(2), ownFolder, now);
  }
  if (command == QStringLiteral("roster") && sub == QStringLiteral("export")) {
    return rosterExport(arguments.mid(2), ownFolder, now);
  }
  if (command == QStringLiteral("settings")) return settings(arguments.mid(1), ownFolder, now);
  if (command == QStringLiteral("init")) return init(arguments.mid(1), ownFolder, now);
  // For an unknown command the whole command line is echoed back.
  return wrongUsage(command.isEmpty()
                        ? QStringLiteral("することを指定してください")
                        : QStringLiteral("「%1」はできません").arg(arguments.join(u' ')));
}

}  // namespace tavelo::maintenance
