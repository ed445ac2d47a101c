// The sound table: any bytes fill the table within its rows and kinds.
#include "fuzz_support.h"

#include "storage/sound_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavelo;
  fuzz::Installation& installation = fuzz::installation();
  static const std::unique_ptr<SharedState> state = installation.state();
  const QString path = state->soundFolder + storage::soundTableFileName();
  fuzz::writeFile(path, fuzz::bytesOf(data, size));
  static_cast<SoundState&>(*state) = SoundState{};
  (void)storage::loadSoundTable(*state, path);
  return 0;
}
