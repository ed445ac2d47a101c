#pragma once

#include "hub/reports.h"
#include "platform/result.h"

#include <functional>

class QPainter;

namespace tavelo::hub {

// Starts the next page of the print job; an Error ends the drawing.
using NextPage = std::function<Status()>;

// Draws one pupil report on an A4 portrait page of painter's device: the heading and the
// table in page units through the printing layer, then the graph bands of the levels with
// the graph's own routine below the table (three to a page, further pages headed by the
// pupil's name).
Status drawPupilReport(QPainter& painter, const PupilReport& report,
                       const std::vector<GraphBand>& bands, const NextPage& nextPage);

// Class summary rows that fit on one A4 landscape page under the header.
int summaryRowsPerPage();

// Draws the class summary on A4 landscape pages, the heading and the table header repeated
// on every page.
Status drawClassSummary(QPainter& painter, const ClassSummary& summary, const NextPage& nextPage);

}  // namespace tavelo::hub
