/*
 * Runs the worksheet program's two screens in order. start() shows the start-up screen, whose
 * timer calls handOver once. handOver checks for code page 932 and loads the installation into the
 * shared state, then opens the print settings screen and closes the start-up screen. Both screens
 * delete themselves on close, and their QPointer members become null then.
 */
#include "app/worksheet_program.h"

#include "app/application.h"
#include "core/shared_state.h"
#include "core/startup.h"
#include "printing/print_settings_screen.h"
#include "storage/configuration.h"
#include "storage/sjis.h"

namespace tavelo {

WorksheetProgram::WorksheetProgram(platform::Services& services, QString executableFolder)
    : services_(services),
      executableFolder_(std::move(executableFolder)),
      state_(std::make_unique<SharedState>()) {}

WorksheetProgram::~WorksheetProgram() {
  delete firstfrm_;
  delete printSettings_;
}

void WorksheetProgram::start() {
  firstfrm_ = new Firstfrm(*state_, services_, [this] { handOver(); });
  firstfrm_->setAttribute(Qt::WA_DeleteOnClose);
  firstfrm_->startUp();
}

void WorksheetProgram::handOver() {
  Status failure = storage::requireCodePage932(codePage932Available());
  // The installation is loaded only when the code page check passed, so only the first failure is
  // reported.
  if (!failure) failure = storage::loadInstallation(*state_, executableFolder_);
  if (failure) {
    // On failure the start-up screen stays open and no print settings screen is created.
    failureStatus_ = failStart(services_.dialogs, firstfrm_, *failure);
    return;
  }
  auto* screen = new FormPrint0(*state_, services_);
  screen->setAttribute(Qt::WA_DeleteOnClose);
  printSettings_ = screen;
  screen->show();
  screen->Form_Load();
  if (firstfrm_ != nullptr) {
    firstfrm_->close();
  }
}

QWidget* WorksheetProgram::printSettings() const {
  return printSettings_;
}

}  // namespace tavelo
