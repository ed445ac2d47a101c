#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace tavelo::platform {

// Modal message boxes. Only screens call these.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
  virtual void warning(QWidget* parent, const QString& title, const QString& text) = 0;
  virtual void critical(QWidget* parent, const QString& title, const QString& text) = 0;
  // true for Yes.
  virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
  // OK and Cancel; true for OK. A service without such a box asks yes or no.
  virtual bool askOkCancel(QWidget* parent, const QString& title, const QString& text) {
    return askYesNo(parent, title, text);
  }

  // The file a person chose to write, and which of the offered kinds (index into filters).
  struct SaveChoice {
    QString path;
    int filter = 0;
  };
  // A save-file dialog starting at `suggested` and offering `filters` ("CSV (*.csv)");
  // nothing when cancelled. A service without file dialogs never chooses a file.
  virtual std::optional<SaveChoice> chooseSaveFile(QWidget* parent, const QString& title,
                                                   const QString& suggested,
                                                   const QStringList& filters) {
    (void)parent, (void)title, (void)suggested, (void)filters;
    return std::nullopt;
  }
  // An open-file dialog for a file to read; nothing when cancelled. A service without file
  // dialogs never chooses a file.
  virtual std::optional<QString> chooseOpenFile(QWidget* parent, const QString& title,
                                                const QStringList& filters) {
    (void)parent, (void)title, (void)filters;
    return std::nullopt;
  }
};

class MessageBoxDialogs final : public Dialogs {
 public:
  void information(QWidget* parent, const QString& title, const QString& text) override;
  void warning(QWidget* parent, const QString& title, const QString& text) override;
  void critical(QWidget* parent, const QString& title, const QString& text) override;
  bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;
  bool askOkCancel(QWidget* parent, const QString& title, const QString& text) override;
  std::optional<SaveChoice> chooseSaveFile(QWidget* parent, const QString& title,
                                           const QString& suggested,
                                           const QStringList& filters) override;
  std::optional<QString> chooseOpenFile(QWidget* parent, const QString& title,
                                        const QStringList& filters) override;
};

}  // namespace tavelo::platform
