// The steps of the registers: ship documents, contacts, equipment, voyage plans, saved waypoints
// and subscriptions.

#include "cloud/rows/SBContactRow.h"
#include "cloud/rows/SBDocumentRow.h"
#include "cloud/rows/SBEquipmentRow.h"
#include "cloud/rows/SBSavedWaypointRow.h"
#include "cloud/rows/SBSubscriptionAccountRow.h"
#include "cloud/rows/SBVoyagePlanRow.h"
#include "cloud/sync/SyncTableStep.h"
#include "cloud/sync/SyncTableStepMaker.h"

using namespace Qt::Literals::StringLiterals;

// Returns steps that have not run yet, keyed by label. The sequence in which they are inserted
// means nothing, since a hash does not keep it; what counts is that each label occurs once,
// because a second insert under it would overwrite the first.
QHash<QString, SyncSteps::Step> SyncSteps::registerSteps(SyncManager &m, const QString &userID)
{
    QHash<QString, Step> steps;
    // The callback starts the download of the files that the records name. It gets its own list,
    // so the call does not depend on the collection staying unchanged.
    steps.insert(u"documents"_s,
        SyncTable::makeStep<ShipDocument, SBDocumentRow>(m, userID,
            {u"documents"_s, u"⬆️ syncDocuments: uploading "_s, QString(), QString()},
            [](SyncManager &sm, QList<ShipDocument> documents) { downloadMissingShipDocuments(sm, documents); }));
    steps.insert(u"contacts"_s,
        SyncTable::makeStep<ShipContact, SBContactRow>(
            m, userID, {u"contacts"_s, u"⬆️ syncContacts: uploading "_s, QString(), QString()}));
    steps.insert(u"equipment"_s,
        SyncTable::makeStep<EquipmentItem, SBEquipmentRow>(
            m, userID, {u"equipment"_s, u"⬆️ syncEquipment: uploading "_s, QString(), QString()}));
    // The texts are told apart by position alone, so an unused one must stay as an empty QString:
    // without it the sort order would move into the place of the pull text.
    steps.insert(u"voyageplans"_s,
        SyncTable::makeStep<VoyagePlan, SBVoyagePlanRow>(m, userID,
            {u"voyageplans"_s, u"⬆️ syncVoyagePlans: uploading "_s, QString(), u"date_created.desc"_s}));
    steps.insert(u"waypoints"_s,
        SyncTable::makeStep<SavedWaypoint, SBSavedWaypointRow>(m, userID,
            {u"waypoints"_s, u"⬆️ syncSavedWaypoints: uploading "_s, u"🧭 saved waypoints: pulled "_s,
                u"name.asc"_s}));
    steps.insert(u"subscriptions"_s,
        SyncTable::makeStep<SubscriptionAccount, SBSubscriptionAccountRow>(m, userID,
            {u"subscriptions"_s, u"⬆️ syncSubscriptions: uploading "_s, u"💳 subscriptions: "_s, QString()}));
    return steps;
}
