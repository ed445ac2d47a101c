#include "platform/files.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tavelo::platform {

namespace {

QString why(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

Error notRegular(const QString& path) {
  return Error{
      QStringLiteral("通常のファイルではありません（パイプ、装置かフォルダです）: %1").arg(path)};
}

Error tooBig(const QString& path, qint64 size, qint64 maxBytes) {
  return Error{QStringLiteral("ファイルが大きすぎます（%1 バイト、上限 %2 バイト）: %3")
                   .arg(size)
                   .arg(maxBytes)
                   .arg(path)};
}

// Closes the descriptor at the end of the read.
struct Closer {
  int fd;
  ~Closer() { ::close(fd); }
};

}  // namespace

QString executableFolder() {
  return QCoreApplication::applicationDirPath();
}

Result<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) {
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  // Looked at before it is opened: opening a pipe for reading waits for a writer, and
  // opening some devices does something.
  if (::stat(name.constData(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      return Error{QStringLiteral("ファイルがありません: %1").arg(path)};
    }
    return Error{QStringLiteral("ファイルを開けません: %1 (%2)").arg(path, why(errno))};
  }
  if (!S_ISREG(info.st_mode)) return notRegular(path);
  if (info.st_size > maxBytes) return tooBig(path, info.st_size, maxBytes);
  // Never blocks, should a pipe take the file's place meanwhile; checked again once open.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return Error{QStringLiteral("ファイルを開けません: %1 (%2)").arg(path, why(errno))};
  const Closer closer{fd};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return notRegular(path);
  // One byte more than allowed tells a file that grew past the limit since the look.
  QByteArray bytes(static_cast<qsizetype>(std::min<qint64>(info.st_size, maxBytes) + 1), '\0');
  qint64 done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done > maxBytes) return tooBig(path, done, maxBytes);
      bytes.resize(std::min<qsizetype>(bytes.size() * 2, static_cast<qsizetype>(maxBytes) + 1));
    }
    const ssize_t n = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      return Error{QStringLiteral("ファイルを読めません: %1 (%2)").arg(path, why(errno))};
    }
    if (n == 0) break;
    done += n;
  }
  bytes.truncate(static_cast<qsizetype>(done));
  return bytes;
}

}  // namespace tavelo::platform
