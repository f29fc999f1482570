/*
 * Builds a whole fleet in one call of makeFleetCollections: the core from makeFleetDataSet first,
 * then one loop for each further collection, drawing from one generator with a fixed seed. As the
 * draws share one stream, the order of the loops is part of the data: one more draw in an early
 * loop changes the values drawn after it. The further records that name a vessel take its id,
 * dealt out in turn over the five vessels. Core dates hang on a fixed day, the other dates on the
 * moment of the run.
 */
#pragma once

// The fleet of the window benchmarks: bench_store's data set (FleetDataSet.h: 5 vessels, 20,000
// tasks, 100,000 service records, 5,000 ship's log entries) with the other per-record collections a
// fleet of that size keeps (crew, guests, equipment, documents, bunkering, ISM checks, calendar
// events, yard periods, and with `everyCollection` contacts, voyage plans, waypoints, MARPOL and
// GMDSS entries, subscriptions and vessel profiles), all times `scale`. With `photos`, one task in
// 200, one guest in 20 and every vessel profile name a photo (`photoFiles` lists them by bucket
// and object path, as the cloud keeps them under the account).

#include "FleetDataSet.h"

#include "model/BunkeringRecord.h"
#include "model/CalendarEvent.h"
#include "model/CrewMember.h"
#include "model/EquipmentItem.h"
#include "model/GMDSSTestLog.h"
#include "model/GuestProfile.h"
#include "model/ISMRecord.h"
#include "model/JsonCoding.h"
#include "model/MarpolRecord.h"
#include "model/SavedWaypoint.h"
#include "model/ShipContact.h"
#include "model/ShipDocument.h"
#include "model/SubscriptionAccount.h"
#include "model/VesselProfile.h"
#include "model/VoyagePlan.h"
#include "model/YardPeriod.h"
#include "store/ISMCheckLibrary.h"

#include <QDateTime>
#include <QList>
#include <QRandomGenerator>

// The other collections at 1x; each grows with the scale.
struct ExtraCounts {
    // Multiplied by the scale, except for workOrdersPerPeriod, whose total grows through the
    // periods: 5 vessels x 4 periods x 100 orders make 2,000 orders at 1x, and 8 periods per
    // vessel make 4,000 at 2x.
    int crew = 250, guests = 1'000, equipment = 2'500, documents = 1'000, bunkering = 2'000, ismRecords = 5'000,
        calendarEvents = 2'000, yardPeriodsPerVessel = 4, workOrdersPerPeriod = 100;
    // With `everyCollection` only.
    int contacts = 500, voyagePlans = 100, waypoints = 500, marpol = 1'000, gmdss = 1'000, subscriptions = 50;
    // The zeros fill the fields in the order of their declaration, one each; a field added without
    // a further zero here would keep its default count. The core fleet and, with
    // `everyCollection`, the five vessel profiles do not depend on these counts and are made all
    // the same.
    static ExtraCounts none() { return {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }
};

struct FleetCollections {
    FleetDataSet core;
    QList<CrewMember> crew;
    QList<GuestProfile> guests;
    QList<EquipmentItem> equipment;
    QList<ShipDocument> documents;
    QList<BunkeringRecord> bunkering;
    QList<ISMRecord> ismRecords;
    QList<CalendarEvent> events;
    QList<ShipContact> contacts;
    QList<VoyagePlan> voyagePlans;
    QList<SavedWaypoint> waypoints;
    QList<MarpolRecord> marpol;
    QList<GMDSSTestLog> gmdss;
    QList<SubscriptionAccount> subscriptions;
    QList<VesselProfile> vesselProfiles;
    QList<YardPeriod> yardPeriods; // every vessel's
    struct PhotoFile {
        QString bucket;
        QString path; // under the account folder: "<record id>/<name>"; a guest photo's own path
    };
    QList<PhotoFile> photoFiles;
    // Work orders live inside their yard periods, so they are summed separately; certifications,
    // parts used and photo files are not counted. The default counts at 1x give 140,775 records,
    // or 143,930 with `everyCollection`.
    qsizetype recordCount() const
    {
        qsizetype orders = 0;
        for (const YardPeriod &period : yardPeriods)
            orders += period.workOrders.size();
        return core.vessels.size() + core.tasks.size() + core.logs.size() + core.shipsLog.size() + crew.size()
            + guests.size() + equipment.size() + documents.size() + bunkering.size() + ismRecords.size()
            + events.size() + contacts.size() + voyagePlans.size() + waypoints.size() + marpol.size() + gmdss.size()
            + subscriptions.size() + vesselProfiles.size() + yardPeriods.size() + orders;
    }
};

// `photos` takes no draw from the generator, so the drawn values are the same with and without it.
// `photoUser` matters only with `photos`, as the first folder of the guests' paths. A scale of 0
// still leaves the five vessels.
inline FleetCollections makeFleetCollections(
    int scale, const ExtraCounts &counts, bool everyCollection, bool photos, const QString &photoUser = QString())
{
    using namespace Qt::Literals::StringLiterals;
    // The core takes its draws first, so a fresh generator with this seed, given to
    // makeFleetDataSet with the same scale and base, draws the same core values.
    QRandomGenerator rng(7);
    const QDateTime today = QDateTime::currentDateTimeUtc();
    FleetCollections d;
    d.core = makeFleetDataSet(scale, rng, QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC));
    QList<Vessel> &vessels = d.core.vessels;
    // Gives both cases of each setting: three vessels with ISM and two without, and one whose
    // engine hours were last updated 45 days ago against two days for the others. The loop counts
    // on makeFleetDataSet making five vessels at every scale.
    for (int v = 0; v < 5; ++v) {
        vessels[v].useISM = v < 3;
        vessels[v].engineHoursUpdatedAt = today.addDays(v == 4 ? -45 : -2);
    }
    // Deals by index, so the shares are even and no draw is spent. A pattern that repeats at a
    // multiple of five stays on one vessel: every VIP guest (i % 10 == 0) belongs to vessels[0].
    auto vesselOf = [&](int i) { return vessels[i % 5].id; };
    // From `days` before today up to, but not including, `days` after it: for 300, an offset of
    // -25,920,000 to 25,919,999 seconds. The bound is multiplied as int, which holds up to 12,427
    // days.
    auto around = [&](int days) { return today.addSecs(qint64(rng.bounded(2 * days * 86400)) - qint64(days) * 86400); };
    const auto idText = [](const QUuid &id) { return id.toString(QUuid::WithoutBraces).toLower(); };

    if (photos) {
        // Tasks 0, 200, ... 19,800 at 1x, so 100 photos. The task keeps the bare file name, while
        // the listed path puts the task's id before it; both have to use the same `name` to meet.
        for (qsizetype i = 0; i < d.core.tasks.size(); i += 200) {
            MaintenanceTask &task = d.core.tasks[i];
            const QString name = idText(QUuid::createUuid()) + u".jpg"_s;
            task.photoPaths.append(name);
            d.photoFiles.append({u"task_photos"_s, idText(task.id) + u'/' + name});
        }
    }
    for (int i = 0; i < counts.crew * scale; ++i) {
        CrewMember m;
        m.vesselID = vesselOf(i);
        m.firstName = u"Crew"_s;
        m.lastName = u"Member %1"_s.arg(i);
        m.nationality = u"French"_s;
        // BenchAdminBackEnd makes an account from each crew member's address, and the index keeps
        // those addresses apart.
        m.email = u"crew%1@example.org"_s.arg(i);
        m.embarkDate = around(300);
        for (int c = 0; c < 3; ++c) {
            CrewCertification cert;
            cert.customName = u"STCW Basic Safety %1"_s.arg(c);
            // The range reaches both ways, so about half of the certificates have run out by the
            // day of the run.
            cert.expiryDate = around(400);
            m.certifications.append(cert);
        }
        d.crew.append(std::move(m));
    }
    for (int i = 0; i < counts.guests * scale; ++i) {
        GuestProfile g;
        g.vesselID = vesselOf(i);
        g.firstName = u"Guest"_s;
        g.lastName = u"Number %1"_s.arg(i);
        g.nationality = u"Italian"_s;
        g.isVIP = i % 10 == 0;
        g.likes = u"Fresh fruit, sunset cruises"_s;
        // One draw serves both times, so a guest's record starts out as never changed since it was
        // created.
        g.createdAt = g.updatedAt = around(300);
        if (photos && i % 20 == 0) {
            // Guest photos are stored under the path the record names, in the user's folder.
            g.photoPath = photoUser + u'/' + idText(g.id) + u".jpg"_s;
            d.photoFiles.append({u"guest-documents"_s, g.photoPath});
        }
        d.guests.append(std::move(g));
    }
    const auto systems = allCases<EquipmentSystem>();
    for (int i = 0; i < counts.equipment * scale; ++i) {
        EquipmentItem e;
        e.vesselID = vesselOf(i);
        e.component = u"Component %1"_s.arg(i);
        // Makers repeat every 40 items, a multiple of five, so one maker's items all sit on one
        // vessel: Maker 7 has items 7, 47, 87 and so on, all on vessels[2].
        e.make = u"Maker %1"_s.arg(i % 40);
        e.model = u"M-%1"_s.arg(i % 300);
        e.serialNumber = u"SN%1"_s.arg(100000 + i);
        e.system = systems[i % systems.size()];
        d.equipment.append(std::move(e));
    }
    const auto documentCategories = allCases<DocumentCategory>();
    for (int i = 0; i < counts.documents * scale; ++i) {
        ShipDocument doc;
        doc.vesselID = vesselOf(i);
        doc.title = u"Certificate %1"_s.arg(i);
        doc.category = documentCategories[i % documentCategories.size()];
        // Every third document has no expiry (334 of 1,000 at 1x) and skips this draw, so a
        // document takes one draw or two.
        if (i % 3 != 0)
            doc.expiryDate = around(400);
        doc.dateAdded = around(600);
        d.documents.append(std::move(doc));
    }
    for (int i = 0; i < counts.bunkering * scale; ++i) {
        BunkeringRecord b;
        b.vesselID = vesselOf(i);
        b.supplierName = u"Supplier %1"_s.arg(i % 30);
        b.date = around(700);
        b.port = u"Antibes"_s;
        // 200 to 3,199 gallons, at 3.50 to 5.49 each; dividing by 100.0 keeps the cents that an
        // integer division would drop.
        b.quantityGallons = 200 + rng.bounded(3000);
        b.pricePerGallon = 3.5 + rng.bounded(200) / 100.0;
        b.currency = i % 7 == 0 ? u"EUR"_s : u"USD"_s;
        d.bunkering.append(std::move(b));
    }
    const QList<ISMCheckDefinition> checks = ISMCheckLibrary::builtInChecks();
    for (int i = 0; i < counts.ismRecords * scale; ++i) {
        // Takes the library's checks in turn and needs at least one, as a remainder by zero is
        // undefined. Id and title come from the same definition, so they agree.
        const ISMCheckDefinition &check = checks[i % checks.size()];
        ISMRecord r;
        r.vesselID = vesselOf(i);
        r.checkDefinitionID = check.id;
        r.checkTitle = check.title;
        r.completedDate = around(500);
        r.completedBy = u"Chief officer"_s;
        // Records 0, 17, 34 and so on fail, 295 of 5,000 at 1x. As 17 shares no factor with five,
        // the failures spread over all the vessels.
        r.passed = i % 17 != 0;
        d.ismRecords.append(std::move(r));
    }
    // Events 0, 200, 400 and so on take no draw and start close to the time of the run: event 0 an
    // hour before it, event 1,800 half an hour before. Being multiples of five, they all belong to
    // vessels[0].
    for (int i = 0; i < counts.calendarEvents * scale; ++i) {
        CalendarEvent e;
        e.vesselID = vesselOf(i);
        e.title = u"Event %1"_s.arg(i);
        e.location = u"Port Vauban"_s;
        // A few fall on today, for today's overview.
        e.startDate = i % 200 == 0 ? today.addSecs(-3600 + i % 7200) : around(365);
        d.events.append(std::move(e));
    }
    for (int v = 0; v < 5; ++v) {
        for (int p = 0; p < counts.yardPeriodsPerVessel * scale; ++p) {
            YardPeriod period;
            period.vesselID = vessels[v].id;
            period.name = u"Refit %1"_s.arg(2020 + p);
            period.yardName = u"Chantier Naval"_s;
            period.startDate = around(900);
            for (int w = 0; w < counts.workOrdersPerPeriod; ++w) {
                WorkOrder order;
                order.vesselID = period.vesselID;
                order.yardPeriodID = period.id;
                order.title = u"Work order %1"_s.arg(w);
                order.quotedCost = 1000 + w;
                period.workOrders.append(order);
            }
            // Appended only once its orders are in, because the list takes a copy of the period.
            d.yardPeriods.append(period);
        }
    }
    // The remaining collections draw after those above, so leaving here does not change any value
    // already drawn.
    if (!everyCollection)
        return d;

    const auto roles = allCases<ContactRole>();
    for (int i = 0; i < counts.contacts * scale; ++i) {
        ShipContact c;
        c.vesselID = vesselOf(i);
        c.firstName = u"Contact"_s;
        c.lastName = u"Number %1"_s.arg(i);
        c.company = u"Marine Services %1"_s.arg(i % 50);
        c.role = roles[i % roles.size()];
        c.phone = u"+33 4 93 00 %1"_s.arg(1000 + i % 9000);
        c.port = u"Antibes"_s;
        d.contacts.append(std::move(c));
    }
    for (int i = 0; i < counts.voyagePlans * scale; ++i) {
        VoyagePlan plan;
        plan.vesselID = vesselOf(i);
        plan.planName = u"Passage %1"_s.arg(i);
        plan.fuelTankGallons = 2000;
        plan.defaultEngineBurnGPH = 40;
        d.voyagePlans.append(std::move(plan));
    }
    for (int i = 0; i < counts.waypoints * scale; ++i) {
        SavedWaypoint w;
        w.name = u"Anchorage %1"_s.arg(i);
        // Steps of a thousandth of a degree, from 43.000 to 43.999 north and 7.000 to 7.999 east.
        w.latitude = 43 + rng.bounded(1000) / 1000.0;
        w.longitude = 7 + rng.bounded(1000) / 1000.0;
        w.category = u"Anchorage"_s;
        d.waypoints.append(std::move(w));
    }
    for (int i = 0; i < counts.marpol * scale; ++i) {
        MarpolRecord r;
        r.vesselID = vesselOf(i);
        r.date = around(700);
        r.operationCategory = u"Bilge water"_s;
        r.quantity = u"0.5 m³"_s;
        r.port = u"Antibes"_s;
        r.signedBy = u"Chief engineer"_s;
        d.marpol.append(std::move(r));
    }
    for (int i = 0; i < counts.gmdss * scale; ++i) {
        GMDSSTestLog t;
        t.vesselID = vesselOf(i);
        t.date = around(700);
        t.performedBy = u"Captain"_s;
        d.gmdss.append(std::move(t));
    }
    for (int i = 0; i < counts.subscriptions * scale; ++i) {
        SubscriptionAccount s;
        s.vesselID = vesselOf(i);
        s.serviceName = u"Weather routing %1"_s.arg(i);
        s.provider = u"Provider %1"_s.arg(i % 10);
        s.monthlyCost = 49.0;
        s.renewalDate = around(300);
        d.subscriptions.append(std::move(s));
    }
    // One profile per vessel, whatever the scale and the counts; the vessel's id given to the
    // constructor ties the two together.
    for (int v = 0; v < 5; ++v) {
        VesselProfile profile(vessels[v].id);
        profile.homePort = u"Antibes"_s;
        profile.registrationNumber = u"REG-%1"_s.arg(1000 + v);
        if (photos) {
            profile.photoPath = idText(vessels[v].id) + u".jpg"_s;
            d.photoFiles.append({u"vessel_photos"_s, idText(vessels[v].id) + u"/photo.jpg"_s});
        }
        d.vesselProfiles.append(std::move(profile));
    }
    return d;
}
