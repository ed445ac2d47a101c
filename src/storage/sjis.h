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

// The one way every reader of the installation's text files reads one: whole, only a regular
// file (or a link to one) of at most maxBytes (the limits are in file_names.h), decoded from
// code page 932. Errors name the file.
[[nodiscard]] Result<QString> readSjisFile(const QString& path, qint64 maxBytes);
[[nodiscard]] Status writeSjisFile(const QString& path, const QString& text);
// Replaces a file whole with the bytes: temporary file in the same folder, fsync, rename.
[[nodiscard]] Status writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace tavelo::storage
