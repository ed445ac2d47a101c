/*
 * Builds and moves one level's column of widgets on the hub. make lays out the rows downward from
 * the frame's top: the number and clickable name, then the start button with a hidden read-only
 * red entry in the same rectangle, the header and count halves, and the pass-window line. A list
 * fills the space down to the criteria line, which is anchored to the frame's bottom. moveTo
 * shifts the column sideways, hidePracticeRows hides the rows below the start row, and showCounts
 * rewrites the count texts from the statistics.
 */
#include "hub/level_column.h"

#include "core/screen_style.h"
#include "core/shared_state.h"
#include "core/widgets/controls.h"
#include "core/widgets/lines_view.h"
#include "hub/column_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavelo::hub {

namespace {

// Rows of a column, top to bottom.
constexpr int kTitleRowHeight = 480;
constexpr int kStartRowHeight = 600;
constexpr int kHeaderRowHeight = 330;
constexpr int kCountRowHeight = 360;
constexpr int kPassRowHeight = 360;
constexpr int kCriteriaRowHeight = 390;

}  // namespace

LevelColumn LevelColumn::make(QWidget* hub, const ScreenStyle& style, const SharedState& state,
                              const ColumnFrame& frame, int i, std::function<void()> onTitle,
                              std::function<void()> onStart) {
  const double w = frame.width;
  // The level number takes the left fifth of the title row and the name the rest; the header and
  // count rows split into halves.
  const double numberWidth = 0.2 * w;
  const double half = w / 2;
  const double top1 = frame.top;
  const double top2 = top1 + kTitleRowHeight;
  const double top3 = top2 + kStartRowHeight;
  const double top4 = top3 + kHeaderRowHeight;
  const double top5 = top4 + kCountRowHeight;
  const double top6 = top5 + kPassRowHeight;
  // The criteria row sits 60 twips above the frame's bottom, so the list above it takes whatever
  // height is left.
  const double top7 = frame.bottom - 60 - kCriteriaRowHeight;
  // Columns are numbered from 1 and sit side by side; with w = 1000 and i = 3, the column starts
  // at left + 2000.
  const double x = frame.left + (i - 1) * w;
  const auto label = [&](const char* name, double left, double top, double width, double height) {
    // Each widget is named from its base name and the column index.
    return addLabel(hub, controlName(name, i), {}, style.twipRect(left, top, width, height));
  };

  LevelColumn c;
  c.label1 = label("Label1", x, top1, numberWidth, kTitleRowHeight);
  c.label1->setText(QString::number(i));
  c.label1->setAlignment(Qt::AlignCenter);
  c.label1->setFont(style.gothic(14, true));
  c.label3 = new ClickLabel(hub, std::move(onTitle));
  c.label3->setObjectName(controlName("Label3", i));
  c.label3->setGeometry(style.twipRect(x + numberWidth, top1, w - numberWidth, kTitleRowHeight));
  c.label3->setText(state.levelNames[i]);
  c.label3->setToolTip(state.levelNames[i]);
  c.label3->setFont(style.gothic(14, true));
  c.label3->setCursor(Qt::PointingHandCursor);

  // The & marks the digit after it as the button's keyboard shortcut.
  c.command4 = addButton(hub, controlName("Command4", i), QStringLiteral("ｽﾀｰﾄ(&%1)").arg(i),
                         style.twipRect(x, top2, w, kStartRowHeight), style.gothic(13, true));
  QObject::connect(c.command4, &QPushButton::clicked, hub, std::move(onStart));

  // The entry covers the same rectangle as the start button and starts hidden, so only one of the
  // two shows in that row.
  c.text1 = new QLineEdit(hub);
  c.text1->setObjectName(controlName("Text1", i));
  c.text1->setGeometry(style.twipRect(x, top2, w, kStartRowHeight));
  c.text1->setReadOnly(true);
  c.text1->setAlignment(Qt::AlignCenter);
  c.text1->setFont(style.gothic(13, true));
  c.text1->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
  c.text1->hide();

  c.label9 = label("Label9", x, top3, half, kHeaderRowHeight);
  c.label10 = label("Label10", x + half, top3, half, kHeaderRowHeight);
  c.label14 = label("Label14", x, top4, half, kCountRowHeight);
  c.label15 = label("Label15", x + half, top4, half, kCountRowHeight);
  for (QLabel* l : {c.label9, c.label10, c.label14, c.label15}) {
    l->setAlignment(Qt::AlignCenter);
  }
  c.label8 = label("Label8", x, top5, w, kPassRowHeight);
  c.label8->setAlignment(Qt::AlignCenter);
  // Only recorded levels get a pass-window line, here for the current student.
  if (state.levelRecorded[i] == 1) {
    c.label8->setText(passWindowLine(state, state.studentIndex, i));
  }

  c.list5 = new LinesView(hub, controlName("List5", i),
                          style.twipRect(x, top6, w, top7 - top6 - 30), style.list(10));
  // Raised so the list draws above any sibling it overlaps.
  c.list5->raise();

  c.label7 = label("Label7", x, top7, w, kCriteriaRowHeight);
  c.label7->setAlignment(Qt::AlignCenter);
  c.label7->setFont(style.gothic(9));
  c.label7->setText(criteriaLine(state, i));

  // These two buttons get no geometry and stay hidden.
  c.command3 = new QPushButton(QStringLiteral("成績表示"), hub);
  c.command3->setObjectName(controlName("Command3", i));
  c.command3->hide();
  c.command2 = new QPushButton(QStringLiteral("タイム初期化"), hub);
  c.command2->setObjectName(controlName("Command2", i));
  c.command2->hide();
  return c;
}

void LevelColumn::moveTo(const ScreenStyle& style, double x, double width) const {
  // Only x changes; each widget keeps its y.
  const int left = style.twips(x);
  for (QWidget* w :
       {static_cast<QWidget*>(list5), static_cast<QWidget*>(command4), static_cast<QWidget*>(text1),
        static_cast<QWidget*>(label1), static_cast<QWidget*>(label7), static_cast<QWidget*>(label8),
        static_cast<QWidget*>(label9), static_cast<QWidget*>(label14)}) {
    w->move(left, w->y());
  }
  // Uses the same offsets as make: the name at a fifth of the width, and the right halves at half
  // the width.
  label3->move(style.twips(x + 0.2 * width), label3->y());
  label10->move(style.twips(x + width / 2), label10->y());
  label15->move(style.twips(x + width / 2), label15->y());
}

void LevelColumn::hidePracticeRows() const {
  for (QWidget* w :
       {static_cast<QWidget*>(list5), static_cast<QWidget*>(label7), static_cast<QWidget*>(label8),
        static_cast<QWidget*>(label14), static_cast<QWidget*>(label15),
        static_cast<QWidget*>(label9), static_cast<QWidget*>(label10)}) {
    w->hide();
  }
}

void LevelColumn::showCounts(const SharedState& state, int student, int level) const {
  // label15 shows the all-time line and label14 today's line, matching their places in the count
  // row.
  label15->setText(soFarLine(state, student, level));
  label14->setText(todayLine(state, student, level));
  // The pass-window line follows the statistics too, so that a drill just finished counts.
  if (state.levelRecorded[level] == 1) {
    label8->setText(passWindowLine(state, student, level));
  }
}

}  // namespace tavelo::hub
