// The steps of people and compliance: crew, guests, calendar events, ISM records, MARPOL records
// and GMDSS test logs.

#include "cloud/rows/SBCalendarEventRow.h"
#include "cloud/rows/SBCrewMemberRow.h"
#include "cloud/rows/SBGMDSSTestLogRow.h"
#include "cloud/rows/SBGuestProfileRow.h"
#include "cloud/rows/SBISMRecordRow.h"
#include "cloud/rows/SBMarpolRecordRow.h"
#include "cloud/sync/SyncTableStep.h"
#include "cloud/sync/SyncTableStepMaker.h"

using namespace Qt::Literals::StringLiterals;

// Each table gets its step from the same template, so the entries differ only in their types,
// their texts and whether a callback follows up attached files. A new table needs a label of its
// own, as inserting an existing one would replace that step.
QHash<QString, SyncSteps::Step> SyncSteps::peopleSteps(SyncManager &m, const QString &userID)
{
    QHash<QString, Step> steps;
    // The last text is where the other entries name a sort order; left empty, as here, list()
    // sends no order parameter.
    steps.insert(u"crew"_s,
        SyncTable::makeStep<CrewMember, SBCrewMemberRow>(m, userID,
            {u"crew"_s, u"⬆️ syncCrew: uploading "_s, u"🔄 crew: "_s, QString()},
            [](SyncManager &sm, QList<CrewMember> crew) { downloadMissingCertAttachments(sm, crew); }));
    steps.insert(u"guests"_s,
        SyncTable::makeStep<GuestProfile, SBGuestProfileRow>(m, userID,
            {u"guests"_s, u"⬆️ syncGuests: uploading "_s, u"🔄 guests: "_s, QString()},
            [](SyncManager &sm, QList<GuestProfile> guests) { downloadMissingGuestDocuments(sm, guests); }));
    // The earliest start date comes first here, while the other dated tables of this function run
    // from the latest back.
    steps.insert(u"calevents"_s,
        SyncTable::makeStep<CalendarEvent, SBCalendarEventRow>(m, userID,
            {u"calevents"_s, u"⬆️ syncCalendarEvents: uploading "_s, u"📅 calendar events: "_s,
                u"start_date.asc"_s}));
    steps.insert(u"ism"_s,
        SyncTable::makeStep<ISMRecord, SBISMRecordRow>(m, userID,
            {u"ism"_s, u"⬆️ syncISMRecords: uploading "_s, u"🛟 ism records: "_s, u"completed_date.desc"_s}));
    // The upload text is empty for this table and the next one, but both have a text for the pull.
    steps.insert(u"marpol"_s,
        SyncTable::makeStep<MarpolRecord, SBMarpolRecordRow>(
            m, userID, {u"marpol"_s, QString(), u"🛢 marpol records: "_s, u"date.desc"_s}));
    steps.insert(u"gmdss"_s,
        SyncTable::makeStep<GMDSSTestLog, SBGMDSSTestLogRow>(
            m, userID, {u"gmdss"_s, QString(), u"📻 gmdss test logs: "_s, u"date.desc"_s}));
    return steps;
}
