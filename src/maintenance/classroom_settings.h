#pragma once

#include "platform/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tavelo {
struct SharedState;
}

namespace tavelo::maintenance {

// The classroom's settings that tavelo-admin and the screen "名簿と設定" change, by key:
// "password" (the data-change password), "site-code" and "site-name" (item 2), "start-month"
// (1..12) and "status2-listed" (0 or 1) of the shared configuration "共通データ.txt", and
// "hide-names" (0 or 1) of this program's own "設定.txt" in its data folder.
[[nodiscard]] const QStringList& settingKeys();

// A setting's value as the loaded state holds it.
[[nodiscard]] QString settingValue(const SharedState& state, const QString& key);
// "key: value" lines of every setting, with what each is.
[[nodiscard]] QString settingsText(const SharedState& state);

// Why value cannot be the setting's, or empty (an unknown key is refused too).
[[nodiscard]] QString settingRefusal(const SharedState& state, const QString& key,
                                     const QString& value);

// Changes one setting in its file, keeping every other item and byte of the file (old file
// in "バックアップ", change in its edit log), and in the state. True when the value changed.
[[nodiscard]] Result<bool> changeSetting(SharedState& state, const QString& key,
                                         const QString& value, const QDateTime& now);

}  // namespace tavelo::maintenance
