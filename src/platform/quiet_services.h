#pragma once

// The real services of a program without a window that reads or writes the results file as a
// classroom computer would (tavelo-check, the tests' worker processes): real clock, locks and
// event pump; nothing plays, starts or shows.
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/file_lock.h"
#include "platform/launcher.h"
#include "platform/printer.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/sound.h"

namespace tavelo::platform {

class Silent final : public SoundPlayer, public Launcher, public Dialogs {
 public:
  Status playToEnd(const QString&) override { return std::nullopt; }
  Status start(const QString&, const QStringList&) override { return std::nullopt; }
  void information(QWidget*, const QString&, const QString&) override {}
  void warning(QWidget*, const QString&, const QString&) override {}
  void critical(QWidget*, const QString&, const QString&) override {}
  bool askYesNo(QWidget*, const QString&, const QString&) override { return false; }
};

struct QuietServices {
  SystemClock clock;
  MersenneRandom random;
  FcntlFileLocker locker;
  Silent silent;
  QtEventPump events{clock};
  DialogPrinter printer;  // never used
  Services services{clock, random, locker, silent, silent, silent, events, printer};
};

}  // namespace tavelo::platform
