#pragma once

#include "features/reports/ReportOutput.h"
#include "features/reports/ReportsState.h"
#include "model/Clock.h"
#include "model/Vessel.h"

#include <QLocale>

// The export the reports centre makes of `type` for `vessel` of the store, with the filters `state`
// holds, in the user's locale and the calendar's zone, at the clock's present moment.
inline reports::ReportRequest centreRequest(reports::ReportType type, reports::ExportFormat format,
    const AppViewModel &vm, const Vessel &vessel, const reports::ReportsState &state)
{
    reports::ReportRequest request;
    request.report = type;
    request.format = format;
    request.vesselID = vessel.id;
    request.vesselName = vessel.name;
    request.exportDate = Clock::now();
    request.locale = QLocale();
    request.timeZone = Clock::timeZone();
    request.state = &state;
    request.vm = &vm;
    return request;
}
