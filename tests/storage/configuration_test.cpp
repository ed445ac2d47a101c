/*
 * Builds a demo installation in a temporary folder before each test, then loads it with
 * loadConfiguration or loadCriteria and checks the resulting SharedState fields. A returned Status
 * that has a value means loading failed, and its message must name the file at fault. The failure
 * cases damage one file at a time: they remove it, shorten it, replace it with a pipe or a folder,
 * grow it sparsely or change one item. Each such load must end within five seconds and leave every
 * regular file unchanged. The criteria tests check that saving gives back the same bytes and that
 * a shorter reload keeps earlier entries.
 */
#include "storage/configuration.h"
#include "core/shared_state.h"
#include "demo/demo_installation.h"
#include "storage/criteria.h"
#include "storage/file_names.h"
#include "storage/sjis.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <functional>

namespace tavelo::storage {
namespace {

QByteArray readBytes(const QString& path) {
  QFile f(path);
  // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning void;
  // on failure the test goes on and the function returns whatever readAll gives.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // The ASSERT only leaves this helper, not the calling test; Truncate makes a shorter write
  // replace the whole old content.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(bytes);
}

// Every file below root with its bytes, to show that loading writes nothing.
QMap<QString, QByteArray> snapshot(const QString& root) {
  QMap<QString, QByteArray> files;
  // QDir::Files without QDir::System leaves out pipes on Unix, so the snapshot never opens a pipe
  // that the damage put in place and never blocks on one.
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files.insert(path, readBytes(path));
  }
  return files;
}

void replaceByPipe(const QString& path) {
  // mkfifo fails on an existing path, so the file goes first.
  QFile::remove(path);
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0) << path.toStdString();
}

// A sparse file of `size` bytes: big on paper, nothing on the disk.
void growTo(const QString& path, qint64 size) {
  QFile f(path);
  // ReadWrite opens without truncating; resize then extends the file to the requested length.
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.resize(size));
}

// The file with its first `from` replaced by `to`.
void replaceItem(const QString& path, const QByteArray& from, const QByteArray& to) {
  QByteArray bytes = readBytes(path);
  // Only the leading bytes are replaced; for example, "4\r\n" to "13\r\n" changes just the first
  // line of the shared configuration and keeps the rest.
  ASSERT_TRUE(bytes.startsWith(from)) << path.toStdString();
  writeBytes(path, to + bytes.mid(from.size()));
}

class Configuration : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Also called again by each failure case, which writes the same installation over the same
    // folder and undoes the previous damage.
    layout = demo::demoLayout(dir.path());
    ASSERT_FALSE(demo::createDemoInstallation(dir.path(), {}, QDate(2026, 12, 10)).has_value());
  }
  QString criteriaPath() const { return layout.programDataFolder + criteriaFileName(); }

  QTemporaryDir dir;
  demo::DemoLayout layout;
  std::unique_ptr<SharedState> state = std::make_unique<SharedState>();
};

TEST_F(Configuration, LoadsTheDemoInstallation) {
  // A Status without a value means success; the program folder comes back with a trailing '/'.
  ASSERT_FALSE(loadConfiguration(*state, layout.programFolder).has_value());
  EXPECT_EQ(state->programFolder, layout.programFolder + u'/');
  EXPECT_EQ(state->dataRoot, layout.dataRoot);
  EXPECT_EQ(state->programFolderName, QStringLiteral("tavelo"));
  EXPECT_EQ(state->programDataFolder, layout.dataRoot + QStringLiteral("tavelo/"));
  EXPECT_EQ(state->soundFolder, layout.dataRoot + QStringLiteral("音フォルダ/"));
  EXPECT_EQ(state->siteCode, QStringLiteral("12345"));
  EXPECT_EQ(state->siteName, QStringLiteral("みどり教室"));
  EXPECT_EQ(state->schoolYearStartMonth.toInt(), 4);
  EXPECT_EQ(state->dataPassword.text(), QStringLiteral("1234"));
  EXPECT_EQ(state->programTitle, QStringLiteral("Tavelo"));
  EXPECT_EQ(state->criteriaTargetTime[1], 25);
  EXPECT_EQ(state->criteriaMinimumTime[5], 120);
  EXPECT_FLOAT_EQ(state->criteriaPointFactor[5], 1.5F);
  // Index 0 holds the criteria header line: a text item keeps its column title, while numeric
  // items such as the target time read as 0.
  EXPECT_EQ(state->criteriaPassDays[1].toInt(), 14);
  EXPECT_EQ(state->criteriaOverdoCount[0].text(), QStringLiteral("禁回"));
  EXPECT_EQ(state->criteriaTargetTime[0], 0);
  EXPECT_EQ(state->soundStemCount[2], 2);
  EXPECT_EQ(state->soundStems[2][2], QStringLiteral("せいかい"));
  EXPECT_EQ(state->soundKindNames[10], QStringLiteral("不合格音1"));
}

TEST_F(Configuration, DataRootWithoutSeparatorGetsOne) {
  QString items = layout.dataRoot;
  // Drops the trailing separator; the loader must put it back, as the data root compared below
  // still ends with one.
  items.chop(1);
  writeBytes(layout.root + u'/' + pathFileName(),
             encodeSjis(items + QStringLiteral(",,,,,,,,,\r\n")));
  ASSERT_FALSE(loadConfiguration(*state, layout.programFolder).has_value());
  EXPECT_EQ(state->dataRoot, layout.dataRoot);
  EXPECT_EQ(state->criteriaTargetTime[1], 25);
}

TEST(SiteItem, Splits) {
  struct Case {
    const char* item;
    const char* code;
    const char* name;
  };
  // A code is split off only when the item starts with five digits other than 00000; otherwise the
  // whole item is the name.
  const Case cases[] = {{"12345ABC教室", "12345", "ABC教室"},
                        {"00000ABC", "", "00000ABC"},
                        {"12345", "12345", ""},
                        {"みどり教室", "", "みどり教室"}};
  for (const Case& c : cases) {
    QString code, name;
    splitSiteItem(QString::fromUtf8(c.item), code, name);
    EXPECT_EQ(code, QString::fromUtf8(c.code)) << c.item;
    EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.item;
  }
}

TEST_F(Configuration, FailuresNameTheFileAndWriteNothing) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    QString file;
    const char* says;
  };
  const QString pathFile = layout.root + u'/' + pathFileName();
  const QString configFile = layout.dataRoot + sharedConfigFileName();
  const QString soundTable = layout.dataRoot + QStringLiteral("音フォルダ/") + soundTableFileName();
  const Case cases[] = {
      {"missing path file", [&] { QFile::remove(pathFile); }, pathFile, "ありません"},
      {"path file with only the data root",
       [&] { writeBytes(pathFile, encodeSjis(layout.dataRoot + QStringLiteral("\r\n"))); },
       pathFile, "足りません"},
      {"missing shared configuration", [&] { QFile::remove(configFile); }, configFile,
       "ありません"},
      {"short shared configuration", [&] { writeBytes(configFile, "4\r\nx\r\n0\r\n"); }, configFile,
       "3 個しか"},
      {"missing criteria", [&] { QFile::remove(criteriaPath()); }, criteriaPath(), "ありません"},
      {"criteria with a short line",
       [&] { writeBytes(criteriaPath(), readBytes(criteriaPath()) + "1,2,3\r\n"); }, criteriaPath(),
       "7 行目"},
      {"criteria with 37 lines",
       [&] {
         QByteArray bytes = readBytes(criteriaPath());
         for (int i = 6; i <= 36; ++i) bytes += "1,2,3,4,5,6,7,8,9,,,\r\n";
         writeBytes(criteriaPath(), bytes);
       },
       criteriaPath(), "37 行目"},
      {"missing sound table", [&] { QFile::remove(soundTable); }, soundTable, "ありません"},
      // Anything but a regular file is refused at once: a pipe would block every reader.
      {"pipe for the path file", [&] { replaceByPipe(pathFile); }, pathFile, "通常のファイル"},
      {"pipe for the shared configuration", [&] { replaceByPipe(configFile); }, configFile,
       "通常のファイル"},
      {"pipe for the criteria", [&] { replaceByPipe(criteriaPath()); }, criteriaPath(),
       "通常のファイル"},
      {"pipe for the sound table", [&] { replaceByPipe(soundTable); }, soundTable,
       "通常のファイル"},
      {"folder for the criteria",
       [&] {
         QFile::remove(criteriaPath());
         QDir().mkpath(criteriaPath());
       },
       criteriaPath(), "通常のファイル"},
      // Far too big to be meant: refused unread, naming the size.
      {"huge path file", [&] { growTo(pathFile, kSettingsFileLimit + 1); }, pathFile,
       "65537 バイト"},
      {"huge sound table", [&] { growTo(soundTable, 50'000'000); }, soundTable, "50000000 バイト"},
      {"data root of a megabyte",
       [&] { writeBytes(pathFile, QByteArray(60'000, 'a') + ",,,,,,,,,\r\n"); }, pathFile,
       "長すぎます"},
      // A school year beginning in no month would shift every grade.
      {"start month 13", [&] { replaceItem(configFile, "4\r\n", "13\r\n"); }, configFile,
       "「13」は 1 から 12"},
      {"start month 0", [&] { replaceItem(configFile, "4\r\n", "0\r\n"); }, configFile, "「0」"},
      {"start month -1", [&] { replaceItem(configFile, "4\r\n", "-1\r\n"); }, configFile, "「-1」"},
      {"start month not a number", [&] { replaceItem(configFile, "4\r\n", "abc\r\n"); }, configFile,
       "「abc」"},
  };
  for (const Case& c : cases) {
    // Rebuilds the installation so each case damages a fresh copy; the first case therefore runs
    // SetUp twice.
    SetUp();
    c.damage();
    // Taken after the damage, so the comparison below catches only writes made by loading.
    const auto before = snapshot(dir.path());
    // A new state keeps values from the previous case from standing in for items this load should
    // have read.
    auto fresh = std::make_unique<SharedState>();
    QElapsedTimer clock;
    clock.start();
    const Status status = loadConfiguration(*fresh, layout.programFolder);
    // A loader that opened a pipe for reading would block here until a writer came, so a long wait
    // points to that.
    EXPECT_LT(clock.elapsed(), 5000) << c.name;  // never waits on a pipe
    ASSERT_TRUE(status.has_value()) << c.name;
    EXPECT_TRUE(status->message.contains(c.file))
        << c.name << ": " << status->message.toStdString();
    EXPECT_TRUE(status->message.contains(QString::fromUtf8(c.says)))
        << c.name << ": " << status->message.toStdString();
    EXPECT_EQ(snapshot(dir.path()), before) << c.name;
    // The next case writes the installation anew: a pipe in a file's place would hold it.
    QDirIterator pipes(dir.path(), QDir::System, QDirIterator::Subdirectories);
    while (pipes.hasNext()) QFile::remove(pipes.next());
    // The demo installation cannot write the criteria file where a folder of that name stands, so
    // the folder is removed.
    if (QFileInfo(criteriaPath()).isDir()) QDir(criteriaPath()).removeRecursively();
  }
}

TEST_F(Configuration, CriteriaSaveIsByteForByte) {
  ASSERT_FALSE(loadCriteria(*state, criteriaPath()).has_value());
  const QByteArray original = readBytes(criteriaPath());
  const QString copy = dir.path() + QStringLiteral("/copy.txt");
  // Saves what was just loaded; the copy must match the original file byte for byte.
  ASSERT_FALSE(saveCriteria(*state, copy, 5).has_value());
  EXPECT_EQ(readBytes(copy), original);
}

TEST_F(Configuration, CriteriaReloadKeepsEntriesBeyondTheLastLine) {
  ASSERT_FALSE(loadCriteria(*state, criteriaPath()).has_value());
  // Only the header and the level 1 line, so entries for later levels are absent from this file.
  writeBytes(criteriaPath(),
             encodeSjis(QStringLiteral(
                 "目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,\r\n"
                 "70,140,30,3,1.5,5,50,7,1,,,\r\n")));
  ASSERT_FALSE(loadCriteria(*state, criteriaPath()).has_value());
  EXPECT_EQ(state->criteriaTargetTime[1], 70);
  EXPECT_FLOAT_EQ(state->criteriaPointFactor[1], 1.5F);
  // Level 2 keeps the value from the first load, since the reload has no line for it; level 6
  // stays 0 because no load ever filled it.
  EXPECT_EQ(state->criteriaTargetTime[2], 25);  // from the earlier load
  EXPECT_EQ(state->criteriaTargetTime[6], 0);   // never had a line
}

}  // namespace
}  // namespace tavelo::storage
