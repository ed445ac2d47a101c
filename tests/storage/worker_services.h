#pragma once

// The real services of a worker process that writes the results file as a classroom
// computer would: real clock, locks and event pump; nothing plays, starts or shows.
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/file_lock.h"
#include "platform/launcher.h"
#include "platform/printer.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/sound.h"

namespace tavelo::testing {

class Unused final : public platform::SoundPlayer,
                     public platform::Launcher,
                     public platform::Dialogs {
 public:
  Status playToEnd(const QString&) override { return std::nullopt; }
  Status start(const QString&, const QStringList&) override { return std::nullopt; }
  void information(QWidget*, const QString&, const QString&) override {}
  void warning(QWidget*, const QString&, const QString&) override {}
  void critical(QWidget*, const QString&, const QString&) override {}
  bool askYesNo(QWidget*, const QString&, const QString&) override { return false; }
};

struct WorkerServices {
  platform::SystemClock clock;
  platform::MersenneRandom random;
  platform::FcntlFileLocker locker;
  Unused unused;
  platform::QtEventPump events{clock};
  platform::DialogPrinter printer;  // never used
  platform::Services services{clock, random, locker, unused, unused, unused, events, printer};
};

}  // namespace tavelo::testing
