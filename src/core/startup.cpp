/*
 * Provides the start-up screen, a waiting screen, the version dialog, the season colour and the
 * version text. Firstfrm shows a drawn splash picture. startUp shows the window, seeds the random
 * generator, fills in the era date, stores the season colour in the shared state and starts a 100
 * ms timer. The timer's first tick stops it, fits state.screenScale to the primary screen and
 * calls the hand-over callback. frmver lays itself out in twips at state.screenScale as it stands
 * when the dialog is built.
 */
#include "core/startup.h"

#include "core/geometry.h"
#include "core/screen_style.h"
#include "core/shared_state.h"
#include "core/version.h"
#include "core/widgets/controls.h"
#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/random.h"
#include "platform/services.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace tavelo {

namespace {

// The 640 x 480 splash picture, drawn rather than shipped.
QPixmap splashPicture(const QString& title) {
  QPixmap pixmap(640, 480);
  QPainter p(&pixmap);
  // The vertical gradient runs the full 480 px height, from sky blue at the top to pale yellow at
  // the bottom.
  QLinearGradient sky(0, 0, 0, 480);
  sky.setColorAt(0, QColor(120, 190, 255));
  sky.setColorAt(1, QColor(255, 245, 200));
  p.fillRect(pixmap.rect(), sky);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor colours[] = {QColor(255, 120, 120), QColor(255, 200, 80), QColor(120, 220, 140),
                            QColor(150, 150, 255)};
  // Four discs of radius 45 sit 120 px apart at x 140, 260, 380 and 500, with y 300. Each number's
  // 90 px box starts 45 px left of and above its disc's centre, so the digit is centred on the
  // disc.
  for (int i = 0; i < 4; ++i) {
    p.setBrush(colours[i]);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(140 + i * 120, 300), 45, 45);
    p.setPen(Qt::white);
    p.setFont(gothicFont(28));
    p.drawText(QRect(95 + i * 120, 255, 90, 90), Qt::AlignCenter, QString::number(i + 1));
  }
  p.setPen(QColor(40, 60, 120));
  p.setFont(gothicFont(48));
  p.drawText(QRect(0, 80, 640, 120), Qt::AlignCenter, title);
  return pixmap;
}

}  // namespace

QColor seasonColourForMonth(int month) {
  // Any month outside 1..12 also falls to the default light green.
  switch (month) {
    case 1:
    case 2:
      return {255, 128, 0};
    case 6:
    case 7:
    case 8:
      return {0, 192, 192};
    case 9:
    case 10:
    case 11:
      return {192, 64, 0};
    default:  // 3, 4, 5 and 12
      return {192, 255, 192};
  }
}

QString versionText() {
  // For example, version 1.0.0 gives "Version1.0.0", with no space.
  return QStringLiteral("Version%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionPatch);
}

Firstfrm::Firstfrm(SharedState& state, platform::Services& services, std::function<void()> handOver,
                   QWidget* parent)
    : QWidget(parent),
      state_(state),
      services_(services),
      handOver_(std::move(handOver)),
      label5_(new QLabel(this)),
      timer1_(new QTimer(this)) {
  setObjectName(QStringLiteral("Firstfrm"));
  setWindowTitle(QStringLiteral("Tavelo"));
  // The height is the 480 px picture plus 80 px for the row of labels at y 490.
  setFixedSize(640, 560);
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("Picture1"));
  picture->setGeometry(0, 0, 640, 480);
  picture->setPixmap(splashPicture(QStringLiteral("Tavelo")));
  auto* label1 = new QLabel(QStringLiteral("Just a moment, please."), this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setGeometry(20, 490, 300, 30);
  label1->setFont(gothicFont(14));
  label5_->setObjectName(QStringLiteral("Label5"));
  label5_->setGeometry(320, 490, 300, 30);
  label5_->setFont(gothicFont(14));
  label5_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(100);
  timer1_->setSingleShot(false);
  // The timer is only connected here; startUp starts it.
  connect(timer1_, &QTimer::timeout, this, [this] { onTimer(); });
}

void Firstfrm::startUp() {
  show();
  // Pending events are processed so the window can paint before the date and seed work; the second
  // call does the same for the date label.
  services_.events.processPending();
  const QDateTime now = services_.clock.now();
  // Two starts within the same second of the day get the same random sequence.
  services_.random.seed(static_cast<std::uint32_t>(platform::secondsSinceMidnight(now.time())));
  label5_->setText(platform::eraDateText(now.date()));
  state_.seasonColour = seasonColourForMonth(now.date().month());
  services_.events.processPending();
  timer1_->start();
}

void Firstfrm::onTimer() {
  // Stopped first, so the hand-over runs once even if it takes longer than the interval.
  timer1_->stop();
  // The scale is fitted at the first tick, after the window has been shown, so a window manager
  // may already have framed it.
  fitScreenScale();
  handOver_();
}

void Firstfrm::fitScreenScale() {
  // This window is framed like the hub: the title bar the window manager gave it is height
  // the framed screens lose (none without a window manager, or before it has told).
  const QScreen* primary = QGuiApplication::primaryScreen();
  // With no primary screen, screenScale keeps its previous value, 1.0 unless a test set it.
  if (primary == nullptr) return;
  // For example, an available area of 1920 x 1040 with a 30 px title bar leaves 1010, and
  // min(1920/1024, 1010/768) gives about 1.315.
  state_.screenScale =
      fittingScale(primary->availableGeometry().size(), frameGeometry().height() - height());
}

BASEFRM::BASEFRM(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BASEFRM"));
  setWindowTitle(QStringLiteral("Tavelo"));
  resize(480, 160);
  auto* label = new QLabel(QStringLiteral("Just a moment, please."), this);
  label->setObjectName(QStringLiteral("Label19"));
  label->setAlignment(Qt::AlignCenter);
  label->setFont(gothicFont(26.25));
  // The label covers the 480 x 160 area as it is at construction; it is not refitted if the window
  // is resized later.
  label->setGeometry(rect());
}

frmver::frmver(const SharedState& state, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmver"));
  setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  const ScreenStyle style(state.screenScale);
  // 6000 x 3600 twips is 400 x 240 design pixels before scaling, so a scale of 1.5 gives 600 x
  // 360.
  setFixedSize(style.twips(6000), style.twips(3600));
  setFont(style.gothic(10));
  addLabel(this, QStringLiteral("Label1"), state.programTitle, style.twipRect(600, 300, 4800, 500),
           style.gothic(18));
  addLabel(this, QStringLiteral("Label2"), versionText(), style.twipRect(600, 900, 4800, 400));
  addLabel(this, QStringLiteral("Label4"), QStringLiteral("Palvenor"),
           style.twipRect(600, 1400, 4800, 400));
  addLabel(this, QStringLiteral("Label5"),
           QStringLiteral("順番を覚えて、順番どおりにクリックしよう。"),
           style.twipRect(600, 1900, 4800, 400));
  auto* ok = new QPushButton(QStringLiteral("O.K."), this);
  ok->setObjectName(QStringLiteral("Command1"));
  ok->setGeometry(style.twipRect(2250, 2600, 1500, 500));
  ok->setDefault(true);
  // As the default button, O.K. also accepts the dialog on Enter.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tavelo
