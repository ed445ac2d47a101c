// Qt's own dialogs speak Japanese once the programs' start-up has loaded Qt's catalogue.
#include "platform/translations.h"
#include "platform/dialogs.h"
#include "platform/printer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace tavelo::platform {
namespace {

// Every text a person reads in a window: buttons, labels, group titles, without the
// access key marks.
QStringList textsOf(const QWidget& window) {
  // Button texts, label texts and group titles are gathered from every descendant widget, since
  // findChildren searches the whole tree, so the buttons of a dialog's button box are included.
  QStringList texts;
  for (const auto* button : window.findChildren<QAbstractButton*>()) texts.append(button->text());
  for (const auto* label : window.findChildren<QLabel*>()) texts.append(label->text());
  for (const auto* group : window.findChildren<QGroupBox*>()) texts.append(group->title());
  for (QString& text : texts) text.remove(u'&');
  // Empty texts, such as those of icon-only labels, are dropped, so an empty result means no
  // readable window was found.
  texts.removeAll(QString());
  return texts;
}

// Opens a dialog through `open`, reads the texts of the modal window it shows, then
// closes it.
QStringList textsOfModal(const std::function<void()>& open) {
  QStringList texts;
  // The timer has to be queued before open() runs, because open() does not return until the dialog
  // is closed. The zero-delay timer then fires from inside the dialog's own event loop, and
  // closing the dialog lets open() return.
  QTimer::singleShot(0, [&texts] {
    // If no modal window is active when the timer fires, texts stays empty, which the tests report
    // as no dialog shown.
    if (QWidget* modal = QApplication::activeModalWidget()) {
      texts = textsOf(*modal);
      modal->close();
    }
  });
  open();
  return texts;
}

class QtJapanese : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty result is taken to mean the catalogue could not be loaded, so the test is skipped
    // rather than failed.
    if (installQtJapanese().isEmpty()) {
      GTEST_SKIP() << "Qt's Japanese catalogue qtbase_ja.qm is not installed "
                      "(Debian package qt6-translations-l10n)";
    }
  }
  // Every dialog case opens its dialog through this one MessageBoxDialogs object.
  MessageBoxDialogs dialogs_;
};

// What each dialog must show and which of Qt's English texts must be gone.
struct DialogCase {
  const char* name;
  std::function<void(Dialogs&)> open;
  QStringList japanese;
  QStringList english;
};

TEST_F(QtJapanese, DialogsAndTheirButtonsAreJapanese) {
  QTemporaryDir dir;
  const std::vector<DialogCase> cases = {
      {"yes/no question",
       [](Dialogs& d) {
         d.askYesNo(nullptr, QStringLiteral("確認"), QStringLiteral("続けますか"));
       },
       {QStringLiteral("はい"), QStringLiteral("いいえ")},
       {QStringLiteral("Yes"), QStringLiteral("No")}},
      {"OK/cancel question",
       [](Dialogs& d) {
         d.askOkCancel(nullptr, QStringLiteral("消去"), QStringLiteral("本当に消去しますか"));
       },
       {QStringLiteral("キャンセル")},
       {QStringLiteral("Cancel")}},
      {"save-file dialog",
       [&dir](Dialogs& d) {
         // The suggested file lies in a temporary folder that is removed afterwards. Because the
         // dialog is closed rather than confirmed, it only needs a path to show.
         d.chooseSaveFile(nullptr, QStringLiteral("CSVに書き出す"), dir.path() + "/成績.csv",
                          {QStringLiteral("CSV (*.csv)")});
       },
       {QStringLiteral("保存"), QStringLiteral("キャンセル")},
       {QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Look in:"),
        QStringLiteral("File name:"), QStringLiteral("Files of type:")}},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList texts = textsOfModal([&] { c.open(dialogs_); });
    ASSERT_FALSE(texts.isEmpty()) << "no dialog was shown";
    for (const QString& word : c.japanese) {
      // filter() matches substrings, so a Japanese word inside a longer button or label text still
      // counts as present.
      EXPECT_FALSE(texts.filter(word).isEmpty())
          << word.toStdString() << " missing from " << texts.join(u'|').toStdString();
    }
    for (const QString& word : c.english) {
      // contains() needs the whole text to match, so only a text that is exactly the English word
      // counts as left untranslated.
      EXPECT_FALSE(texts.contains(word)) << word.toStdString();
    }
  }
}

TEST_F(QtJapanese, PrintDialogIsJapanese) {
  DialogPrinter printer;
  const QStringList texts = textsOfModal([&printer] {
    EXPECT_EQ(printer.begin(nullptr, QStringLiteral("グラフ"), PageOrientation::Portrait).value(),
              nullptr);  // closed, so cancelled
  });
  ASSERT_FALSE(texts.isEmpty()) << "no print dialog was shown";
  EXPECT_FALSE(texts.filter(QStringLiteral("印刷")).isEmpty()) << texts.join(u'|').toStdString();
  EXPECT_FALSE(texts.filter(QStringLiteral("キャンセル")).isEmpty());
  // What a teacher saw in English before.
  for (const char* english : {"Printer", "Name:", "Properties", "Location:", "Type:",
                              "Output file:", "Options >>", "Print", "Cancel"}) {
    EXPECT_FALSE(texts.contains(QString::fromLatin1(english))) << english;
  }
}

TEST_F(QtJapanese, TextFieldContextMenuIsJapanese) {
  QLineEdit field;
  // createStandardContextMenu hands ownership of a new menu to the caller; the unique_ptr deletes
  // it when the test ends.
  const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    // Separators carry no text and are skipped; access key marks are removed just as they are for
    // dialog texts.
    if (!action->isSeparator()) texts.append(action->text().remove(u'&'));
  }
  ASSERT_FALSE(texts.isEmpty());
  // The Japanese Undo entry shows that the line edit's own menu was translated, not only the
  // dialogs.
  EXPECT_FALSE(texts.filter(QStringLiteral("元に戻す")).isEmpty())
      << texts.join(u'|').toStdString();
  EXPECT_FALSE(texts.contains(QStringLiteral("Paste")));
}

}  // namespace
}  // namespace tavelo::platform
