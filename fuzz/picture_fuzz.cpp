// The pictures: any bytes decode whole within the limits or are refused.
#include "fuzz_support.h"

#include "platform/pictures.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavelo;
  (void)fuzz::installation();  // the application object that finds the picture formats
  const auto picture = platform::decodePicture(fuzz::bytesOf(data, size), QStringLiteral("a1.gif"));
  if (picture && (picture->width() > platform::kMaxPictureSide ||
                  picture->height() > platform::kMaxPictureSide)) {
    __builtin_trap();
  }
  return 0;
}
