#pragma once

#include <QObject>

#include <functional>
#include <thread>

class QSocketNotifier;

namespace tavelo::platform {

// Ends the program on SIGTERM, SIGINT and SIGHUP (kill, Ctrl-C in a terminal, the end of the
// desktop session, a closed terminal), within a second whatever the user-interface thread is
// doing. The signal handler only records the signal and writes its number into two pipes.
// The event loop reads the first and runs onSignal on the user-interface thread, where
// closing the screens and leaving the event loop are safe; sounds and waits stop at once
// (endRequested). A watchdog thread reads the second: when the program is still running
// kGraceMs later (the thread is busy elsewhere), it ends the process with status
// 128 + signal. The results file's journal makes an end at any moment safe. One instance at
// a time; the destructor stops the watchdog and puts the default handlers back.
class TerminationSignals final : public QObject {
 public:
  static constexpr int kGraceMs = 500;

  TerminationSignals();
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Runs for each signal received; without one the event loop is left.
  std::function<void(int signal)> onSignal;

 private:
  void readSignal();
  QSocketNotifier* notifier_ = nullptr;
  std::thread watchdog_;
};

// True from the moment a signal to end has arrived: long waits and sounds stop early.
[[nodiscard]] bool endRequested();

}  // namespace tavelo::platform
