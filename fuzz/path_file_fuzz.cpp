// The path file: any bytes in its place either load or give an Error.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavelo;
  fuzz::Installation& installation = fuzz::installation();
  installation.writePathFile(fuzz::bytesOf(data, size));
  static const auto state = std::make_unique<SharedState>();
  (void)storage::loadInstallation(*state, installation.programFolder);
  return 0;
}
