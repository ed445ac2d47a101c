#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>

namespace tavelo::platform {

// The folder that holds the running executable, without a trailing separator.
[[nodiscard]] QString executableFolder();

// Reads a whole file of the installation. Only a regular file (or a link to one) of at most
// maxBytes is read: a pipe, a device or a folder under the file's name is refused without
// being opened for long, so nothing ever waits on it, and a file that is far too big is
// refused before it is read. Every Error names the file.
[[nodiscard]] Result<QByteArray> readRegularFile(const QString& path, qint64 maxBytes);

}  // namespace tavelo::platform
