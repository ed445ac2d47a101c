/*
 * Draws and prints a results graph for chosen students and levels, and prints pupil reports and a
 * class summary. The student chooser List2 and the level chooser List3 drive Command24_Click,
 * which draws once per chosen student and sets graphStudent before each drawing. draw first
 * refreshes results through a hook, then builds one GraphBand per selected level and paints the
 * bands onto surface_, which the event filter copies onto Picture12. Every printout goes through
 * printJob, which begins a printer job, runs a drawing callback, and abandons the job when the
 * callback returns an error. Each hook may be empty.
 */
#include "hub/graph_panel.h"

#include "core/screen_style.h"
#include "core/shared_state.h"
#include "core/widgets/controls.h"
#include "core/widgets/lines_view.h"
#include "hub/list_fields.h"
#include "hub/report_pages.h"
#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "storage/file_names.h"
#include "storage/roster.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>

#include <array>

namespace tavelo::hub {

namespace {

// The screen is taken as 96 dots per inch; draw scales this by the style factor to set the
// surface's resolution.
constexpr double kScreenDpi = 96;

// The student of a chooser line: the number after its last "/".
int chooserStudent(const QString& line) {
  // For "name/12" this gives 12. Without a "/", lastIndexOf gives -1, so the whole line is parsed,
  // and text that is not a number gives 0.
  return line.mid(line.lastIndexOf(u'/') + 1).toInt();
}

}  // namespace

GraphPanel::GraphPanel(QWidget* hub, SharedState& state, platform::Services& services, Hooks hooks)
    : QFrame(hub),
      state_(state),
      style_(state.screenScale),
      services_(services),
      hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("Picture11"));
  setFrameShape(QFrame::Box);
  setGeometry(style_.twipRect(120, 1740, 15120, 9660));
  fillBackground(this, Qt::white);

  picture12_ = addPanel(this, QStringLiteral("Picture12"), style_.twipRect(60, 60, 12000, 9540),
                        QFrame::NoFrame);
  // Lets this panel paint Picture12 from surface_ in eventFilter.
  picture12_->installEventFilter(this);
  list2_ =
      new LinesView(this, QStringLiteral("List2"), style_.twipRect(60, 60, 4200, 9540), font());
  // Several students can be chosen; Command24_Click draws them in turn.
  list2_->setSelectionMode(QAbstractItemView::MultiSelection);
  list2_->hide();
  connect(list2_, &QAbstractItemView::clicked, this, [this] { List2_Click(); });

  addLabel(this, QStringLiteral("Label27"), QStringLiteral("ﾚﾍﾞﾙ"),
           style_.twipRect(12180, 60, 1200, 360));
  list3_ = new QListWidget(this);
  list3_->setObjectName(QStringLiteral("List3"));
  list3_->setSelectionMode(QAbstractItemView::MultiSelection);
  list3_->setGeometry(style_.twipRect(12180, 420, 1200, 3600));
  connect(list3_, &QListWidget::itemClicked, this, [this] { List3_Click(); });

  const std::array<QString, 2> captions{QStringLiteral("表示"), QStringLiteral("印刷")};
  for (int k = 0; k < 2; ++k) {
    QPushButton* b =
        addButton(this, controlName("Command24", k), captions[static_cast<std::size_t>(k)],
                  style_.twipRect(13500, 420 + k * 600, 1500, 480));
    connect(b, &QPushButton::clicked, this, [this, k] { Command24_Click(k); });
    // The print button is kept so setTeacher can show or hide it with the two report buttons.
    if (k == 1) command24Print_ = b;
  }
  command25_ = addButton(this, QStringLiteral("Command25"), QStringLiteral("他の人のデータを見る"),
                         style_.twipRect(12180, 4200, 2820, 480));
  connect(command25_, &QPushButton::clicked, this, [this] { Command25_Click(); });
  // The printed reports for parents and the class; teachers only, like printing the graph.
  command30_ = addButton(this, QStringLiteral("Command30"), QStringLiteral("個人成績表"),
                         style_.twipRect(12180, 5400, 2820, 480));
  connect(command30_, &QPushButton::clicked, this, [this] { Command30_Click(); });
  command31_ = addButton(this, QStringLiteral("Command31"), QStringLiteral("クラス一覧"),
                         style_.twipRect(12180, 6000, 2820, 480));
  connect(command31_, &QPushButton::clicked, this, [this] { Command31_Click(); });
  QPushButton* back = addButton(this, QStringLiteral("Command18"), QStringLiteral("戻る"),
                                style_.twipRect(13500, 8940, 1500, 540));
  connect(back, &QPushButton::clicked, this, [this] { Command18_Click(); });
  // The teacher-only buttons start hidden until setTeacher(true).
  setTeacher(false);
  hide();
}

void GraphPanel::setTeacher(bool teacher) {
  for (QPushButton* b : {command24Print_, command30_, command31_}) b->setVisible(teacher);
}

void GraphPanel::fillChoosers() {
  // The roster file as it is now: a pupil added since the name list was built is there too.
  const QString path = state_.dataRoot + storage::rosterFileName();
  // On a read error, the student chooser is emptied and the error's message is shown as a warning.
  if (auto roster = storage::readRosterFile(path)) {
    list2_->lines().setLines(studentChooserLines(state_, *roster));
  } else {
    list2_->lines().clear();
    services_.dialogs.warning(this, state_.programTitle, roster.error().message);
  }
  list3_->clear();
  // Row r of the level chooser holds level r + 1.
  for (int level = 1; level <= state_.levelCount; ++level) list3_->addItem(QString::number(level));
  graphStudent = state_.studentIndex;
}

void GraphPanel::Command17_Click() {
  // The choosers are filled on the first opening only, while the level list is still empty.
  if (list3_->count() == 0) fillChoosers();
  graphStudent = state_.studentIndex;
  list2_->hide();
  command25_->show();
  // With no student chosen, the drawing goes to the current student.
  list2_->clearSelection();
  // Preselects the first three levels, or every level when there are fewer.
  for (int row = 0; row < std::min(3, list3_->count()); ++row) list3_->item(row)->setSelected(true);
  graphBaseFontSize = 6;
  graphLevelOffset = 1;
  draw(0);
}

void GraphPanel::Command25_Click() {
  command25_->hide();
  list2_->show();
}

void GraphPanel::List2_Click() {
  Command24_Click(0);
}

void GraphPanel::List3_Click() {
  // Clicks on the level list draw only while the panel is shown.
  if (isVisible()) Command24_Click(0);
}

void GraphPanel::Command24_Click(int k) {
  const std::vector<int> chosen = list2_->selectedRows();
  // With no chosen student, draws graphStudent as it stands.
  if (chosen.empty()) {
    draw(k);
    return;
  }
  // Each draw repaints the same surface, so the screen ends up showing the last chosen student.
  // With k = 1, each student becomes a separate print job. Every pass also calls refreshResults
  // again.
  for (int row : chosen) {
    graphStudent = chooserStudent(list2_->line(row));
    draw(k);
  }
}

void GraphPanel::Command18_Click() {
  hide();
}

std::vector<GraphBand> GraphPanel::chosenBands() const {
  std::vector<GraphBand> bands;
  // An out-of-range student gives no bands, so the graph is drawn empty.
  if (!validStudent(graphStudent)) return bands;
  const QDateTime now = services_.clock.now();
  // The current moment as a day serial plus the fraction of the day, for the band figures.
  const double nowSerial = platform::daySerial(now.date()) + platform::dayFraction(now.time());
  const bool passes =
      storage::gradeMatches(gradeFilter(), storage::gradeNumber(state_, graphStudent));
  const QString name = state_.rosterNames[static_cast<std::size_t>(graphStudent)].trimmed();
  for (int j = 1; j <= list3_->count(); ++j) {
    if (!list3_->item(j - 1)->isSelected()) continue;
    // With graphLevelOffset 1, chooser row j maps to level j; with 2, row 1 maps to level 2.
    const int level = j + graphLevelOffset - 1;
    // break rather than continue: the first level beyond range ends the list, even if rows further
    // down are selected.
    if (level > state_.levelCount || !validLevel(level)) break;
    GraphBand band;
    band.studentName = name;
    band.title = state_.programTitle + QStringLiteral(" ") +
                 state_.levelNames[static_cast<std::size_t>(level)];
    band.figures = bandFigures(state_, level, graphStudent, passes, nowSerial);
    // Without the ranks hook, the band keeps the ranks that bandFigures produced.
    if (hooks_.ranks) band.figures.ranks = hooks_.ranks(level, graphStudent);
    bands.push_back(std::move(band));
  }
  return bands;
}

void GraphPanel::draw(int k) {
  // Puts the panel back at its fixed place on the hub before every drawing.
  move(style_.twips(120), style_.twips(1740));
  // Drills made on other computers since the hub was built are drawn too.
  if (hooks_.refreshResults && !hooks_.refreshResults()) return;
  if (k == 1) {
    print();
    return;
  }
  const std::vector<GraphBand> bands = chosenBands();
  surface_ = QImage(picture12_->size(), QImage::Format_RGB32);
  // The graph's fonts grow with the screens.
  const int dotsPerMeter = qRound(kScreenDpi * style_.factor() / 0.0254);
  surface_.setDotsPerMeterX(dotsPerMeter);
  surface_.setDotsPerMeterY(dotsPerMeter);
  surface_.fill(Qt::white);
  QPainter painter(&surface_);
  // Not a printer target. The page-break callback only clears the image, so a graph that overflows
  // continues on the same blank surface.
  GraphSurface target{painter, QSizeF(surface_.size()), false, graphBaseFontSize, [&] {
                        surface_.fill(Qt::white);
                        return Status{};
                      }};
  (void)drawGraph(target, bands);
  painter.end();
  raise();
  show();
  // Schedules the paint that eventFilter serves from surface_.
  picture12_->update();
}

void GraphPanel::print() {
  const std::vector<GraphBand> bands = chosenBands();
  printJob(QStringLiteral("成績グラフ"), platform::PageOrientation::Portrait,
           [&](QPainter& painter) {
             QPaintDevice& page = *painter.device();
             // The printed graph always uses base font size 6, whatever graphBaseFontSize holds.
             GraphSurface target{painter, QSizeF(page.width(), page.height()), true, 6,
                                 [this] { return services_.printer.newPage(); }};
             return drawGraph(target, bands);
           });
}

void GraphPanel::printJob(const QString& title, platform::PageOrientation orientation,
                          const std::function<Status(QPainter&)>& draw) {
  const auto failed = [this](const QString& text) {
    services_.dialogs.warning(this, QStringLiteral("印刷"), text);
  };
  auto begun = services_.printer.begin(this, title, orientation);
  if (!begun) {
    failed(begun.error().message);
    return;
  }
  QPainter* painter = *begun;
  // A successful begin with no painter means the user cancelled; nothing is shown.
  if (painter == nullptr) return;  // cancelled
  // A Status that holds a value is a failure; the half-drawn job is abandoned before the warning.
  if (Status s = draw(*painter)) {
    services_.printer.abandon();
    failed(s->message);
    return;
  }
  // Ending the job can fail too, and that failure is reported the same way.
  if (Status s = services_.printer.end()) failed(s->message);
}

std::vector<int> GraphPanel::chosenStudents() const {
  std::vector<int> students;
  for (int row : list2_->selectedRows()) students.push_back(chooserStudent(list2_->line(row)));
  if (students.empty()) students.push_back(graphStudent);
  return students;
}

QString GraphPanel::gradeFilter() const {
  return hooks_.gradeFilter ? hooks_.gradeFilter() : QStringLiteral("全学年");
}

void GraphPanel::Command30_Click() {
  const QDateTime now = services_.clock.now();
  std::vector<PupilReport> reports;
  // Every report is built before printing, from one clock reading.
  for (int student : chosenStudents()) reports.push_back(pupilReport(state_, student, now));
  printJob(QStringLiteral("個人成績表"), platform::PageOrientation::Portrait,
           [&](QPainter& painter) -> Status {
             const NextPage nextPage = [this] { return services_.printer.newPage(); };
             for (std::size_t k = 0; k < reports.size(); ++k) {
               // Every pupil's report starts on a page of its own.
               if (k > 0) {
                 if (Status s = nextPage()) return s;
               }
               const PupilReport& report = reports[k];
               if (Status s = drawPupilReport(painter, report, pupilReportBands(state_, report),
                                              nextPage)) {
                 return s;
               }
             }
             return std::nullopt;
           });
}

void GraphPanel::Command31_Click() {
  // The summary is built from the grade filter and the clock before the job begins.
  const ClassSummary summary = classSummary(state_, gradeFilter(), services_.clock.now());
  printJob(
      QStringLiteral("クラス一覧"), platform::PageOrientation::Landscape, [&](QPainter& painter) {
        return drawClassSummary(painter, summary, [this] { return services_.printer.newPage(); });
      });
}

bool GraphPanel::eventFilter(QObject* watched, QEvent* event) {
  // Paints white first so an empty surface_ leaves a blank area. Returning true stops Picture12's
  // own painting.
  if (watched == picture12_ && event->type() == QEvent::Paint) {
    QPainter painter(picture12_);
    painter.fillRect(picture12_->rect(), Qt::white);
    if (!surface_.isNull()) painter.drawImage(0, 0, surface_);
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace tavelo::hub
