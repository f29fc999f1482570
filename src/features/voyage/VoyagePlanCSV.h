#pragma once

#include "model/VoyagePlan.h"

#include <QString>

// The plan as a small report a spreadsheet opens: title, fuel configuration, one line per leg and
// the summary with the GO / NO-GO verdict. Lines end with a line feed (none after the last); a
// cell holding a comma, quote, CR or LF is quoted, so ports such as "Nassau, Bahamas" keep their
// column.
namespace VoyagePlanCSV {
// Numbers are written as the C locale writes them, whatever the desktop's locale.
QString text(const VoyagePlan &plan, const QString &vesselName);
// The shortest text that reads back as the number, with ".0" on whole numbers ("250.0", "12.5").
QString plain(double value);
} // namespace VoyagePlanCSV
