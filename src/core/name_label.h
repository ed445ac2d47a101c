#pragma once

#include <QString>

class QLabel;

namespace tavelo {

// Shows a name (a student's, a site's) in a label without running under its neighbours:
// what does not fit the label's width is painted cut with "…"; the whole name is the label's
// tooltip and the name a screen reader reads. The label keeps doing so when its size or font
// changes later.
void showName(QLabel* label, const QString& name);

}  // namespace tavelo
