// The text item reader on any bytes, decoded as the installation's files are.
#include "fuzz_support.h"
#include "storage/text_items.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavelo::storage;
  TextItemReader reader(decodeSjis(tavelo::fuzz::bytesOf(data, size)));
  int previousLine = 0;
  while (!reader.atEnd()) {
    const auto item = reader.next();
    if (!item) break;
    if (reader.line() < previousLine) __builtin_trap();  // lines never go back
    previousLine = reader.line();
    (void)itemToInt(*item);
    (void)trimBlanks(*item);
    // An item written by the writer reads back as itself.
    const QString written = formatItem(*item);
    if (!item->contains(u'"')) {
      TextItemReader again(written);
      if (again.next().value_or(QString()) != *item) __builtin_trap();
    }
  }
  return 0;
}
