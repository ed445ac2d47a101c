/*
 * Implements the file locks with fcntl record locks: each call builds one whole-file lock
 * description that differs only in its type, and both lock kinds share one attempt that never
 * waits.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <cerrno>
#include <cstring>

namespace tavelo::platform {

namespace {

struct flock wholeFile(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end of the file, however long it grows
  return lock;
}

Result<bool> tryWholeFile(int fd, short type) {
  struct flock lock = wholeFile(type);
  // F_SETLK never waits: EINTR retries, EACCES or EAGAIN mean another holder has the lock, and any
  // other errno becomes an Error with the system's text.
  while (::fcntl(fd, F_SETLK, &lock) == -1) {
    if (errno == EINTR) {
      continue;
    }
    if (errno == EACCES || errno == EAGAIN) {
      return false;
    }
    return Error{QString::fromLocal8Bit(std::strerror(errno))};
  }
  return true;
}

}  // namespace

Result<bool> FcntlFileLocker::tryLock(int fd) {
  return tryWholeFile(fd, F_WRLCK);
}

Result<bool> FcntlFileLocker::tryLockShared(int fd) {
  return tryWholeFile(fd, F_RDLCK);
}

void FcntlFileLocker::unlock(int fd) {
  struct flock lock = wholeFile(F_UNLCK);
  ::fcntl(fd, F_SETLK, &lock);
}

}  // namespace tavelo::platform
