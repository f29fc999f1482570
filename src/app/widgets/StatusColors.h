#pragma once

#include <QColor>

// The three status colours the task list, the home dashboard and the record books share, and the
// mapping from the colour names the records keep ("red", "orange", ...) to colours.
namespace StatusColors {

const QColor &statusRed();
const QColor &statusAmber();
const QColor &statusGreen();

// The colour of a platform colour name kept by a record; gray for an unknown name.
QColor named(const QString &name);

} // namespace StatusColors
