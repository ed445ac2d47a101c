/*
 * Draws two printed reports through a PrintPage whose coordinates run 0..10000 across and down the
 * drawing area. The pupil report puts a heading and a table of level rows on its first page, then
 * the graph bands, three to a page, below it. The class summary is landscape and is split into
 * pages of summaryRowsPerPage rows, each with its own heading and header row. Before each further
 * page the caller's nextPage runs, and a status it returns stops drawing and is passed back, as is
 * a status from drawGraph.
 */
#include "hub/report_pages.h"

#include "printing/print_page.h"

#include <QPaintDevice>
#include <QPainter>

#include <array>

namespace tavelo::hub {

namespace {

// Colours as the printing layer takes them: 24-bit values with red in the low byte.
constexpr double kBlack = 0;
constexpr double kHeaderFill = 0xDDDDDD;
constexpr double kStripeFill = 0xF4F4F4;
constexpr double kClearedFill = 0xC8F0FF;  // pale yellow
constexpr int kSolid = 0;
constexpr int kTransparent = 1;

// Page units (0..10000 across and down the drawing area).
constexpr int kLeft = 300;
constexpr int kRight = 9700;

// One framed table cell with its text centred, shrunk when it would not fit.
void cell(printing::PrintPage& page, int x1, int y1, int x2, int y2, const QString& text, int size,
          double fill = 0, bool filled = false) {
  // A filled cell uses the solid style with the given fill; otherwise the fill colour is still
  // passed, but the style is transparent.
  page.ラベル文字3(x1, y1, x2, y2, kBlack, fill, filled ? kSolid : kTransparent, 1, text, kBlack,
                   size, 1);
}

// Pupil report (portrait).
constexpr int kPupilTableTop = 1650;
constexpr int kPupilRowHeight = 330;
// The widths add up to 9400, so the table runs from kLeft at 300 to kRight at 9700.
constexpr std::array<int, 9> kPupilColumns{1400, 950, 1250, 1000, 1000, 1000, 950, 1000, 850};

void pupilHeading(printing::PrintPage& page, const PupilReport& report) {
  page.文字(kLeft, 150, report.siteName, 11);
  page.文字(7000, 150, report.date, 11);
  page.文字(kLeft, 450, QStringLiteral("個人成績表"), 22);
  page.文字(kLeft, 1000,
            report.gradeLabel + QStringLiteral("　") + report.name + QStringLiteral("　さん"), 17);
  page.ライン(kLeft, 1480, kRight, 1480, 2, kBlack);
}

// Draws the table and returns the page units just below it.
int pupilTable(printing::PrintPage& page, const PupilReport& report) {
  const QStringList header = pupilReportHeader();
  int y = kPupilTableTop;
  const auto row = [&](const QStringList& cells, bool isHeader, bool cleared) {
    int x = kLeft;
    for (std::size_t c = 0; c < kPupilColumns.size(); ++c) {
      const int x2 = x + kPupilColumns[c];
      const bool fill = isHeader || cleared;
      // Header cells are filled grey and cleared levels pale, while other rows stay unfilled. A
      // row with fewer cells than columns gets empty cells.
      cell(page, x, y, x2, y + kPupilRowHeight, cells.value(static_cast<qsizetype>(c)), 9,
           isHeader ? kHeaderFill : kClearedFill, fill);
      x = x2;
    }
    y += kPupilRowHeight;
  };
  row(header, true, false);
  for (const PupilLevelRow& r : report.rows) row(pupilReportCells(r), false, r.cleared);
  // An empty report still gets its header row, followed by a note that there is no record yet.
  if (report.rows.empty()) {
    page.文字(kLeft, y + 100, QStringLiteral("まだ記録がありません。"), 11);
    y += 400;
  }
  page.文字(kLeft, y + 60,
            QStringLiteral("最近の回数: 合格を判定する期間（日数）の回数　順位: 名簿の全員の中で"
                           "　◎合格: 合格の基準に達したレベル"),
            7);
  // Leaves room for the footnote written 60 units below the table.
  return y + 300;
}

}  // namespace

Status drawPupilReport(QPainter& painter, const PupilReport& report,
                       const std::vector<GraphBand>& bands, const NextPage& nextPage) {
  QPaintDevice& device = *painter.device();
  const printing::PageSetup setup = printing::pageSetup(true, true, &device);
  printing::PrintPage page(painter, setup);
  pupilHeading(page, report);
  const int below = pupilTable(page, report);
  // Without bands, the report is the single table page.
  if (bands.empty()) return std::nullopt;

  // The bands fill the rest of each page, three to a page: the graph's routine draws into
  // that part as if it were a page of its own. Further pages are headed by the pupil.
  constexpr std::size_t kBandsPerPage = 3;
  for (std::size_t first = 0; first < bands.size(); first += kBandsPerPage) {
    int top = below;
    if (first > 0) {
      // The next page is asked for before its heading is drawn, and a status from it ends the
      // report.
      if (Status s = nextPage()) return s;
      page.文字(kLeft, 150, report.siteName, 11);
      page.文字(7000, 150, report.date, 11);
      page.文字(kLeft, 450,
                QStringLiteral("個人成績表（続き）　") + report.gradeLabel + QStringLiteral("　") +
                    report.name + QStringLiteral("　さん"),
                15);
      // Continuation pages have a shorter heading, so their graph starts at 1000 instead of below
      // the table.
      top = 1000;
    }
    const std::vector<GraphBand> onPage(
        bands.begin() + static_cast<std::ptrdiff_t>(first),
        bands.begin() + static_cast<std::ptrdiff_t>(std::min(bands.size(), first + kBandsPerPage)));
    // The page-unit top is turned into device coordinates and the painter is moved there, so the
    // graph draws from its own origin into the space left down to the device's bottom edge.
    // restore undoes the move before the next page's heading.
    const double y = printing::toTarget(setup, 0, top).y();
    painter.save();
    painter.translate(0, y);
    GraphSurface surface{painter, QSizeF(device.width(), device.height() - y), true, 6, {}};
    Status drawn = drawGraph(surface, onPage);
    painter.restore();
    if (drawn) return drawn;
  }
  return std::nullopt;
}

namespace {

// Class summary (landscape).
constexpr int kSummaryTableTop = 1050;
constexpr int kSummaryRowHeight = 220;
constexpr int kSummaryTableBottom = 9550;
constexpr int kGradeWidth = 600;
constexpr int kNameWidth = 2000;

void summaryHeading(printing::PrintPage& page, const ClassSummary& summary, int pageNumber,
                    int pages) {
  page.文字(kLeft, 150, QStringLiteral("クラス一覧"), 18);
  page.文字(kLeft, 650,
            summary.siteName + QStringLiteral("　") + summary.gradeFilter + QStringLiteral("　") +
                summary.date,
            10);
  page.文字(8900, 650, QStringLiteral("%1 / %2 ページ").arg(pageNumber).arg(pages), 10);
}

}  // namespace

int summaryRowsPerPage() {
  // One header row is taken off the table height: (9550 - 1050 - 220) / 220 gives 37 pupil rows
  // per page, rounded down.
  return (kSummaryTableBottom - kSummaryTableTop - kSummaryRowHeight) / kSummaryRowHeight;
}

Status drawClassSummary(QPainter& painter, const ClassSummary& summary, const NextPage& nextPage) {
  const printing::PageSetup setup = printing::pageSetup(false, true, painter.device());
  printing::PrintPage page(painter, setup);
  const int levels = static_cast<int>(summary.levelNames.size());
  // The level columns share what the grade and name columns leave, 6800 units, which is 850 each
  // for 8 levels. With no levels the width is 0, which avoids a division by zero.
  const int levelWidth = levels == 0 ? 0 : (kRight - kLeft - kGradeWidth - kNameWidth) / levels;
  const std::vector<PageRows> pages =
      summaryPages(static_cast<int>(summary.rows.size()), summaryRowsPerPage());
  const int pageCount = static_cast<int>(pages.size());
  for (int p = 0; p < pageCount; ++p) {
    if (p > 0) {
      // nextPage is called only before the pages after the first.
      if (Status s = nextPage()) return s;
    }
    summaryHeading(page, summary, p + 1, pageCount);
    int y = kSummaryTableTop;
    const auto row = [&](const QString& grade, const QString& name, const QStringList& cells,
                         const std::vector<bool>& cleared, double fill, bool filled) {
      cell(page, kLeft, y, kLeft + kGradeWidth, y + kSummaryRowHeight, grade, 8, fill, filled);
      const int nameLeft = kLeft + kGradeWidth;
      cell(page, nameLeft, y, nameLeft + kNameWidth, y + kSummaryRowHeight, name, 8, fill, filled);
      for (int l = 0; l < levels; ++l) {
        const int x = nameLeft + kNameWidth + l * levelWidth;
        const bool isCleared =
            cleared.size() > static_cast<std::size_t>(l) && cleared[static_cast<std::size_t>(l)];
        // A cleared level is filled pale even on an unstriped row; a short row gets empty cells.
        cell(page, x, y, x + levelWidth, y + kSummaryRowHeight, cells.value(l), 8,
             isCleared ? kClearedFill : fill, filled || isCleared);
      }
      y += kSummaryRowHeight;
    };
    // The header row passes no cleared flags, so every level heading is grey.
    row(QStringLiteral("学年"), QStringLiteral("名前"), summary.levelNames, {}, kHeaderFill, true);
    for (int r = pages[static_cast<std::size_t>(p)].first;
         r < pages[static_cast<std::size_t>(p)].end; ++r) {
      const SummaryRow& pupil = summary.rows[static_cast<std::size_t>(r)];
      QStringList cells;
      std::vector<bool> cleared;
      for (const SummaryCell& c : pupil.cells) {
        cells.append(summaryCellText(c));
        cleared.push_back(c.cleared);
      }
      // The stripe follows the row's index in the whole summary rather than on the page, so it
      // runs on across page breaks.
      row(pupil.gradeLabel, pupil.name, cells, cleared, kStripeFill, r % 2 == 1);
    }
    page.文字(kLeft, kSummaryTableBottom + 80,
              QStringLiteral("数字: 今までの回数 / ポイント　◎: 合格したレベル　－: 記録なし"), 8);
  }
  return std::nullopt;
}

}  // namespace tavelo::hub
