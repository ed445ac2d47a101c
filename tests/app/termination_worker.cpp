// The user-interface thread of a program busy elsewhere when the signal to end comes, for
// the termination tests:
//   termination_worker sound <wav>   plays the cue, then runs the event loop
//   termination_worker busy          never comes back to the event loop (a long read, say)
// Prints "ready" once the signals belong to it.
#include "platform/sound.h"
#include "platform/termination.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  tavelo::platform::TerminationSignals termination;
  const QStringList arguments = QCoreApplication::arguments();
  std::puts("ready");
  std::fflush(stdout);
  if (arguments.value(1) == QStringLiteral("sound")) {
    tavelo::platform::SdlSoundPlayer player;
    (void)player.playToEnd(arguments.value(2));
    return QCoreApplication::exec();
  }
  for (volatile unsigned long turns = 0;; turns = turns + 1) {
  }
}
