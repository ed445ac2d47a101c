// The writers of the roster, the shared configuration and the program's own settings: the
// items they change and nothing else, byte for byte, through a backup and the edit log.
#include "storage/settings_files.h"
#include "core/shared_state.h"
#include "storage/backup.h"
#include "storage/configuration.h"
#include "storage/installation_layout.h"
#include "storage/roster_write.h"
#include "storage/sjis.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavelo::storage {
namespace {

using namespace Qt::StringLiterals;

QByteArray sjis(const QString& text) {
  return encodeSjis(text);
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// 0xED 0x40 is a character that code page 932 has twice: read and written again it would
// come back as 0xFA 0x5C. Items the writer leaves alone keep it.
const QByteArray kTwiceCodedCharacter("\xED\x40");

QByteArray rosterBefore() {
  return sjis(u"1,2015,07,0,青木　はると,0,メモ,\"a,b\"\r\n"_s) +
         sjis(u"2,2014,0,0,\"石田, ゆい\",0,,\r\n"_s) + "\r\n" +
         sjis(u"3,2013,0,0,上野　そうた,0,"_s) + kTwiceCodedCharacter + ",\r\n" +
         sjis(u"3,2012,0,0,重複,0,,\r\n"_s) + sjis(u"4, 2012 ,0,0,大川　さくら ,2,,\r\n"_s) +
         sjis(u"100,1980,0,0,先生,0,,"_s);
}

const std::vector<RosterPupil> kPupils{
    {1, 2015, u"青木　はると"_s, 0},  // as it is
    {2, 2014, u"石田　ゆい"_s, 0},    // renamed
    {3, 2014, u"上野　そうた"_s, 0},  // moved a grade down
    {4, 2012, u"大川　さくら"_s, kStatusLeft},
    {9, 2016, u"新人"_s, 0},  // added
};

TEST(RosterWriter, ChangesOnlyTheItemsThatChangeByteForByte) {
  ASSERT_NE(encodeSjis(decodeSjis(kTwiceCodedCharacter)), kTwiceCodedCharacter);
  const RosterRewrite rewrite = *rosterWithPupils(u"新名簿.txt"_s, rosterBefore(), kPupils);
  const QByteArray expected =
      sjis(u"1,2015,07,0,青木　はると,0,メモ,\"a,b\"\r\n"_s) +
      sjis(u"2,2014,0,0,石田　ゆい,0,,\r\n"_s) + "\r\n" + sjis(u"3,2014,0,0,上野　そうた,0,"_s) +
      kTwiceCodedCharacter + ",\r\n" + sjis(u"3,2012,0,0,重複,0,,\r\n"_s) +
      sjis(u"4, 2012 ,0,0,大川　さくら ,1,,\r\n"_s) + sjis(u"100,1980,0,0,先生,0,,\r\n"_s) +
      sjis(u"9,2016,0,0,新人,0,,\r\n"_s);
  EXPECT_EQ(rewrite.bytes, expected);
  ASSERT_EQ(rewrite.log.size(), 4u);
  EXPECT_EQ(rewrite.log[0].subject, u"新名簿.txt 2番 名前"_s);
  EXPECT_EQ(rewrite.log[0].oldValue, u"石田, ゆい"_s);
  EXPECT_EQ(rewrite.log[3].subject, u"新名簿.txt 9番 追加"_s);

  // A name with a comma is quoted, and reads back whole.
  const RosterRewrite quoted =
      *rosterWithPupils(u"新名簿.txt"_s, rosterBefore(), {{1, 2015, u"青木, はると"_s, 0}});
  EXPECT_TRUE(quoted.bytes.startsWith(sjis(u"1,2015,07,0,\"青木, はると\",0,"_s)));
}

TEST(RosterWriter, WritesThroughABackupAndTheEditLogOrNotAtAll) {
  QTemporaryDir dir;
  const QString root = dir.path() + u'/';
  const QString path = root + u"新名簿.txt"_s;
  writeBytes(path, rosterBefore());
  const QDateTime now(QDate(2026, 12, 13), QTime(9, 30, 0));

  // Any pupil that cannot be written refuses the whole change.
  for (const RosterPupil& bad :
       {RosterPupil{0, 2015, u"a"_s, 0}, RosterPupil{5001, 2015, u"a"_s, 0},
        RosterPupil{5, 215, u"a"_s, 0}, RosterPupil{5, 2015, u" "_s, 0},
        RosterPupil{5, 2015, QString(21, u'あ'), 0}, RosterPupil{5, 2015, u"😀"_s, 0},
        RosterPupil{5, 2015, u"a\"b"_s, 0}}) {
    std::vector<RosterPupil> pupils = kPupils;
    pupils.push_back(bad);
    EXPECT_FALSE(writeRosterPupils(root, pupils, now).ok()) << bad.name.toStdString();
  }
  EXPECT_EQ(readBytes(path), rosterBefore());
  EXPECT_FALSE(QDir(backupFolder(root)).exists());

  auto written = writeRosterPupils(root, kPupils, now);
  ASSERT_TRUE(written.ok()) << written.error().message.toStdString();
  EXPECT_EQ(*written, 4);
  const QDir backups(backupFolder(root));
  const QStringList copies = backups.entryList({u"新名簿_*.txt"_s}, QDir::Files);
  ASSERT_EQ(copies.size(), 1);
  EXPECT_EQ(readBytes(backups.filePath(copies.front())), rosterBefore());
  const QString log = decodeSjis(readBytes(auditLogPath(root)));
  EXPECT_EQ(log.count(u"\r\n"_s), 4);
  EXPECT_TRUE(log.contains(u"新名簿.txt 4番 状態\t2\t1"_s)) << log.toStdString();

  // The same pupils again change nothing and write nothing.
  const QByteArray after = readBytes(path);
  EXPECT_EQ(*writeRosterPupils(root, kPupils, now.addSecs(5)), 0);
  EXPECT_EQ(readBytes(path), after);
  EXPECT_EQ(backups.entryList({u"新名簿_*.txt"_s}, QDir::Files).size(), 1);
}

QByteArray configurationBefore() {
  // Items in the forms other programs write: a quoted item, blanks, a comma between two
  // items on one line, the twice-coded character.
  return sjis(u"4\r\n\"12345みどり教室\"\r\n0\r\n  x ,"_s) + kTwiceCodedCharacter +
         sjis(u"\r\n1234\r\n\r\n\r\n\r\nend"_s);
}

TEST(ConfigurationWriter, ChangesItsItemsAndKeepsEveryOtherByte) {
  std::vector<AuditEntry> log;
  auto bytes = configurationWithItems(u"共通データ.txt"_s, configurationBefore(),
                                      {{6, u"98 76"_s, u"パスワード"_s},
                                       {2, u"12345ひまわり, 教室"_s, u"教室"_s},
                                       {1, u"4"_s, u"月"_s}},
                                      log);
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(*bytes, sjis(u"4\r\n\"12345ひまわり, 教室\"\r\n0\r\n  x ,"_s) + kTwiceCodedCharacter +
                        sjis(u"\r\n98 76\r\n\r\n\r\n\r\nend"_s));
  ASSERT_EQ(log.size(), 2u);  // the month was 4 already
  EXPECT_EQ(log[0].subject, u"共通データ.txt 2 番目の項目（教室）"_s);

  std::vector<AuditEntry> none;
  EXPECT_FALSE(
      configurationWithItems(u"共通データ.txt"_s, sjis(u"4\r\nx\r\n"_s), {{6, u"1"_s, {}}}, none)
          .ok());
}

TEST(ProgramSettings, OffUntilSetAndKeptApartFromTheSharedConfiguration) {
  QTemporaryDir dir;
  const InstallationLayout layout = installationLayout(dir.path());
  ASSERT_FALSE(createInstallationFiles(layout, {u"12345教室"_s, u"1234"_s, {}}));
  const QByteArray configuration = readBytes(layout.dataRoot + u"共通データ.txt"_s);
  auto state = std::make_unique<SharedState>();
  ASSERT_FALSE(loadInstallation(*state, layout.programFolder));
  EXPECT_FALSE(state->hideOtherNames);

  const QDateTime now(QDate(2026, 12, 13), QTime(9, 30, 0));
  ASSERT_TRUE(*writeProgramSetting(layout.programDataFolder, hideNamesSetting(), u"1"_s, now));
  const QString file = layout.programDataFolder + u"設定.txt"_s;
  EXPECT_EQ(readBytes(file), sjis(u"ランキングで他の人の名前を隠す,1\r\n"_s));
  EXPECT_EQ(readBytes(layout.dataRoot + u"共通データ.txt"_s), configuration);
  ASSERT_FALSE(loadInstallation(*state, layout.programFolder));
  EXPECT_TRUE(state->hideOtherNames);

  // Other lines of the file stay as they are; the same value again writes nothing.
  writeBytes(file, sjis(u"ほかの設定, a \r\nランキングで他の人の名前を隠す,1"_s));
  ASSERT_TRUE(*writeProgramSetting(layout.programDataFolder, hideNamesSetting(), u"0"_s, now));
  EXPECT_EQ(readBytes(file), sjis(u"ほかの設定, a \r\nランキングで他の人の名前を隠す,0"_s));
  EXPECT_FALSE(*writeProgramSetting(layout.programDataFolder, hideNamesSetting(), u"0"_s, now));
  ASSERT_FALSE(loadInstallation(*state, layout.programFolder));
  EXPECT_FALSE(state->hideOtherNames);
  EXPECT_TRUE(QFile::exists(auditLogPath(layout.programDataFolder)));
}

}  // namespace
}  // namespace tavelo::storage
