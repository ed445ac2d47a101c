#include "core/name_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

namespace tavelo {

namespace {

// Keeps the whole name of one label and fits it again whenever the label's width or font
// changes.
class NameFitter final : public QObject {
 public:
  explicit NameFitter(QLabel* label) : QObject(label), label_(label) {
    setObjectName(QStringLiteral("nameFitter"));
    label->installEventFilter(this);
  }

  void show(const QString& name) {
    name_ = name;
    // Only the painting is cut: a screen reader reads the whole name, as the tooltip shows it.
    label_->setToolTip(name);
    label_->setAccessibleName(name);
    fit();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == label_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
      fit();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void fit() {
    const int room = label_->contentsRect().width() - 2 * label_->margin();
    const QString shown = QFontMetrics(label_->font()).elidedText(name_, Qt::ElideRight, room);
    if (label_->text() != shown) label_->setText(shown);
  }

  QLabel* label_;
  QString name_;
};

}  // namespace

void showName(QLabel* label, const QString& name) {
  // Only a NameFitter carries this name.
  QObject* found =
      label->findChild<QObject*>(QStringLiteral("nameFitter"), Qt::FindDirectChildrenOnly);
  auto* fitter = found != nullptr ? static_cast<NameFitter*>(found) : new NameFitter(label);
  fitter->show(name);
}

}  // namespace tavelo
