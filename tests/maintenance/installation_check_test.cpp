/*
 * Tests the installation check on demo installations in temporary folders, each damaged in one
 * way, running it either through runCheck in this process or through the real tavelo-check
 * executable. The check prints the checked folder, one line per finding as a path followed by the
 * detail, and a summary. Its exit status is 0 for a clean installation, 1 for findings and 2 for
 * arguments it does not accept. checkInstallation returns the same findings as a report with a
 * record count, and repairResults uses that report to write a copy of the results file that holds
 * only the good records. Records are built with storage::encodeRecord, and the length finding
 * below puts each one at 44 bytes.
 */
#include "maintenance/installation_check.h"

#include "demo/demo_installation.h"
#include "fakes.h"
#include "platform/headless_services.h"
#include "storage/file_names.h"
#include "storage/results_file.h"
#include "storage/sjis.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace tavelo {
namespace {

using namespace Qt::Literals::StringLiterals;
using demo::DemoLayout;

constexpr double kToday = 46366;  // 2026-12-10
const QDate kTodayDate(2026, 12, 10);

// One encoded results record, by default dated the day before kToday, at 0.4 of the day and
// lasting 30 seconds.
QByteArray record(int student, int level, double date = kToday - 1, qint32 seconds = 30) {
  storage::ResultRecord r;
  r.date = date;
  r.timeOfDay = 0.4;
  r.student = static_cast<qint16>(student);
  r.level = static_cast<qint16>(level);
  r.drillTime = seconds;
  return storage::encodeRecord(r);
}

QString resultsPath(const DemoLayout& l) {
  return l.programDataFolder + storage::resultsFileName();
}

// True only when the file opened and every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
bool appendBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}
QByteArray readBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fresh demo installation in a temporary folder.
struct Installation {
  Installation() {
    EXPECT_TRUE(dir.isValid());
    EXPECT_FALSE(demo::createDemoInstallation(dir.path(), {}, kTodayDate).has_value());
    layout = demo::demoLayout(dir.path());
  }
  // The temporary folder, with the whole installation, is removed when this object goes away.
  QTemporaryDir dir;
  DemoLayout layout;
};

struct Output {
  // Stays -1 when the process did not exit normally.
  int status = -1;
  QStringList lines;
};

// Runs the real executable on the installation's program folder.
Output runProcess(const QStringList& arguments) {
  QProcess process;
  // TAVELO_CHECK is a macro holding the executable's path; the folder to check comes in the
  // arguments.
  process.start(QStringLiteral(TAVELO_CHECK), arguments);
  EXPECT_TRUE(process.waitForFinished(30000));
  Output out;
  // A crash gives -1 rather than whatever exit code is reported for it.
  out.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  // The executable's output is read as UTF-8, with empty lines dropped.
  out.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  return out;
}

platform::Services& services() {
  // One headless set of services, shared by every in-process run.
  static platform::HeadlessServices quiet;
  return quiet.services;
}

Output runInProcess(const QStringList& arguments) {
  QString text;
  Output out;
  // Takes the same arguments as the executable, passes in the fixed day, and collects the printed
  // text in a string.
  out.status = maintenance::runCheck(arguments, QString(), kTodayDate, services(), text);
  out.lines = text.split(u'\n', Qt::SkipEmptyParts);
  return out;
}

void makePipe(const QString& path) {
  // Replaces the file with a FIFO of the same name, which is not a regular file; mkfifo returns 0
  // on success.
  QFile::remove(path);
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
}

// The start of a PNG file whose header claims width x height pixels, followed by compressed
// zeros: a decompression bomb of width x height x 3 bytes.
QByteArray pngBomb(quint32 width, quint32 height) {
  // Only the IHDR size gives the bomb away: the IDAT chunk inflates to just 1 MiB of zeros, far
  // less than the header promises.
  const auto be32 = [](quint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
  };
  // A PNG chunk: the data length in four big-endian bytes, then the type and data, then the CRC-32
  // of type and data.
  const auto chunk = [&](const QByteArray& type, const QByteArray& data) {
    const QByteArray body = type + data;
    quint32 crc = 0xFFFFFFFFU;
    for (const char c : body) {
      crc ^= static_cast<quint8>(c);
      // 0U - (crc & 1U) is all ones when the low bit is set and zero otherwise, so the polynomial
      // is XORed in only for a set bit.
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    // The register starts as all ones and is inverted at the end, as CRC-32 requires.
    return be32(static_cast<quint32>(data.size())) + body + be32(~crc);
  };
  const QByteArray header = be32(width) + be32(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
  // qCompress puts four bytes of length in front of the zlib data, and mid(4) drops them.
  const QByteArray zeros = qCompress(QByteArray(1 << 20, '\0')).mid(4);  // the zlib stream
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zeros) +
         chunk("IEND", {});
}

// Item `column` (from 0) of line `line` (from 0) of the criteria file set to `value`.
void setCriteriaItem(const DemoLayout& l, int line, int column, const QByteArray& value) {
  const QString path = l.programDataFolder + storage::criteriaFileName();
  QList<QByteArray> lines = readBytes(path).split('\n');
  QList<QByteArray> items = lines[line].split(',');
  // Changing any item but the last leaves the line's CR in place.
  items[column] = value;
  lines[line] = items.join(',');
  ASSERT_TRUE(writeBytes(path, lines.join('\n')));
}

int lineCount(const QString& path) {
  // When every line ends in LF, the count equals the number of the last line.
  return static_cast<int>(readBytes(path).count("\n"));
}

// One way to damage a fresh installation, with the finding that it must cause.
struct Damage {
  const char* name;
  std::function<void(const DemoLayout&)> damage;
  // The one finding line the check must print for it.
  std::function<QString(const DemoLayout&)> finding;
  bool asProcess = false;  // run the real executable rather than the function
};

const std::vector<Damage>& damages() {
  // Built once, on first use, and shared by every run.
  static const std::vector<Damage> table{
      {"path file missing",
       [](const DemoLayout& l) { QFile::remove(l.root + u"/パスデータ.txt"_s); },
       [](const DemoLayout& l) { return l.root + u"/パスデータ.txt: ファイルがありません"_s; },
       true},
      {"path file short",
       [](const DemoLayout& l) {
         // Three items where ten are needed.
         ASSERT_TRUE(writeBytes(l.root + u"/パスデータ.txt"_s, "a,b,c\r\n"));
       },
       [](const DemoLayout& l) {
         return l.root +
                u"/パスデータ.txt: 1 行目: パスデータ の項目が足りません（10 個のうち 3 個しかありません）"_s;
       }},
      {"configuration missing",
       [](const DemoLayout& l) { QFile::remove(l.dataRoot + storage::sharedConfigFileName()); },
       [](const DemoLayout& l) {
         return l.dataRoot + storage::sharedConfigFileName() + u": ファイルがありません"_s;
       }},
      {"configuration short",
       [](const DemoLayout& l) {
         // A 4 and then an empty item: two of the ten.
         ASSERT_TRUE(writeBytes(l.dataRoot + storage::sharedConfigFileName(), "4,\r\n"));
       },
       [](const DemoLayout& l) {
         return l.dataRoot + storage::sharedConfigFileName() +
                u": 1 行目: 共通データ の項目が足りません（10 個のうち 2 個しかありません）"_s;
       }},
      {"criteria missing",
       [](const DemoLayout& l) {
         QFile::remove(l.programDataFolder + storage::criteriaFileName());
       },
       [](const DemoLayout& l) {
         return l.programDataFolder + storage::criteriaFileName() + u": ファイルがありません"_s;
       }},
      {"criteria without the last level's line",
       [](const DemoLayout& l) {
         const QString path = l.programDataFolder + storage::criteriaFileName();
         QByteArray bytes = readBytes(path);
         bytes.chop(2);  // the last line's CR LF, then the line itself
         // Cuts after the CR LF that ends level 4's line, so level 5's line is gone.
         bytes.truncate(bytes.lastIndexOf("\r\n") + 2);
         ASSERT_TRUE(writeBytes(path, bytes));
       },
       [](const DemoLayout& l) {
         return l.programDataFolder + storage::criteriaFileName() +
                u": レベル 5 の行がありません"_s;
       }},
      {"sound table missing",
       [](const DemoLayout& l) {
         QFile::remove(l.dataRoot + u"音フォルダ/"_s + storage::soundTableFileName());
       },
       [](const DemoLayout& l) {
         return l.dataRoot + u"音フォルダ/"_s + storage::soundTableFileName() +
                u": ファイルがありません"_s;
       }},
      {"sound file missing",
       [](const DemoLayout& l) { QFile::remove(l.dataRoot + u"音フォルダ/最高1.wav"_s); },
       [](const DemoLayout& l) {
         return l.dataRoot + u"音フォルダ/最高1.wav: 音のファイルがありません"_s;
       }},
      {"roster line refused",
       [](const DemoLayout& l) {
         ASSERT_TRUE(appendBytes(l.dataRoot + storage::rosterFileName(),
                                 storage::encodeSjis(u"9999,2010,0,0,遠藤　あや,0,,\r\n"_s)));
       },
       [](const DemoLayout& l) {
         return l.dataRoot + storage::rosterFileName() +
                u": 45 行目: 番号「9999」は 0〜5000 の範囲にありません"_s;
       },
       true},
      {"roster number not a whole number",
       [](const DemoLayout& l) {
         // 1.5 lies within the range but is not a whole number.
         ASSERT_TRUE(appendBytes(l.dataRoot + storage::rosterFileName(),
                                 storage::encodeSjis(u"1.5,2010,0,0,遠藤　あや,0,,\r\n"_s)));
       },
       [](const DemoLayout& l) {
         return l.dataRoot + storage::rosterFileName() +
                u": 45 行目: 番号「1.5」は整数ではありません"_s;
       }},
      {"roster number given twice",
       [](const DemoLayout& l) {
         ASSERT_TRUE(appendBytes(l.dataRoot + storage::rosterFileName(),
                                 storage::encodeSjis(u"3,2010,0,0,遠藤　あや,0,,\r\n"_s)));
       },
       [](const DemoLayout& l) {
         return l.dataRoot + storage::rosterFileName() +
                u": 45 行目: 番号「3」は 3 行目と同じです（番号は一人に一つです）"_s;
       }},
      {"question picture missing",
       [](const DemoLayout& l) { QFile::remove(l.programFolder + u"/a3.gif"_s); },
       [](const DemoLayout& l) {
         return l.programFolder + u"/a3.gif: 絵のファイルがありません"_s;
       }},
      {"completion picture unreadable",
       [](const DemoLayout& l) {
         ASSERT_TRUE(writeBytes(l.programFolder + u"/終了背景.png"_s, "not a picture"));
       },
       [](const DemoLayout& l) {
         return l.programFolder + u"/終了背景.png: 絵として読めません"_s;
       }},
      {"results file missing", [](const DemoLayout& l) { QFile::remove(resultsPath(l)); },
       [](const DemoLayout& l) {
         return resultsPath(l) + u": ファイルがありません（プログラムは空のファイルを作ります）"_s;
       }},
      {"partial record at the end",
       [](const DemoLayout& l) { ASSERT_TRUE(writeBytes(resultsPath(l), record(1, 1) + "xx")); },
       [](const DemoLayout& l) {
         return resultsPath(l) +
                u": 記録 2: ファイルの長さ 46 バイトが 44 の倍数ではありません（最後の 2 バイトは記録の一部です）"_s;
       },
       true},
      {"student out of range",
       [](const DemoLayout& l) {
         // The first record is sound, so the finding names record 2.
         ASSERT_TRUE(writeBytes(resultsPath(l), record(1, 1) + record(7000, 1)));
       },
       [](const DemoLayout& l) {
         return resultsPath(l) + u": 記録 2: 番号 7000 が範囲外です（0〜5000）"_s;
       }},
      {"level out of range",
       [](const DemoLayout& l) { ASSERT_TRUE(writeBytes(resultsPath(l), record(1, 36))); },
       [](const DemoLayout& l) {
         return resultsPath(l) + u": 記録 1: レベル 36 が範囲外です（0〜35）"_s;
       },
       true},
      {"impossible date",
       [](const DemoLayout& l) {
         // A NaN date is no day at all.
         ASSERT_TRUE(
             writeBytes(resultsPath(l), record(2, 1, std::numeric_limits<double>::quiet_NaN())));
       },
       [](const DemoLayout& l) { return resultsPath(l) + u": 記録 1: 日付がありえない値です"_s; }},
      {"configuration a pipe",
       [](const DemoLayout& l) { makePipe(l.dataRoot + storage::sharedConfigFileName()); },
       [](const DemoLayout& l) {
         return l.dataRoot + storage::sharedConfigFileName() +
                u": 通常のファイルではありません（パイプ、装置かフォルダです）"_s;
       }},
      {"roster a pipe",
       [](const DemoLayout& l) { makePipe(l.dataRoot + storage::rosterFileName()); },
       [](const DemoLayout& l) {
         return l.dataRoot + storage::rosterFileName() +
                u": 通常のファイルではありません（パイプ、装置かフォルダです）"_s;
       },
       true},
      {"results file a pipe", [](const DemoLayout& l) { makePipe(resultsPath(l)); },
       [](const DemoLayout& l) {
         return resultsPath(l) +
                u": 成績ファイルを開けません 通常のファイルではありません（パイプ、装置かフォルダです）"_s;
       },
       true},
      {"huge roster",
       [](const DemoLayout& l) {
         QFile f(l.dataRoot + storage::rosterFileName());
         // resize makes the file 50,000,000 bytes long, over the 4,194,304-byte limit.
         ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.resize(50'000'000));
       },
       [](const DemoLayout& l) {
         return l.dataRoot + storage::rosterFileName() +
                u": ファイルが大きすぎます（50000000 バイト、上限 4194304 バイト）"_s;
       },
       true},
      {"school year starting in month 13",
       [](const DemoLayout& l) {
         const QString path = l.dataRoot + storage::sharedConfigFileName();
         // Replaces the first byte, the demo's one-digit month, with 13.
         ASSERT_TRUE(writeBytes(path, "13" + readBytes(path).mid(1)));
       },
       [](const DemoLayout& l) {
         return l.dataRoot + storage::sharedConfigFileName() +
                u": 1 行目: 学年の始まる月「13」は 1 から 12 の数ではありません"_s;
       }},
      {"point factor that no drill can earn",
       [](const DemoLayout& l) { setCriteriaItem(l, 1, 4, "99999999999999999999"); },
       [](const DemoLayout& l) {
         return l.programDataFolder + storage::criteriaFileName() +
                u": 2 行目: レベル 1 の「ﾎﾟｲﾝﾄ倍率」99999999999999999999 では 1 回のポイントが 100000 点を超えます"_s;
       }},
      {"negative target time", [](const DemoLayout& l) { setCriteriaItem(l, 3, 0, "-20"); },
       [](const DemoLayout& l) {
         return l.programDataFolder + storage::criteriaFileName() +
                u": 4 行目: レベル 3 の「目標Time」-20 が負の値です"_s;
       }},
      {"negative drill time",
       [](const DemoLayout& l) {
         // A drill time of -5 seconds, dated today.
         ASSERT_TRUE(writeBytes(resultsPath(l), record(2, 1, kToday, -5)));
       },
       [](const DemoLayout& l) { return resultsPath(l) + u": 記録 1: 時間 -5 秒が負の値です"_s; }},
      {"time of day outside the day",
       [](const DemoLayout& l) {
         QByteArray bytes = record(2, 1);
         // Bytes 8 to 15 hold the time of day as a little-endian double, and 1.5 lies past the end
         // of the day.
         qToLittleEndian(1.5, bytes.data() + 8);
         ASSERT_TRUE(writeBytes(resultsPath(l), bytes));
       },
       [](const DemoLayout& l) {
         return resultsPath(l) +
                u": 記録 1: 時刻がありえない値です（0 以上 1 未満の日の割合のはずです）"_s;
       }},
      {"question picture cut inside its colour table",
       [](const DemoLayout& l) {
         const QString path = l.programFolder + u"/a2.gif"_s;
         // The first 20 bytes of the GIF end inside its colour table.
         ASSERT_TRUE(writeBytes(path, readBytes(path).left(20)));
       },
       [](const DemoLayout& l) { return l.programFolder + u"/a2.gif: 絵として読めません"_s; }},
      {"completion picture of 65535 x 65535 pixels",
       [](const DemoLayout& l) {
         // 65535 on each side exceeds both the 10000-pixel side limit and the 20,000,000-pixel
         // total.
         ASSERT_TRUE(writeBytes(l.programFolder + u"/終了背景.png"_s, pngBomb(65535, 65535)));
       },
       [](const DemoLayout& l) {
         return l.programFolder +
                u"/終了背景.png: 絵が大きすぎます（65535 x 65535 ピクセル、一辺 10000 ピクセル、合わせて 20000000 ピクセルまで）"_s;
       }},
      {"cue longer than a cue",
       [](const DemoLayout& l) {
         // Twelve seconds of silence, two more than the ten a cue may sound.
         ASSERT_TRUE(writeBytes(l.dataRoot + u"音フォルダ/最高1.wav"_s, testing::silentWav(12)));
       },
       [](const DemoLayout& l) {
         return l.dataRoot +
                u"音フォルダ/最高1.wav: 音が 12.0 秒あります。10 秒より後は鳴らしません"_s;
       }},
      {"worksheet question of level 9",
       [](const DemoLayout& l) {
         // Appended as the last line, so its line number is the file's LF count.
         ASSERT_TRUE(appendBytes(l.programFolder + u"/プロト.csv"_s,
                                 storage::encodeSjis(u"9,問い,答え,答え2,,,,,\r\n"_s)));
       },
       [](const DemoLayout& l) {
         const QString path = l.programFolder + u"/プロト.csv"_s;
         return path +
                u": %1 行目: レベル「9」は 1 から 8 の数ではありません"_s.arg(lineCount(path));
       }},
      {"student not in the roster",
       [](const DemoLayout& l) { ASSERT_TRUE(writeBytes(resultsPath(l), record(77, 2))); },
       [](const DemoLayout& l) {
         return resultsPath(l) + u": 記録 1: 番号 77 の生徒が名簿にいません"_s;
       }},
  };
  return table;
}

// Every fault alone gives exactly its finding line and status 1; a few through the real
// executable.
TEST(InstallationCheckTest, EachDamageGivesExactlyItsFinding) {
  for (const Damage& d : damages()) {
    SCOPED_TRACE(d.name);
    // Each damage gets its own installation, removed at the end of the iteration, so faults never
    // add up.
    Installation installation;
    const DemoLayout& l = installation.layout;
    d.damage(l);
    const QStringList arguments{l.programFolder};
    const Output out = d.asProcess ? runProcess(arguments) : runInProcess(arguments);
    EXPECT_EQ(out.status, 1);
    // Exactly three lines: the folder, the one finding and the summary.
    ASSERT_EQ(out.lines.size(), 3) << out.lines.join(u'\n').toStdString();
    // The folder is printed in cleaned form.
    EXPECT_EQ(out.lines[0], u"検査: "_s + QDir::cleanPath(l.programFolder));
    EXPECT_EQ(out.lines[1], d.finding(l));
    EXPECT_TRUE(out.lines[2].startsWith(u"問題が 1 件あります"_s)) << out.lines[2].toStdString();
  }
}

TEST(InstallationCheckTest, TheDemoInstallationHasNothingWrongAndTheCheckWritesNothing) {
  Installation installation;
  const DemoLayout& l = installation.layout;
  // Student 0 and level 0 records are the program's own: no findings.
  ASSERT_TRUE(writeBytes(resultsPath(l),
                         record(1, 1) + record(2, 3) + record(0, 3) + record(2, 0) + record(0, 0)));
  // Installed beside the program, the check looks at its own folder.
  const QString beside = l.programFolder + u"/tavelo-check"_s;
  ASSERT_TRUE(QFile::copy(QStringLiteral(TAVELO_CHECK), beside));
  QProcess process;
  // With no arguments, the copy checks the folder it sits in.
  process.start(beside, {});
  ASSERT_TRUE(process.waitForFinished(30000));
  EXPECT_EQ(process.exitCode(), 0);
  const QStringList lines =
      QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  // One line for the folder and one saying nothing is wrong, with all five records counted.
  EXPECT_EQ(lines, QStringList({u"検査: "_s + QDir::cleanPath(l.programFolder),
                                u"問題はありません（成績 5 件）。"_s}));
  // Nothing was added to the program's data folder.
  EXPECT_EQ(QDir(l.programDataFolder).entryList(QDir::Files).size(), 2);

  // The function reports the same clean result as the executable.
  const maintenance::CheckReport report =
      maintenance::checkInstallation(l.programFolder, kTodayDate, services());
  EXPECT_TRUE(report.findings.empty());
  EXPECT_EQ(report.records, 5);
  // An argument the check does not know gives status 2.
  EXPECT_EQ(runInProcess({u"--nonsense"_s}).status, 2);
}

TEST(InstallationCheckTest, TheRepairedCopyHoldsExactlyTheGoodRecordsInOrder) {
  Installation installation;
  const DemoLayout& l = installation.layout;
  // The five records the repair must keep, in the order they have in the file.
  const QByteArray good =
      record(1, 1) + record(0, 2) + record(2, 2, kToday - 3, 99999) + record(3, 0) + record(3, 5);
  // Three bad records lie among the good ones, and 10 stray bytes follow the last record.
  const QByteArray original = record(1, 1) + record(0, 2) + record(9, 99) +
                              record(2, 2, kToday - 3, 99999) + record(3, 0) + record(4, 2, -1) +
                              record(-1, 2) + record(3, 5) + QByteArray(10, 'x');
  ASSERT_TRUE(writeBytes(resultsPath(l), original));

  // The repair writes a copy beside the results file and leaves the original as it was.
  const Output out = runProcess({u"--repair-results"_s, l.programFolder});
  EXPECT_EQ(out.status, 1);  // the file itself is still damaged
  const QString copy = l.programDataFolder + u"成績累積データrepaired.dat"_s;
  EXPECT_EQ(readBytes(copy), good);
  EXPECT_EQ(readBytes(resultsPath(l)), original);
  EXPECT_TRUE(out.lines.join(u'\n').contains(
      u"残した記録 5 件、除いた記録 3 件、末尾の半端な 10 バイトも除きました"_s))
      << out.lines.join(u'\n').toStdString();

  // The function alone, on a file whose copy exists already: replaced whole, with the records
  // the check read. A record appended by another computer after that one read is in neither
  // the count nor the copy, so the two always agree.
  ASSERT_TRUE(writeBytes(resultsPath(l), record(5, 1)));
  const maintenance::CheckReport report =
      maintenance::checkInstallation(l.programFolder, kTodayDate, services());
  ASSERT_TRUE(appendBytes(resultsPath(l), record(6, 1)));
  // Works from what the report read, so kept plus dropped is 1 + 0 = 1, and record 6 is in
  // neither.
  const auto again = maintenance::repairResults(report);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->kept, 1);
  EXPECT_EQ(again->dropped, 0);
  EXPECT_EQ(report.records, again->kept + again->dropped);
  // The earlier copy is replaced whole, not added to.
  EXPECT_EQ(readBytes(copy), record(5, 1));
}

// A big damaged results file: the first findings are printed, then one line for the rest;
// the summary counts them all.
TEST(InstallationCheckTest, ABigDamagedResultsFilePrintsItsFirstFindingsAndCountsAll) {
  Installation installation;
  const DemoLayout& l = installation.layout;
  // 3000 out-of-range records, giving one finding each.
  constexpr int kBad = 3000;
  QByteArray bytes;
  for (int n = 0; n < kBad; ++n) bytes += record(7000, 1);
  ASSERT_TRUE(writeBytes(resultsPath(l), bytes));

  const Output out = runProcess({l.programFolder});
  EXPECT_EQ(out.status, 1);
  // The folder line, 100 findings, one line for the rest, and the summary.
  ASSERT_EQ(out.lines.size(), 1 + 100 + 1 + 1) << out.lines.first(5).join(u'\n').toStdString();
  const QString prefix = resultsPath(l) + u": "_s;
  EXPECT_EQ(out.lines[1], prefix + u"記録 1: 番号 7000 が範囲外です（0〜5000）"_s);
  EXPECT_EQ(out.lines[100], prefix + u"記録 100: 番号 7000 が範囲外です（0〜5000）"_s);
  // 3000 - 100 = 2900 findings are left unprinted.
  EXPECT_EQ(out.lines[101], prefix + u"…ほかに 2900 件あります（最初の 100 件だけ表示しました）"_s);
  EXPECT_EQ(out.lines[102], u"問題が 3000 件あります（成績 3000 件）。"_s);

  const maintenance::CheckReport report =
      maintenance::checkInstallation(l.programFolder, kTodayDate, services());
  // The report keeps only the first 100 findings but counts all 3000.
  EXPECT_EQ(report.findings.size(), 100u);
  EXPECT_EQ(report.findingCount, kBad);
}

}  // namespace
}  // namespace tavelo
