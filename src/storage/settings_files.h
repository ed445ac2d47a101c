#pragma once

#include "platform/result.h"
#include "storage/backup.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavelo::storage {

// The ten items of the shared configuration "共通データ.txt" of the data root, as read.
[[nodiscard]] Result<QStringList> readSharedConfiguration(const QString& dataRoot);

// An item of the shared configuration to change: its number (1..10), the new text and
// what it is called in the edit log.
struct ConfigItem {
  int item = 0;
  QString text;
  QString what;
};

// The shared configuration with the items changed and every other byte kept. An Error when
// the file holds fewer than ten items. `log` gets an entry for each item that changes.
[[nodiscard]] Result<QByteArray> configurationWithItems(const QString& path,
                                                        const QByteArray& original,
                                                        const std::vector<ConfigItem>& items,
                                                        std::vector<AuditEntry>& log);

// Writes the items into the data root's shared configuration, with the old file in
// dataRoot's "バックアップ" and the changes in its edit log. True when something changed;
// an item that would not read back as its text is refused before anything is written.
[[nodiscard]] Result<bool> writeSharedConfiguration(const QString& dataRoot,
                                                    const std::vector<ConfigItem>& items,
                                                    const QDateTime& now);

// This program's own settings, which the installation's other programs do not read:
// "設定.txt" in the program's data folder, one setting a line as "name,value" in code page
// 932. A missing file or setting is "".
[[nodiscard]] QString programSettingsFileName();
// "ランキングで他の人の名前を隠す": 1 hides other pupils' names in the hub's lists.
[[nodiscard]] QString hideNamesSetting();
[[nodiscard]] Result<QString> readProgramSetting(const QString& programDataFolder,
                                                 const QString& name);
// Sets one setting, keeping the file's other bytes; the old file goes to the program data
// folder's "バックアップ" and the change to its edit log. True when something changed.
[[nodiscard]] Result<bool> writeProgramSetting(const QString& programDataFolder,
                                               const QString& name, const QString& value,
                                               const QDateTime& now);

}  // namespace tavelo::storage
