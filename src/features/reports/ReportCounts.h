#pragma once

#include "features/reports/ReportCatalog.h"

#include <QtGlobal>

class AppViewModel;

namespace reports {

struct ReportsState;

// How many records the chosen report covers, as the centre shows it before an export: the size of
// the report's own selection for the centre's vessel (`ReportsState::effectiveVesselID`), so that
// the file holds what was counted. Without a centre vessel every vessel-bound report counts 0,
// while voyage plans count the plans of every vessel. The vessel summary counts 1 while the
// centre has a vessel record; the trip report counts the passages the picker offers and the guest
// report the vessel's guests; subscriptions count every account not archived, the full fleet
// every vessel.
//
// The yard reports count the rows their export holds: the periods, or the work orders (one budget
// row each) or punch-list items the yard filters let through, of the vessel their export is for
// (the centre's vessel, else the first of the fleet).
//
// One pass over one or two lists; nothing is copied or sorted.
qint64 recordCount(ReportType type, const ReportsState &state, const AppViewModel &vm);

} // namespace reports
