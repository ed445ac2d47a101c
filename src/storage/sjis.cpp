/*
 * Converts between text and code page 932 bytes with Qt's "windows-31j" converters, making a fresh
 * encoder or decoder on each call so no converter state is shared between calls. Reading takes the
 * bytes through platform::readRegularFile with its size limit and then decodes them. Writing
 * encodes the text and hands the bytes to writeWholeFile, whose QSaveFile keeps the old file in
 * place until commit succeeds.
 */
#include "storage/sjis.h"

#include "platform/files.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace tavelo::storage {

namespace {
constexpr const char* kCodePage932 = "windows-31j";
}

QByteArray encodeSjis(const QString& text) {
  QStringEncoder encoder(kCodePage932);
  return encoder.encode(text);
}

QString decodeSjis(const QByteArray& bytes) {
  QStringDecoder decoder(kCodePage932);
  return decoder.decode(bytes);
}

bool codePage932Available() {
  return QStringDecoder(kCodePage932).isValid() && QStringEncoder(kCodePage932).isValid();
}

// The caller passes in whether the converter exists, so the start-up check can be driven without a
// machine that lacks it; std::nullopt is the no-error Status.
Status requireCodePage932(bool available) {
  if (available) return std::nullopt;
  return Error{
      QStringLiteral("文字コード変換（シフトJIS、コードページ 932）が使えません。\n"
                     "データファイルを読み書きできないため、プログラムを終了します。\n"
                     "Qt を文字コード変換（ICU）付きで入れ直してください。")};
}

Result<QString> readSjisFile(const QString& path, qint64 maxBytes) {
  auto bytes = platform::readRegularFile(path, maxBytes);
  if (!bytes) return bytes.error();
  return decodeSjis(*bytes);
}

Status writeSjisFile(const QString& path, const QString& text) {
  return writeWholeFile(path, encodeSjis(text));
}

Status writeWholeFile(const QString& path, const QByteArray& bytes) {
  // Written to a temporary file and renamed over the old one, so a crash or a full disk
  // never leaves half a file behind.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return Error{QStringLiteral("ファイルに書き込めません: %1 (%2)").arg(path, file.errorString())};
  }
  // A short write counts as a failure; an uncommitted QSaveFile discards its temporary file, so
  // the old file stays whole.
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    return Error{QStringLiteral("ファイルに書き込めません: %1 (%2)").arg(path, file.errorString())};
  }
  return std::nullopt;
}

}  // namespace tavelo::storage
