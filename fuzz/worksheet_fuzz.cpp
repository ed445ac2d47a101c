// The worksheet questions: read, then a sheet prepared from them in every blank mode.
#include "fuzz_support.h"

#include "core/state/print_state.h"
#include "printing/worksheet_table.h"

// Each input stands in for the worksheet source file in the program folder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavelo;
  fuzz::Installation& installation = fuzz::installation();
  const QString path = installation.programFolder + u'/' + printing::worksheetSourceFileName();
  fuzz::writeFile(path, fuzz::bytesOf(data, size));
  // Questions are read only if the source reads, and a sheet is prepared only if the questions
  // read.
  auto source = printing::readWorksheetSource(path);
  if (!source) return 0;
  auto questions =
      printing::readWorksheetQuestions(path, {true, true, true, true, true, true, true, true});
  if (!questions) return 0;
  // One print state is kept across inputs and modes, so each preparation starts from whatever the
  // last one left.
  static const auto print = std::make_unique<PrintState>();
  // Modes 1 to 5, each cast to BlankMode and prepared with the installation's random source.
  for (int mode = 1; mode <= 5; ++mode) {
    printing::prepareWorksheet(*print, *questions, true, static_cast<printing::BlankMode>(mode),
                               installation.quiet.random);
  }
  return 0;
}
