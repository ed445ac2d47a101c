/*
 * Turns the executable's folder into the installation's folders and settings. loadInstallation
 * reads the path file in the folder above the program folder and takes its first item as the data
 * root. It then reads the shared configuration and this program's privacy setting, and only after
 * that writes the results into SharedState. loadConfiguration runs it first and then loads the
 * criteria and sound tables from folders it has just set, so the two steps must stay in that
 * order. Every failure returns the Error of the read or check that failed.
 */
#include "storage/configuration.h"

#include "core/catalogue.h"
#include "core/shared_state.h"
#include "storage/criteria.h"
#include "storage/file_names.h"
#include "storage/item_file.h"
#include "storage/settings_files.h"
#include "storage/sound_table.h"

#include <QDir>

#include <cmath>

namespace tavelo::storage {

// An item whose first five characters have a leading number other than 0 is split after them; any
// other item is all name and leaves the code empty.
void splitSiteItem(const QString& item, QString& siteCode, QString& siteName) {
  const QString head = item.left(5);
  if (leadingNumber(head) != 0) {
    siteCode = head;
    siteName = item.mid(5);
  } else {
    siteCode.clear();
    siteName = item;
  }
}

// Text fails isNumber, 4.5 fails the floor test, and 0 or 13 fail the range; 4 and 4.0 pass.
bool validStartMonth(const AnyValue& month) {
  return month.isNumber() && month.number() == std::floor(month.number()) && month.number() >= 1 &&
         month.number() <= 12;
}

Status loadInstallation(SharedState& state, const QString& executableFolder) {
  const QString folder = QDir::cleanPath(executableFolder);
  const QString programFolder = withSeparator(folder);
  const QString parent = withSeparator(QDir::cleanPath(folder + QStringLiteral("/..")));

  auto pathFile = ItemFile::open(parent + pathFileName(), kSettingsFileLimit);
  if (!pathFile) {
    return pathFile.error();
  }
  auto pathItems = pathFile->take(10, QStringLiteral("パスデータ"));
  if (!pathItems) {
    return pathItems.error();
  }
  const QString dataRoot = withSeparator(pathItems->at(0).trimmed());
  // The test is on the trimmed item, because withSeparator would have turned an empty item into
  // "/".
  if (pathItems->at(0).trimmed().isEmpty()) {
    return Error{
        QStringLiteral("%1\n1 番目の項目（データフォルダ）が空です").arg(pathFile->path())};
  }
  if (dataRoot.size() > kMaxPathLength) {
    return Error{
        QStringLiteral("%1\n1 番目の項目（データフォルダ）が長すぎます（%2 文字、%3 文字までです）")
            .arg(pathFile->path())
            .arg(dataRoot.size())
            .arg(kMaxPathLength)};
  }

  auto config = readSharedConfiguration(dataRoot);
  if (!config) {
    return config.error();
  }

  // Every grade is counted from this month: another value would shift every pupil's grade.
  const AnyValue startMonth(config->at(0));
  if (!validStartMonth(startMonth)) {
    return Error{QStringLiteral("%1\n1 行目: 学年の始まる月「%2」は 1 から 12 の数ではありません")
                     .arg(dataRoot + sharedConfigFileName(), config->at(0))};
  }

  // With the executable in /x/tavelo, the path file is read from /x/ and this program's data lives
  // in dataRoot + "tavelo/".
  const QString programFolderName = folder.mid(folder.lastIndexOf(u'/') + 1);
  const QString programDataFolder = dataRoot + programFolderName + u'/';
  // The privacy switch is this program's own; off unless a teacher chose it.
  auto hideNames = readProgramSetting(programDataFolder, hideNamesSetting());
  if (!hideNames) return hideNames.error();

  // State is written only after every read and check above has passed, so an Error leaves these
  // fields as they were.
  state.programFolder = programFolder;
  state.dataRoot = dataRoot;
  state.schoolYearStartMonth = startMonth;
  splitSiteItem(config->at(1), state.siteCode, state.siteName);
  state.rosterStatus2Listed = AnyValue(config->at(2));
  state.dataPassword = AnyValue(config->at(5));
  state.programFolderName = programFolderName;
  state.programDataFolder = programDataFolder;
  state.soundFolder = dataRoot + soundFolderName() + u'/';
  state.hideOtherNames = hideNames->trimmed() == u'1';

  setProgramIdentity(state);
  return std::nullopt;
}

Status loadConfiguration(SharedState& state, const QString& executableFolder) {
  if (Status installation = loadInstallation(state, executableFolder)) {
    return installation;
  }
  if (Status criteria = loadCriteria(state, state.programDataFolder + criteriaFileName())) {
    return criteria;
  }
  return loadSoundTable(state, state.soundFolder + soundTableFileName());
}

}  // namespace tavelo::storage
