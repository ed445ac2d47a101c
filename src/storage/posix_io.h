#pragma once

// Small POSIX helpers of the results file's readers and writers: whole reads and writes at
// an offset, a descriptor closed at the end of its scope, and the system's error text.
#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace tavelo::storage {

inline QString systemError(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

// Closes the descriptor when the routine that opened it returns.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
};

// Forgets the file's pages cached by this computer, so that the next read comes from the
// file server. On a network share the kernel keeps a file's pages for as long as the file's
// length and time stamp seem unchanged, and a record that another computer rewrote in place
// changes neither: a read under the lock would return the old bytes, and a rewrite built on
// them would put the old record back. Every read under the lock calls this first.
inline void dropCachedPages(int fd) {
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
}

// True for a regular file: a pipe or a device under the results file's name is none, and
// reading it could wait for ever.
inline bool isRegularFile(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

inline QString notRegularFile(const QString& path) {
  return QStringLiteral("%1\n通常のファイルではありません（パイプ、装置かフォルダです）").arg(path);
}

// Writes all of data at offset, across short writes and interruptions.
inline bool writeAt(int fd, const char* data, qint64 size, qint64 offset) {
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, data + done, static_cast<size_t>(size - done),
                               static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// Writes all of data at the file's end on a descriptor opened with O_APPEND: the file server
// places each write at the file's true end, whatever length this computer has cached.
inline bool writeAppending(int fd, const char* data, qint64 size) {
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, static_cast<size_t>(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// Reads up to size bytes from offset, stopping where the file ends. Returns how many bytes
// were read, or -1 on an error (errno says which).
inline qint64 readUpTo(int fd, char* data, qint64 size, qint64 offset) {
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, data + done, static_cast<size_t>(size - done),
                              static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

// Reads exactly size bytes from offset. False on an error (errno says which) or when the
// file ends first (errno is then 0: the file is shorter than expected).
inline bool readAt(int fd, char* data, qint64 size, qint64 offset) {
  const qint64 done = readUpTo(fd, data, size, offset);
  if (done >= 0 && done < size) errno = 0;
  return done == size;
}

}  // namespace tavelo::storage
