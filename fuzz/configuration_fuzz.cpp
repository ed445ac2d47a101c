// The shared configuration: any bytes in its place either load or give an Error.
#include "fuzz_support.h"

#include "storage/roster.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavelo;
  fuzz::Installation& installation = fuzz::installation();
  installation.writeConfigFile(fuzz::bytesOf(data, size));
  static const auto state = std::make_unique<SharedState>();
  if (!storage::loadInstallation(*state, installation.programFolder)) {
    (void)storage::schoolYearOf(QDate(2026, 12, 10), state->schoolYearStartMonth.toInt());
  }
  return 0;
}
