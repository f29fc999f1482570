#pragma once

#include "model/BunkeringRecord.h"
#include "model/GMDSSTestLog.h"
#include "model/GuestProfile.h"
#include "model/MarpolRecord.h"
#include "model/ServiceLog.h"
#include "model/ShipContact.h"
#include "model/ShipsLogEntry.h"
#include "model/SubscriptionAccount.h"
#include "model/VoyagePlan.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The fixed orders in which the reports list their records. Every one is a stable sort in place
// under a strict "goes before" test, so records whose keys tie keep the order they were passed in
// (for the reports: the store's order after the report's own filtering).
//
// Texts compare in one of two ways, each order says which:
// - plain order: canonically composed code points one by one (`plainKey`), case-sensitive and
//   independent of the locale, so "AV & IT" goes before "Appliance";
// - caseless order: the user's locale, ignoring letter case and nothing else (no numeric
//   ordering, so "Captain 10" goes before "Captain 2").
namespace reports {

enum class DateOrder { oldestFirst, newestFirst };

// By completion date. Ties keep their order in both directions, so newest first is not the exact
// reverse of oldest first.
void sortServiceLogsByDate(QList<ServiceLog> &logs, DateOrder order);
// By the category's text in plain order (not by the category's place in the list); one
// category's logs keep their order.
void sortServiceLogsByCategory(QList<ServiceLog> &logs);
// Highest own cost first (the parts are not added); a log without a cost counts as 0.
void sortServiceLogsByCostHighestFirst(QList<ServiceLog> &logs);
// The order a service history report takes from the centre's sort setting, compared exactly:
// "dateAsc" oldest first, "category", "costDesc", and any other text (the default "dateDesc"
// included) newest first.
void sortServiceLogs(QList<ServiceLog> &logs, const QString &sortBy);

// Newest first by the record's one date (a voyage plan's creation date).
void sortByDateNewestFirst(QList<MarpolRecord> &records);
void sortByDateNewestFirst(QList<GMDSSTestLog> &records);
void sortByDateNewestFirst(QList<VoyagePlan> &plans);
void sortBunkeringNewestFirst(QList<BunkeringRecord> &records);
void sortShipsLogNewestFirst(QList<ShipsLogEntry> &entries);

// A copy ordered newest first; the list passed in is left as it is.
template <typename Record>
QList<Record> sortedByDateNewestFirst(QList<Record> records)
{
    sortByDateNewestFirst(records);
    return records;
}

// One row of a report table that mixes open items with closed ones, dated for its place in the
// table. An open item without a due date has no date and sorts after every dated row.
struct DatedRow {
    std::optional<QDateTime> date;
    QStringList cells;
};
// Later date first; rows without a date last; ties keep their order.
void sortDatedRowsNewestFirst(QList<DatedRow> &rows);
// The rows' cells in order, the dates dropped.
QList<QStringList> rowsOfDatedRows(const QList<DatedRow> &rows);

// By `ShipContact::displayName()` in caseless order.
void sortContactsByDisplayName(QList<ShipContact> &contacts);
// Accounts with a renewal date first, earlier first (equal dates keep their order); then the
// undated ones by service name in caseless order.
void sortSubscriptionsByRenewal(QList<SubscriptionAccount> &accounts);
// By last name followed directly by first name, in caseless order.
void sortGuestsByName(QList<GuestProfile> &guests);
// Ascending in caseless order.
void sortStringsCaseInsensitive(QStringList &texts);

} // namespace reports
