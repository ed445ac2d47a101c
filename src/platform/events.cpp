#include "platform/events.h"

#include "platform/clock.h"
#include "platform/termination.h"

#include <QCoreApplication>
#include <QThread>

namespace tavelo::platform {

void QtEventPump::processPending() {
  QCoreApplication::processEvents();
}

void QtEventPump::waitLettingEventsRun(int ms) {
  const auto until = clock_.monotonicMs() + ms;
  // A request to end the program cuts every wait short.
  while (clock_.monotonicMs() < until && !endRequested()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
}

}  // namespace tavelo::platform
