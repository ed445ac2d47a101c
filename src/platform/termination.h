#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace tavelo::platform {

// Ends the program cleanly on SIGTERM, SIGINT and SIGHUP (kill, Ctrl-C in a terminal, the
// end of the desktop session, a closed terminal). The signal handler only writes the signal's
// number into a pipe; the event loop reads it and runs onSignal on the user-interface thread, where
// closing the screens and leaving the event loop are safe. One instance at a time; the destructor
// puts the default handlers back.
class TerminationSignals final : public QObject {
 public:
  TerminationSignals();
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Runs for each signal received; without one the event loop is left.
  std::function<void(int signal)> onSignal;

 private:
  void readSignal();
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tavelo::platform
