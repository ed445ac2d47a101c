#pragma once

#include "platform/result.h"

namespace tavelo::platform {

// Whole-file locks on an open file descriptor: write locks for writers, shared read locks
// for readers. POSIX record locks are honoured by other processes and, on NFS and SMB
// mounts, by other computers sharing the folder.
class FileLocker {
 public:
  virtual ~FileLocker() = default;
  // One attempt, never blocks. Returns true when the lock is held; false when another
  // holder has it. A failure that waiting cannot cure comes back as an Error.
  virtual Result<bool> tryLock(int fd) = 0;
  // The same for a shared lock, which readers hold together and which keeps writers out.
  virtual Result<bool> tryLockShared(int fd) = 0;
  virtual void unlock(int fd) = 0;
};

class FcntlFileLocker final : public FileLocker {
 public:
  Result<bool> tryLock(int fd) override;
  Result<bool> tryLockShared(int fd) override;
  void unlock(int fd) override;
};

}  // namespace tavelo::platform
