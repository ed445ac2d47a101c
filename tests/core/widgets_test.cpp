#include "core/name_label.h"
#include "core/widgets/controls.h"
#include "core/widgets/lines_view.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <ostream>

// Failures show texts as text.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace tavelo {
namespace {

using namespace Qt::Literals::StringLiterals;

// A name too long for its label is painted cut, but read out and shown as a tooltip whole.
TEST(NameLabel, AScreenReaderHearsTheWholeName) {
  QWidget screen;
  auto* label = new QLabel(&screen);
  label->setGeometry(0, 0, 80, 20);
  const QString name = u"小１ 寿限無寿限無五劫の擦り切れ海砂利水魚の水"_s;
  showName(label, name);
  EXPECT_TRUE(label->text().endsWith(u'…'));
  EXPECT_EQ(label->toolTip(), name);
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->text(QAccessible::Name), name);
  // A shorter name replaces it everywhere.
  showName(label, u"林"_s);
  EXPECT_EQ(label->text(), u"林"_s);
  EXPECT_EQ(read->text(QAccessible::Name), u"林"_s);
}

// Lines are written when they are shown or read, never all of a long list at once; a screen
// reader reads each line's text.
TEST(LinesView, WritesOnlyTheLinesItShowsAndReadsThemOut) {
  QWidget screen;
  screen.resize(300, 300);
  auto* view = new LinesView(&screen, u"List1"_s, QRect(0, 0, 300, 200), QFont());
  int written = 0;
  view->lines().setLines(100000, [&](int row) {
    ++written;
    return u"行 %1"_s.arg(row);
  });
  screen.show();
  QApplication::processEvents();
  EXPECT_EQ(view->count(), 100000);
  EXPECT_GT(written, 0);
  EXPECT_LT(written, 1000);
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
  ASSERT_NE(list, nullptr);
  QAccessibleTableInterface* table = list->tableInterface();
  ASSERT_NE(table, nullptr);
  QAccessibleInterface* cell = table->cellAt(99999, 0);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Name), u"行 99999"_s);

  // Choosing and taking out a line: the lines below move up, the view keeps its place.
  view->setCurrentRow(5);
  EXPECT_EQ(view->currentRow(), 5);
  EXPECT_EQ(view->selectedRows(), std::vector<int>{5});
  view->lines().removeLine(5, [](int row) { return u"行 %1"_s.arg(row < 5 ? row : row + 1); });
  EXPECT_EQ(view->count(), 99999);
  EXPECT_EQ(view->line(5), u"行 6"_s);
  view->clearChoice();
  EXPECT_EQ(view->currentRow(), -1);
  EXPECT_TRUE(view->selectedRows().empty());
}

TEST(HeldChoices, AChoiceMadeWhileHeldIsPutBackUnseen) {
  QWidget panel;
  auto* a = new QRadioButton(&panel);
  auto* b = new QRadioButton(&panel);
  auto* box = new QComboBox(&panel);
  box->addItems({u"全学年"_s, u"小１"_s});
  a->setChecked(true);
  HeldChoices held({a, b}, {box});
  held.hold();
  int toggles = 0;
  QObject::connect(a, &QRadioButton::toggled, [&] { ++toggles; });
  QObject::connect(b, &QRadioButton::toggled, [&] { ++toggles; });
  b->click();
  box->setCurrentIndex(1);
  toggles = 0;
  held.putBack();
  EXPECT_TRUE(a->isChecked());
  EXPECT_FALSE(b->isChecked());
  EXPECT_EQ(box->currentIndex(), 0);
  EXPECT_EQ(toggles, 0);
}

}  // namespace
}  // namespace tavelo
