#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>

namespace tavelo::storage {

// Every data file of the installation is code page 932 (Shift-JIS with the Windows
// extensions). All conversion between those bytes and text goes through here.
[[nodiscard]] QByteArray encodeSjis(const QString& text);
[[nodiscard]] QString decodeSjis(const QByteArray& bytes);

// True when this machine can convert code page 932 both ways. Without the converter every
// file would read as empty text and every record would get a blank site code.
[[nodiscard]] bool codePage932Available();
// The start-up check: an Error saying that the converter is missing unless available.
[[nodiscard]] Status requireCodePage932(bool available);

// Whole-file helpers; errors name the file.
[[nodiscard]] Result<QString> readSjisFile(const QString& path);
[[nodiscard]] Status writeSjisFile(const QString& path, const QString& text);

}  // namespace tavelo::storage
