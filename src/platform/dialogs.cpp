/*
 * Implements the Dialogs interface with Qt's static message boxes and file dialogs, each call
 * blocking until the user answers. The questions return true only for Yes or Ok. The file pickers
 * return nullopt when Qt gives back an empty path, as it does on cancel. Filter lists are joined
 * with ";;", the separator Qt's file dialogs expect.
 */
#include "platform/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include <algorithm>

namespace tavelo::platform {

void MessageBoxDialogs::information(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::information(parent, title, text);
}

void MessageBoxDialogs::warning(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::warning(parent, title, text);
}

void MessageBoxDialogs::critical(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::critical(parent, title, text);
}

bool MessageBoxDialogs::askYesNo(QWidget* parent, const QString& title, const QString& text) {
  return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

bool MessageBoxDialogs::askOkCancel(QWidget* parent, const QString& title, const QString& text) {
  // Cancel is the default button, so pressing Enter does not confirm.
  return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Cancel) == QMessageBox::Ok;
}

std::optional<Dialogs::SaveChoice> MessageBoxDialogs::chooseSaveFile(QWidget* parent,
                                                                     const QString& title,
                                                                     const QString& suggested,
                                                                     const QStringList& filters) {
  // Preselects the first filter (empty when there are none); QFileDialog writes the filter the
  // user ended on back into `selected`.
  QString selected = filters.value(0);
  const QString path = QFileDialog::getSaveFileName(parent, title, suggested,
                                                    filters.join(QStringLiteral(";;")), &selected);
  if (path.isEmpty()) return std::nullopt;
  // indexOf gives -1 when the returned filter text matches none of `filters`, for instance with an
  // empty list; std::max turns that into 0.
  return SaveChoice{path, std::max(0, static_cast<int>(filters.indexOf(selected)))};
}

std::optional<QString> MessageBoxDialogs::chooseOpenFile(QWidget* parent, const QString& title,
                                                         const QStringList& filters) {
  const QString path =
      QFileDialog::getOpenFileName(parent, title, QString(), filters.join(QStringLiteral(";;")));
  if (path.isEmpty()) return std::nullopt;
  return path;
}

}  // namespace tavelo::platform
