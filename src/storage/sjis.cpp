#include "storage/sjis.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace tavelo::storage {

namespace {
constexpr const char* kCodePage932 = "windows-31j";
}

QByteArray encodeSjis(const QString& text) {
  QStringEncoder encoder(kCodePage932);
  return encoder.encode(text);
}

QString decodeSjis(const QByteArray& bytes) {
  // Runs of ASCII are the same characters in code page 932 and are copied as they are; the
  // converter takes the runs between them, each made of whole characters (a lead byte with
  // its trail byte, which may lie in the ASCII range). The text of a roster is mostly ASCII.
  // The converter maps three control bytes elsewhere (0x1A, 0x1C and 0x7F): they are left to it.
  const auto plain = [](uchar b) { return b < 0x80 && b != 0x1A && b != 0x1C && b != 0x7F; };
  const auto lead = [](uchar b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); };
  QStringDecoder decoder(kCodePage932);
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  const char* p = bytes.constData();
  const char* const end = p + bytes.size();
  while (p < end) {
    while (p < end && plain(static_cast<uchar>(*p))) *out++ = QLatin1Char(*p++);
    const char* other = p;
    while (p < end && !plain(static_cast<uchar>(*p))) p += lead(static_cast<uchar>(*p)) ? 2 : 1;
    p = std::min(p, end);
    if (other == p) continue;
    const QByteArrayView run(other, p - other);
    qsizetype used = out - text.constData();
    const qsizetype room = decoder.requiredSpace(run.size());
    if (text.size() - used < room) {
      text.resize(used + room + (end - p));
      out = text.data() + used;
    }
    out = decoder.appendToBuffer(out, run);
  }
  text.truncate(out - text.constData());
  return text;
}

bool codePage932Available() {
  return QStringDecoder(kCodePage932).isValid() && QStringEncoder(kCodePage932).isValid();
}

Status requireCodePage932(bool available) {
  if (available) return std::nullopt;
  return Error{
      QStringLiteral("文字コード変換（シフトJIS、コードページ 932）が使えません。\n"
                     "データファイルを読み書きできないため、プログラムを終了します。\n"
                     "Qt を文字コード変換（ICU）付きで入れ直してください。")};
}

Result<QString> readSjisFile(const QString& path) {
  QFile file(path);
  if (!file.exists()) {
    return Error{QStringLiteral("ファイルがありません: %1").arg(path)};
  }
  if (!file.open(QIODevice::ReadOnly)) {
    return Error{QStringLiteral("ファイルを開けません: %1 (%2)").arg(path, file.errorString())};
  }
  return decodeSjis(file.readAll());
}

Status writeSjisFile(const QString& path, const QString& text) {
  // Written to a temporary file and renamed over the old one, so a crash or a full disk
  // never leaves half a file behind.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return Error{QStringLiteral("ファイルに書き込めません: %1 (%2)").arg(path, file.errorString())};
  }
  file.write(encodeSjis(text));
  if (!file.commit()) {
    return Error{QStringLiteral("ファイルに書き込めません: %1 (%2)").arg(path, file.errorString())};
  }
  return std::nullopt;
}

}  // namespace tavelo::storage
