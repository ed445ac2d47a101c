#pragma once

#include <QString>

namespace tavelo::storage {

// File and folder names of the installation, shared with its other programs.
inline QString pathFileName() {
  return QStringLiteral("パスデータ.txt");
}
inline QString sharedConfigFileName() {
  return QStringLiteral("共通データ.txt");
}
inline QString criteriaFileName() {
  return QStringLiteral("タイム回数データ.txt");
}
inline QString resultsFileName() {
  return QStringLiteral("成績累積データ.dat");
}
inline QString resultsTempFileName() {
  return QStringLiteral("成績累積データtemp.dat");
}
inline QString rosterFileName() {
  return QStringLiteral("新名簿.txt");
}
inline QString soundFolderName() {
  return QStringLiteral("音フォルダ");
}
inline QString soundTableFileName() {
  return QStringLiteral("新音ファイル.txt");
}

// Size limits of the installation's text files, far above any real installation's (a roster
// of 5000 pupils is under 1 MB) and low enough that a wrong or damaged file in a file's
// place is refused before it costs much memory or time.
inline constexpr qint64 kSettingsFileLimit = 64 * 1024;    // path file, shared configuration
inline constexpr qint64 kTableFileLimit = 1024 * 1024;     // criteria, sound table
inline constexpr qint64 kListFileLimit = 4 * 1024 * 1024;  // roster, worksheet questions
// The longest data root a path file may name: more than any folder's path can be.
inline constexpr int kMaxPathLength = 4096;

// Appends the folder separator unless the path already ends in one.
[[nodiscard]] inline QString withSeparator(const QString& folder) {
  return folder.endsWith(u'/') || folder.endsWith(u'\\') ? folder : folder + u'/';
}

}  // namespace tavelo::storage
