#pragma once

#include "model/GuestProfile.h"

#include <QCollator>

// The order of guests by name, shared by the guest list and the reports: the last name followed
// directly by the first name (no separator, no trimming, the title not used), compared by the
// user's locale without regard to letter case. Equal keys are not "before" each other, so a
// stable sort keeps their stored order.
namespace GuestNameOrder {

// The key a guest is sorted by.
QString key(const GuestProfile &guest);

// A collator for the current locale that ignores letter case.
QCollator collator();

} // namespace GuestNameOrder

// True when `a` is listed before `b`.
bool nameSortsBefore(const GuestProfile &a, const GuestProfile &b, const QCollator &collator = GuestNameOrder::collator());
