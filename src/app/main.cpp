#include "app/application.h"
#include "app/system_services.h"
#include "platform/files.h"
#include "platform/termination.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication qtApp(argc, argv);
  // Before anything else: SIGTERM and SIGINT end the program through its event loop.
  tavelo::platform::TerminationSignals termination;
  tavelo::SystemServices system;
  tavelo::Application app(system.services, tavelo::platform::executableFolder());
  // A drill in progress is given up unrecorded, as when its window is closed.
  termination.onSignal = [&app](int) { app.endProgram(0); };
  app.start();
  const int status = QApplication::exec();
  return app.failureStatus() != 0 ? app.failureStatus() : status;
}
