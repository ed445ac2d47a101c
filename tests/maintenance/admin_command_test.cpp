// tavelo-admin's commands on a demo installation: what they print, the status they end with
// and the files they write (or leave alone).
#include "maintenance/admin_command.h"
#include "../hub/demo_fixture.h"
#include "maintenance/roster_csv.h"
#include "storage/backup.h"
#include "storage/file_names.h"
#include "storage/roster.h"
#include "storage/settings_files.h"
#include "storage/sjis.h"
#include "storage/text_items.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace tavelo::maintenance {
namespace {

using namespace Qt::StringLiterals;

// Fixture for running the admin commands against the demo installation's program folder at one
// fixed moment, with input lists written into the fixture's folder `dir`.
class AdminCommand : public testing::DemoFixture {
 protected:
  // All commands in these tests go through here, so the program folder and the clock are shared;
  // the init test calls runAdmin directly only to use another program folder.
  AdminOutcome run(const QStringList& arguments) const {
    return runAdmin(arguments, layout.programFolder, kNow);
  }
  // Writes the bytes exactly as given, so each test picks the text encoding itself; a failed open
  // is flagged, but the path is still returned.
  QString writeCsv(const QString& name, const QByteArray& bytes) const {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // A missing or unreadable file reads as empty bytes, so a before-and-after comparison also
  // counts "still missing" as unchanged.
  static QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QString rosterPath() const { return layout.dataRoot + storage::rosterFileName(); }

  // Fixed so every run sees the same moment; the roster loads below use the same day.
  const QDateTime kNow{QDate(2026, 12, 10), QTime(10, 0)};
};

TEST_F(AdminCommand, ImportPreviewsThenWritesAndARefusedListWritesNothing) {
  // Snapshot of the roster file, so each step that must not write can be checked byte for byte.
  const QByteArray before = bytesOf(rosterPath());
  // The demo's pupils 1 and 2 (小１), one renamed; a new pupil; everybody else is missing.
  const QString csv =
      writeCsv(u"class.csv"_s,
               u"番号,名前,学年\r\n1,青木　めい,小1\r\n2,石田　れん,小１\r\n50,新井　ゆう,小2\r\n"_s
                   .toUtf8());
  // Without --apply the import only reports: status 0, the additions and the renames in its
  // output, a hint naming --apply, and an untouched roster.
  const AdminOutcome preview = run({u"roster"_s, u"import"_s, csv});
  EXPECT_EQ(preview.status, 0) << preview.problem.toStdString();
  EXPECT_TRUE(preview.out.contains(u"追加: 1 人\n  50 新井　ゆう（小2）"_s))
      << preview.out.toStdString();
  EXPECT_TRUE(preview.out.contains(u"1 青木　さくら → 青木　めい"_s)) << preview.out.toStdString();
  EXPECT_TRUE(preview.out.contains(u"--apply"_s));
  EXPECT_EQ(bytesOf(rosterPath()), before);

  const QString bad =
      writeCsv(u"bad.csv"_s, u"番号,名前,学年\r\n1,青木,小1\r\n1,石田,小9\r\n"_s.toUtf8());
  // Even with --apply, a refused list ends with status 1 and writes nothing.
  const AdminOutcome refused = run({u"roster"_s, u"import"_s, bad, u"--apply"_s});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(refused.problem.contains(u"3 行目"_s)) << refused.problem.toStdString();
  EXPECT_EQ(bytesOf(rosterPath()), before);

  const AdminOutcome applied =
      run({u"roster"_s, u"import"_s, csv, u"--apply"_s, layout.programFolder});
  EXPECT_EQ(applied.status, 0) << applied.problem.toStdString();
  // Reloading at the same date shows what the applied import actually stored.
  ASSERT_TRUE(storage::loadRoster(*state, QDate(2026, 12, 10)).ok());
  // Listed: the list's three and the teacher, whom a class list does not name.
  QStringList listed;
  // Names are compared after trimBlanks, so any padding in the stored names does not affect the
  // check.
  for (const RosterEntry& e : state->roster) listed.append(storage::trimBlanks(e.name));
  // The teacher stays although the list omits them, and the new pupil comes after the existing
  // entries.
  EXPECT_EQ(listed, (QStringList{u"青木　めい"_s, u"石田　れん"_s, u"先生"_s, u"新井　ゆう"_s}));
  // The others keep their names for their results.
  EXPECT_EQ(storage::trimBlanks(state->rosterNames[3]), u"上野　ひなた"_s);
  // Applying leaves exactly one backup with the 新名簿_ prefix in the data root's backup folder.
  EXPECT_EQ(QDir(storage::backupFolder(layout.dataRoot)).entryList({u"新名簿_*"_s}).size(), 1);
  // Importing the same list a second time finds no difference and says that the roster is
  // unchanged.
  EXPECT_TRUE(
      run({u"roster"_s, u"import"_s, csv, u"--apply"_s}).out.endsWith(u"名簿は変わりません。\n"_s));
}

TEST_F(AdminCommand, ExportWritesAListThatImportsAsItIs) {
  const QString csv = dir.filePath(u"out.csv"_s);
  // --sjis writes Shift_JIS, read back with decodeSjis; the output begins with the exported count,
  // 44 for the demo.
  const AdminOutcome exported = run({u"roster"_s, u"export"_s, u"--sjis"_s, csv});
  EXPECT_EQ(exported.status, 0) << exported.problem.toStdString();
  EXPECT_TRUE(exported.out.startsWith(u"44 人"_s)) << exported.out.toStdString();
  // The export adds a fourth column, 状態, after the columns that import reads; pupil 1 has 0 there.
  EXPECT_TRUE(storage::decodeSjis(bytesOf(csv))
                  .startsWith(u"番号,名前,学年,状態\r\n1,青木　さくら,小1,0"_s));
  // Round trip: re-importing the export, in Shift_JIS and with the extra column, reports no
  // change.
  const AdminOutcome again = run({u"roster"_s, u"import"_s, csv});
  EXPECT_EQ(again.status, 0);
  EXPECT_TRUE(again.out.endsWith(u"名簿は変わりません。\n"_s)) << again.out.toStdString();
}

TEST_F(AdminCommand, SettingsShowAndChangeOnlyTheirOwnItems) {
  const AdminOutcome shown = run({u"settings"_s});
  EXPECT_EQ(shown.status, 0);
  // Each setting is printed as "name: value"; these are the demo's values.
  for (const char* line : {"password: 1234", "site-code: 12345", "site-name: みどり教室",
                           "start-month: 4", "status2-listed: 0", "hide-names: 0"}) {
    EXPECT_TRUE(shown.out.contains(QString::fromUtf8(line))) << line;
  }
  const QString config = layout.dataRoot + storage::sharedConfigFileName();
  // Snapshot used to prove that no refused command touches the shared config.
  const QByteArray before = bytesOf(config);
  struct Case {
    QStringList args;
    int status;
  };
  // Status 1 means the command line parsed but the value or the setting name was rejected; status
  // 2 means a malformed command line: a missing value, an unknown option, a command without a
  // subcommand, or no arguments.
  const Case refused[] = {
      {{u"settings"_s, u"set"_s, u"start-month"_s, u"13"_s}, 1},
      {{u"settings"_s, u"set"_s, u"colour"_s, u"red"_s}, 1},
      {{u"settings"_s, u"set"_s, u"hide-names"_s, u"yes"_s}, 1},
      {{u"settings"_s, u"set"_s, u"site-code"_s, u"123"_s}, 1},
      {{u"settings"_s, u"set"_s, u"password"_s, u"a\"b"_s}, 1},
      {{u"settings"_s, u"set"_s, u"password"_s}, 2},
      {{u"settings"_s, u"--bogus"_s}, 2},
      {{u"roster"_s}, 2},
      {{}, 2},
  };
  // Each refusal must also explain itself in problem; the file check after the loop covers all
  // cases together.
  for (const Case& c : refused) {
    const AdminOutcome outcome = run(c.args);
    EXPECT_EQ(outcome.status, c.status) << c.args.join(u' ').toStdString();
    EXPECT_FALSE(outcome.problem.isEmpty());
  }
  EXPECT_EQ(bytesOf(config), before);

  // A password that begins with "-" is a value, not an option.
  ASSERT_EQ(run({u"settings"_s, u"set"_s, u"password"_s, u"-0042"_s}).status, 0);
  ASSERT_EQ(run({u"settings"_s, u"set"_s, u"site-name"_s, u"ひまわり教室"_s}).status, 0);
  ASSERT_EQ(run({u"settings"_s, u"set"_s, u"hide-names"_s, u"1"_s}).status, 0);
  // Byte-exact check of the Shift_JIS config: the site code and the new name share the second
  // line, and the new password is the sixth.
  EXPECT_EQ(
      bytesOf(config),
      storage::encodeSjis(u"4\r\n12345ひまわり教室\r\n0\r\n0\r\n0\r\n-0042\r\n\r\n\r\n\r\n\r\n"_s));
  // A fresh state read from disk proves the changes persist; a false result from loadInstallation
  // is taken as success.
  auto reloaded = std::make_unique<SharedState>();
  ASSERT_FALSE(storage::loadInstallation(*reloaded, layout.programFolder));
  EXPECT_EQ(reloaded->dataPassword.text(), u"-0042"_s);
  EXPECT_EQ(reloaded->siteName, u"ひまわり教室"_s);
  EXPECT_TRUE(reloaded->hideOtherNames);
  // The audit log records the password change with the old and the new value, separated by tabs.
  const QString log = storage::decodeSjis(bytesOf(storage::auditLogPath(layout.dataRoot)));
  EXPECT_TRUE(log.contains(u"\t1234\t-0042\r\n"_s)) << log.toStdString();
}

TEST_F(AdminCommand, InitMakesAnEmptyInstallationThatTheProgramLoads) {
  const QString school = dir.filePath(u"school"_s);
  const QString bad = writeCsv(u"bad.csv"_s, u"番号,名前\r\n1,青木\r\n"_s.toUtf8());
  // A list without a grade column is refused before anything is created.
  EXPECT_EQ(run({u"init"_s, school, u"--roster"_s, bad}).status, 1);
  EXPECT_FALSE(QDir(school).exists());                // a refused list makes nothing
  // dir already holds files, so init refuses it.
  EXPECT_EQ(run({u"init"_s, dir.path()}).status, 1);  // not an empty folder
  // Run from a folder without the program's pictures: nothing is made, so the folder can
  // be used again.
  const AdminOutcome noPictures = runAdmin({u"init"_s, school}, dir.filePath(u"nowhere"_s), kNow);
  EXPECT_EQ(noPictures.status, 1);
  EXPECT_TRUE(noPictures.problem.contains(u"a1.gif"_s)) << noPictures.problem.toStdString();
  EXPECT_FALSE(QDir(school).exists());

  const QString csv = writeCsv(
      u"class.csv"_s, u"番号,名前,学年\r\n1,青木　めい,小1\r\n2,石田　れん,中3\r\n"_s.toUtf8());
  const AdminOutcome made = run({u"init"_s, school, u"--roster"_s, csv});
  ASSERT_EQ(made.status, 0) << made.problem.toStdString();
  // The generated data password is six digits; it is captured to check that it was stored.
  const QRegularExpressionMatch password =
      QRegularExpression(u"データ変更パスワード: (\\d{6})\n"_s).match(made.out);
  ASSERT_TRUE(password.hasMatch()) << made.out.toStdString();
  EXPECT_TRUE(made.out.contains(u"tavelo-admin settings set password"_s));
  // The output warns that the list names no teacher.
  EXPECT_TRUE(made.out.contains(u"名簿に先生"_s));  // the list has no teacher

  const storage::InstallationLayout school_ = storage::installationLayout(school);
  auto loaded = std::make_unique<SharedState>();
  ASSERT_FALSE(storage::loadConfiguration(*loaded, school_.programFolder));
  EXPECT_EQ(loaded->dataPassword.text(), password.captured(1));
  ASSERT_TRUE(storage::loadRoster(*loaded, QDate(2026, 12, 10)).ok());
  // Only the two listed pupils are stored; entry 2 was written 中3 in the list and is kept with a
  // full-width digit.
  EXPECT_EQ(loaded->rosterCount(), 2);
  EXPECT_EQ(loaded->rosterGradeLabels[2], u"中３"_s);
  // The results file is created, but empty.
  EXPECT_EQ(QFileInfo(school_.programDataFolder + storage::resultsFileName()).size(), 0);
  // Every picture file is copied byte for byte from the program folder that ran init.
  for (const QString& file : storage::programPictureFiles()) {
    EXPECT_EQ(bytesOf(school_.programFolder + u'/' + file),
              bytesOf(layout.programFolder + u'/' + file))
        << file.toStdString();
  }
}

}  // namespace
}  // namespace tavelo::maintenance
