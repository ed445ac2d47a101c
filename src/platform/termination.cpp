#include "platform/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

namespace tavelo::platform {

namespace {

// The pipes between the handler and the event loop and the watchdog. A handler can reach
// nothing else: it may only call functions that are safe inside a signal handler, such as
// write(), and store into a lock-free atomic.
int signalPipe[2] = {-1, -1};
int watchdogPipe[2] = {-1, -1};
std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The byte that tells the watchdog to stop: the program ends by itself.
constexpr unsigned char kStopWatching = 0;

void writeSignal(int signal) {
  const int savedErrno = errno;
  requested.store(signal);
  const auto byte = static_cast<unsigned char>(signal);
  // A full pipe already holds a signal that will end the program; this one may be lost.
  [[maybe_unused]] ssize_t written = ::write(signalPipe[1], &byte, 1);
  written = ::write(watchdogPipe[1], &byte, 1);
  errno = savedErrno;
}

// The hang-up of a closed terminal ends the program the same way.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Returns the next byte, or kStopWatching when the pipe is closed; waits at most timeoutMs
// (-1: for ever), returning -1 when the time is up.
int nextByte(int fd, int timeoutMs) {
  pollfd wanted{fd, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&wanted, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return -1;
    unsigned char byte = kStopWatching;
    const ssize_t n = ::read(fd, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    return n == 1 ? byte : kStopWatching;
  }
}

void watch(int fd) {
  const int signal = nextByte(fd, -1);
  if (signal <= 0) return;
  // The event loop has kGraceMs to end the program; further signals change nothing.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(TerminationSignals::kGraceMs);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    if (nextByte(fd, static_cast<int>(left.count())) == kStopWatching) return;
  }
  ::_exit(128 + signal);
}

void closePipe(int (&pipe)[2]) {
  for (int& fd : pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace

bool endRequested() {
  return requested.load() != 0;
}

TerminationSignals::TerminationSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0 ||
      ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, watchdogPipe) != 0) {
    qWarning("no pipe for SIGTERM and SIGINT: %s", std::strerror(errno));
    closePipe(signalPipe);
    closePipe(watchdogPipe);
    return;
  }
  for (const int fd : {signalPipe[1], watchdogPipe[1]}) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  requested = 0;
  watchdog_ = std::thread(watch, watchdogPipe[0]);
  notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { readSignal(); });
  struct sigaction action {};
  action.sa_handler = writeSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) {
    ::sigaction(signal, &action, nullptr);
  }
}

TerminationSignals::~TerminationSignals() {
  if (notifier_ == nullptr) return;
  for (const int signal : kSignals) {
    ::signal(signal, SIG_DFL);
  }
  // The program is ending by itself (or, in a test, goes on): the watchdog stands down.
  const unsigned char stop = kStopWatching;
  [[maybe_unused]] const ssize_t written = ::write(watchdogPipe[1], &stop, 1);
  watchdog_.join();
  delete notifier_;
  closePipe(signalPipe);
  closePipe(watchdogPipe);
  requested = 0;
}

void TerminationSignals::readSignal() {
  unsigned char byte = 0;
  if (::read(signalPipe[0], &byte, 1) != 1) return;
  if (onSignal) {
    onSignal(byte);
  } else {
    QCoreApplication::quit();
  }
}

}  // namespace tavelo::platform
