#pragma once

#include "model/VoyagePlan.h"

#include <QByteArray>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QLocale>
#include <QString>

// One plan as a landscape PDF: a summary page with the totals, the fuel cards and an overview
// of the active legs, then a page per active leg with its timing, fuel and waypoints. Tables
// that do not fit continue on further pages, inside the margins.
namespace VoyagePlanPDF {

// Legs with a distance or fuel taken on, in plan order.
QList<VoyageLeg> activeLegs(const VoyagePlan &plan);
// Pages the document has: the summary and its continuations, then each leg's.
int pageCount(const VoyagePlan &plan);
// The text cut by whole characters with "…" to `maxWidth` points in `font`; "…" when not even
// one character fits, empty for no room at all.
QString fitText(const QString &text, const QFont &font, double maxWidth);
// 12° 30.000′ S, the minutes as `locale` writes numbers.
QString formatDegreesMinutes(double value, bool isLatitude, const QLocale &locale = QLocale());

QByteArray render(const VoyagePlan &plan, const QString &vesselName, const QDateTime &exportedAt);

} // namespace VoyagePlanPDF
