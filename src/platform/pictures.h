#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tavelo::platform {

// Limits of the installation's pictures (the question GIFs, the completion background), far
// above any picture a screen can show: a file of at most 16 MB, at most 10000 pixels a side
// and 20 million pixels in all (80 MB decoded). A picture beyond them is refused before it is
// decoded, so a damaged header or a decompression bomb costs nothing.
inline constexpr qint64 kMaxPictureFileBytes = 16 * 1024 * 1024;
inline constexpr int kMaxPictureSide = 10'000;
inline constexpr qint64 kMaxPicturePixels = 20'000'000;

// Decodes a whole picture (GIF, PNG and the other formats Qt reads), within the limits; an
// Error says why not ("name: ..."). A cut or damaged file is refused, never shown half.
[[nodiscard]] Result<QImage> decodePicture(const QByteArray& bytes, const QString& name);
// Reads a picture file of the installation (a regular file only) and decodes it whole.
[[nodiscard]] Result<QImage> loadPicture(const QString& path);

}  // namespace tavelo::platform
