/*
 * Loads installation pictures: loadPicture reads the file through readRegularFile under
 * kMaxPictureFileBytes and passes the bytes to decodePicture, which checks the header's size
 * against the limits before it decodes any pixels.
 */
#include "platform/pictures.h"

#include "platform/files.h"

#include <QBuffer>
#include <QImageReader>

namespace tavelo::platform {

Result<QImage> decodePicture(const QByteArray& bytes, const QString& name) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (!size.isValid()) return Error{QStringLiteral("絵として読めません: %1").arg(name)};
  // The product is taken in 64 bits; 10000 × 10000 passes both side checks, but its 100 million
  // pixels exceed the 20 million limit.
  if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide ||
      static_cast<qint64>(size.width()) * size.height() > kMaxPicturePixels) {
    return Error{QStringLiteral("絵が大きすぎます（%1 x %2 ピクセル、一辺 %3 ピクセル、"
                                "合わせて %4 ピクセルまで）: %5")
                     .arg(size.width())
                     .arg(size.height())
                     .arg(kMaxPictureSide)
                     .arg(kMaxPicturePixels)
                     .arg(name)};
  }
  QImage image;
  // A decoded size that differs from the header's is refused too.
  if (!reader.read(&image) || image.isNull() || image.size() != size) {
    return Error{QStringLiteral("絵として読めません: %1").arg(name)};
  }
  return image;
}

Result<QImage> loadPicture(const QString& path) {
  auto bytes = readRegularFile(path, kMaxPictureFileBytes);
  if (!bytes) return bytes.error();
  return decodePicture(*bytes, path);
}

}  // namespace tavelo::platform
