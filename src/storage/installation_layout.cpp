/*
 * Builds a new installation on disk. installationLayout derives every folder from one root.
 * createInstallationFiles then makes the folders and writes the path file, shared configuration,
 * roster, sound table, default criteria, an empty results file and generated WAV cues. The copy
 * functions bring in the programs, pictures and program menu. The texts written here line up with
 * what loadInstallation and loadCriteria read: ten path items with the data root first, and
 * twelve-column criteria lines. Each function stops at its first failure and returns an Error
 * naming the file, and the files already written stay.
 */
#include "storage/installation_layout.h"

#include "storage/file_names.h"
#include "storage/sjis.h"
#include "storage/text_items.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace tavelo::storage {

namespace {

// Header plus levels 1-5; each row has twelve fields, the last three empty, to match
// kCriteriaColumns.
QString criteriaText() {
  QString text =
      QStringLiteral("目標Time,最低Time,ｸﾘｱﾎﾟｲﾝﾄ,ｸﾘｱ回数,ﾎﾟｲﾝﾄ倍率,禁回,禁点,判期間,禁期間,,,\r\n");
  // target, minimum, clear points, clear count, factor, overdo count and points, pass and
  // overdoing windows in days.
  const std::array<const char*, 5> rows{
      "25,60,40,5,1,15,200,14,1,,,", "25,60,40,5,1,15,200,14,1,,,", "30,70,40,5,1,15,200,14,1,,,",
      "45,100,40,5,1.2,12,200,14,1,,,", "50,120,40,5,1.5,10,200,14,1,,,"};
  for (const char* row : rows) {
    text += QString::fromUtf8(row) + QStringLiteral("\r\n");
  }
  return text;
}

// Each cue name is followed by one or more sound stems and closed by "*"; the stems used here are
// WAV files that createInstallationFiles writes into the sound folder.
QString soundTableText() {
  return QStringLiteral(
      "正解音1\r\nピンポン\r\n*\r\n"
      "正解音2\r\nピンポン\r\nせいかい\r\n*\r\n"
      "間違い音1\r\nブブー\r\n*\r\n"
      "間違い音2\r\nブブー\r\n*\r\n"
      "自己最高音2\r\nじこベスト\r\n*\r\n"
      "不合格音1\r\nざんねん\r\n*\r\n");
}

// Formats each item alone through formatLine and joins the results, giving one item per line.
QString oneItemALine(const QStringList& items) {
  QString text;
  for (const QString& item : items) text += formatLine({item});
  return text;
}

Status copyFile(const QString& from, const QString& to, const QString& what) {
  // QFile::copy will not overwrite an existing file, so the old target is removed first; a failed
  // remove shows up as a failed copy.
  QFile::remove(to);
  if (!QFile::copy(from, to)) return Error{QStringLiteral("%1を置けません: %2").arg(what, to)};
  return std::nullopt;
}

}  // namespace

InstallationLayout installationLayout(const QString& root) {
  // cleanPath drops a trailing separator: root "/s/" gives "/s", "/s/tavelo", "/s/data/" and
  // "/s/data/tavelo/"; only the two data folders end in '/'.
  const QString r = QDir::cleanPath(root);
  return {r, r + QStringLiteral("/tavelo"), r + QStringLiteral("/data/"),
          r + QStringLiteral("/data/tavelo/"), r + QStringLiteral("/起動/プログラムメニューc.exe")};
}

Status writeNewFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A short write fails as well as a failed open; empty bytes make an empty file.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    return Error{QStringLiteral("書き込めません: ") + path};
  }
  return std::nullopt;
}

Status createInstallationFiles(const InstallationLayout& layout,
                               const NewInstallation& installation) {
  const QString soundFolder = layout.dataRoot + soundFolderName() + u'/';
  // mkpath makes missing parents too, so the data root is created on the way to the program data
  // folder.
  for (const QString& folder : {layout.programFolder, layout.programDataFolder, soundFolder}) {
    if (!QDir().mkpath(folder)) return Error{QStringLiteral("フォルダを作れません: ") + folder};
  }
  QStringList pathItems{layout.dataRoot};
  // Ten items in all, the data root first, matching the ten that loadInstallation takes from the
  // path file.
  for (int i = 2; i <= 10; ++i) pathItems.append(QString());
  // Start month, classroom, status-2 switch, two unused items, password, four unused items.
  const QStringList configItems{QStringLiteral("4"),
                                installation.siteItem,
                                QStringLiteral("0"),
                                QStringLiteral("0"),
                                QStringLiteral("0"),
                                installation.password,
                                {},
                                {},
                                {},
                                {}};
  // The path file goes in root, the parent of the program folder, which is where loadInstallation
  // looks for it.
  const std::array<std::pair<QString, QString>, 5> texts{{
      {layout.root + u'/' + pathFileName(), oneItemALine(pathItems)},
      {layout.dataRoot + sharedConfigFileName(), oneItemALine(configItems)},
      {layout.dataRoot + rosterFileName(), installation.rosterText},
      {soundFolder + soundTableFileName(), soundTableText()},
      {layout.programDataFolder + criteriaFileName(), criteriaText()},
  }};
  for (const auto& [path, text] : texts) {
    if (Status s = writeNewFile(path, encodeSjis(text))) return s;
  }
  // The results file starts empty, written as raw bytes rather than encoded text.
  if (Status s = writeNewFile(layout.programDataFolder + resultsFileName(), {})) return s;

  // A frequency of 0 gives silence, as in the short rest inside the last cue.
  const std::array<std::pair<const char*, QByteArray>, 7> sounds{{
      {"ピンポン", makeWav({{880, 150}, {660, 250}})},
      {"せいかい", makeWav({{523, 120}, {659, 120}, {784, 200}})},
      {"ブブー", makeWav({{180, 400}})},
      {"じこベスト", makeWav({{523, 120}, {659, 120}, {784, 120}, {1047, 300}})},
      {"ざんねん", makeWav({{392, 200}, {330, 200}, {262, 350}})},
      {"最高1", makeWav({{784, 120}, {988, 120}, {1175, 120}, {1568, 400}})},
      {"合格", makeWav({{523, 150}, {0, 50}, {523, 150}, {784, 400}})},
  }};
  for (const auto& [stem, wav] : sounds) {
    if (Status s =
            writeNewFile(soundFolder + QString::fromUtf8(stem) + QStringLiteral(".wav"), wav)) {
      return s;
    }
  }
  return std::nullopt;
}

QStringList programPictureFiles() {
  QStringList files;
  for (int i = 1; i <= 10; ++i) files.append(QStringLiteral("a%1.gif").arg(i));
  // The completion screen's background, read under this name, and the worksheet questions.
  files << QStringLiteral("終了背景.png") << QStringLiteral("プロト.csv");
  return files;
}

Status copyProgramPictureFiles(const QString& fromFolder, const InstallationLayout& layout) {
  for (const QString& name : programPictureFiles()) {
    const QString from = QDir(fromFolder).filePath(name);
    // Every name must exist as a regular file in fromFolder; files copied before a missing one
    // stay in place.
    if (!QFileInfo(from).isFile()) {
      return Error{
          QStringLiteral("プログラムのフォルダに %1 がありません: %2").arg(name, fromFolder)};
    }
    if (Status s = copyFile(from, layout.programFolder + u'/' + name, QStringLiteral("ファイル"))) {
      return s;
    }
  }
  return std::nullopt;
}

Status copyPrograms(const InstallationLayout& layout, const QString& executable) {
  QStringList programs{executable};
  // The worksheet program, the data-folder check and the administration command are built
  // beside the program and installed with it.
  for (const char* name : {"/tavelo-worksheets", "/tavelo-check", "/tavelo-admin"}) {
    const QString beside = QFileInfo(executable).absolutePath() + QString::fromUtf8(name);
    // Companion programs are added only when found executable beside the program; absent ones are
    // skipped without error.
    if (QFileInfo(beside).isExecutable()) programs.append(beside);
  }
  for (const QString& program : programs) {
    const QString target = layout.programFolder + u'/' + QFileInfo(program).fileName();
    // copyFile removes its target first, so copying a program onto itself would delete it;
    // matching canonical paths skip the copy. A target that does not exist yet has an empty
    // canonical path and never matches.
    if (QFileInfo(program).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) continue;
    if (Status s = copyFile(program, target, QStringLiteral("プログラム"))) return s;
  }
  return std::nullopt;
}

Status copyProgramMenu(const InstallationLayout& layout, const QString& programMenu) {
  // The menu's folder beside the program folder may not exist yet, so it is made first.
  if (!QDir().mkpath(QFileInfo(layout.programMenu).absolutePath())) {
    return Error{QStringLiteral("プログラムメニューを置けません: ") + layout.programMenu};
  }
  return copyFile(programMenu, layout.programMenu, QStringLiteral("プログラムメニュー"));
}

QByteArray makeWav(std::initializer_list<Note> notes) {
  constexpr int rate = 22050;
  QByteArray samples;
  for (const Note& note : notes) {
    // Samples per note: 150 ms gives 22050 * 150 / 1000 = 3307.
    const int count = rate * note.ms / 1000;
    for (int i = 0; i < count; ++i) {
      // A short fade at both ends keeps the notes from clicking.
      const double fade = std::min({1.0, i / 200.0, (count - i) / 200.0});
      // Peaks stay at 0.4 of full scale, about 13100, so no sample comes near the qint16 limit.
      const double v =
          note.frequency <= 0
              ? 0
              : std::sin(2 * std::numbers::pi * note.frequency * i / rate) * 0.4 * fade;
      const auto s = static_cast<qint16>(v * 32767);
      // Each sample is stored little-endian, low byte first, as 16-bit PCM in WAV requires.
      samples.append(static_cast<char>(s & 0xff));
      samples.append(static_cast<char>((s >> 8) & 0xff));
    }
  }
  QByteArray wav;
  const auto u32 = [&wav](quint32 v) {
    for (int i = 0; i < 4; ++i) wav.append(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  const auto u16 = [&wav](quint16 v) {
    wav.append(static_cast<char>(v & 0xff));
    wav.append(static_cast<char>(v >> 8));
  };
  wav.append("RIFF");
  // RIFF size: the 36 header bytes after this field plus the sample data.
  u32(36 + static_cast<quint32>(samples.size()));
  wav.append("WAVEfmt ");
  // fmt chunk: 16 bytes, format 1 (PCM), one channel, 22050 Hz, byte rate rate * 2 and block align
  // 2 for one 16-bit channel, then 16 bits per sample.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  wav.append("data");
  u32(static_cast<quint32>(samples.size()));
  wav.append(samples);
  return wav;
}

}  // namespace tavelo::storage
