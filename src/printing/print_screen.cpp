/*
 * Shows the prepared question sheet as a preview image and prints it through the platform printer
 * service. The constructor builds a grey panel holding a scroll area whose label shows the
 * preview, plus print and back buttons and two hidden check boxes that carry print mode and
 * orientation. Form_Load sets the preview page up, and Form_Activate lays the panel over the
 * screen and draws. Printing draws the same sheet through PrintPage onto the job's painter, then
 * redraws the preview. The orientation always comes from the shared print settings, where portrait
 * == 1 ticks the orientation box.
 */
#include "printing/print_screen.h"

#include "core/screen_style.h"
#include "core/shared_state.h"
#include "core/widgets/controls.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "printing/question_sheet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>

namespace tavelo {

namespace {

constexpr int kButtonWidth = 160;
constexpr int kButtonHeight = 48;

QPushButton* printButton(const ScreenStyle& style, QWidget* parent, const char* name,
                         const QString& caption) {
  return addButton(parent, QString::fromLatin1(name), caption,
                   QRect(QPoint(0, 0), style.pixelSize(kButtonWidth, kButtonHeight)),
                   style.gothic(14, true));
}

}  // namespace

frmPrint::frmPrint(SharedState& state, platform::Services& services, QWidget* parent)
    : QWidget(parent),
      state_(state),
      style_(state.screenScale),
      services_(services),
      picture1_(new QWidget(this)),
      scroll_(new QScrollArea(picture1_)),
      picture2_(new QLabel),
      command9_(printButton(style_, picture1_, "Command9", QStringLiteral("印刷"))),
      command8_(printButton(style_, picture1_, "Command8", QStringLiteral("戻る"))),
      check1_(new QCheckBox(QStringLiteral("印刷"), this)),
      check2_(new QCheckBox(QStringLiteral("縦横"), this)) {
  setObjectName(QStringLiteral("frmPrint"));
  setWindowTitle(QStringLiteral("印刷"));
  picture1_->setObjectName(QStringLiteral("Picture1"));
  fillBackground(picture1_, QColor(128, 128, 128));
  scroll_->setObjectName(QStringLiteral("Scroll1"));
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  scroll_->viewport()->setAutoFillBackground(false);
  picture2_->setObjectName(QStringLiteral("Picture2"));
  scroll_->setWidget(picture2_);
  check1_->setObjectName(QStringLiteral("Check1"));
  check1_->hide();
  check2_->setObjectName(QStringLiteral("Check2"));
  check2_->hide();
  // A change of orientation rebuilds the page set-up and shows a blank surface of the new size;
  // drawPreview fills it afterwards.
  connect(check2_, &QCheckBox::toggled, this, [this] { setUpPreview(); });
  connect(command9_, &QPushButton::clicked, this, [this] { Command9_Click(); });
  connect(command8_, &QPushButton::clicked, this, [this] { Command8_Click(); });
  resize(1024, 768);
}

frmPrint::~frmPrint() {
  // The printer service is told to abandon on destruction as well as on close.
  services_.printer.abandon();
}

void frmPrint::Form_Load() {
  // The device setting (1) asks for the printer's default paper source; the print dialog
  // offers the printers' own settings, so there is nothing more to hand on.
  check1_->setChecked(false);
  setUpPreview();
}

void frmPrint::Form_Activate() {
  if (const QScreen* s = screen()) {
    setGeometry(s->availableGeometry());
  }
  picture1_->setGeometry(rect());
  // Example: if pixels(16) is 16 and the button is 160 wide on a 1024-wide panel, right is 848, so
  // the buttons stand at x 848 and the scroll area spans x 16 to 832.
  const int margin = style_.pixels(16);
  const int right = picture1_->width() - command9_->width() - margin;
  command9_->move(right, margin);
  command8_->move(right, margin + command9_->height() + style_.pixels(12));
  scroll_->setGeometry(margin, margin, right - 2 * margin, picture1_->height() - 2 * margin);
  drawPreview();
}

void frmPrint::setUpPreview() {
  setup_ = printing::pageSetup(check2_->isChecked(), false);
  preview_ = printing::previewSurface(setup_);
  showPreview();
}

void frmPrint::drawPreview() {
  // The box is set first on purpose: if the shared orientation differs, the toggled signal runs
  // setUpPreview, so setup_ below already has the new page size; if it matches, no signal fires
  // and setup_ stays.
  check2_->setChecked(state_.printSettings.portrait == 1);
  // The page is cleared before every drawing.
  preview_ = printing::previewSurface(setup_);
  {
    // The painter and the PrintPage that refers to it live only in this block, so painting has
    // ended before the image is turned into a pixmap.
    QPainter painter(&preview_);
    painter.setRenderHint(QPainter::Antialiasing);
    printing::PrintPage page(painter, setup_);
    printing::drawSheet(page, state_);
  }
  showPreview();
}

void frmPrint::showPreview() {
  picture2_->setPixmap(QPixmap::fromImage(preview_));
  picture2_->resize(preview_.size());
}

void frmPrint::Command9_Click() {
  check2_->setChecked(state_.printSettings.portrait == 1);
  const bool portrait = check2_->isChecked();
  // Print mode stays ticked for the whole job and is cleared afterwards, whether printing succeeds
  // or fails.
  check1_->setChecked(true);
  auto job = services_.printer.begin(
      this, QStringLiteral("問題プリント"),
      portrait ? platform::PageOrientation::Portrait : platform::PageOrientation::Landscape);
  if (!job) {
    services_.dialogs.warning(this, QStringLiteral("印刷"), job.error().message);
  } else if (QPainter* painter = *job) {
    {
      // This set-up is given the job's device, so page units span this job's paper; the page is
      // destroyed before end() is called.
      printing::PrintPage page(*painter, printing::pageSetup(portrait, true, painter->device()));
      printing::drawSheet(page, state_);
    }
    // A status that tests true carries the message of a failed finish.
    if (Status ended = services_.printer.end()) {
      services_.dialogs.warning(this, QStringLiteral("印刷"), ended->message);
    }
  }
  check1_->setChecked(false);
  // The preview is set up and drawn again so that it shows what was just printed.
  setUpPreview();
  drawPreview();
}

void frmPrint::Command8_Click() {
  close();
}

void frmPrint::closeEvent(QCloseEvent* event) {
  services_.printer.abandon();
  QWidget::closeEvent(event);
}

}  // namespace tavelo
