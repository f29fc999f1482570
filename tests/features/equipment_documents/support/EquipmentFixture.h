/*
 * Prepares a store for tests that work on a vessel's records; the vessel is added and selected
 * before the test body starts. item() and document() only build a record, while add() also puts an
 * item into the store.
 */
#pragma once

#include "model/AccountMember.h"
#include "model/Clock.h"
#include "model/EquipmentItem.h"
#include "model/ShipDocument.h"
#include "store/AppViewModel.h"
#include "store/support/StoreFixture.h"

#include <QDateTime>
#include <QTimeZone>

// A store with the vessel "Aurora" selected and the clock fixed at noon UTC on 1 June 2026.
struct EquipmentFixture : StoreFixture {
    static QDateTime fixedNow() { return QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC); }

    // Holds the clock for as long as the fixture lives, with UTC as the zone so that results do
    // not depend on the computer.
    Clock::Override clock {fixedNow(), QTimeZone(QByteArrayLiteral("UTC"))};
    Vessel vessel;

    EquipmentFixture()
    {
        vessel = addVessel(QStringLiteral("Aurora"));
        store->setSelectedVesselID(vessel.id);
    }

    EquipmentItem item(const QString &component, EquipmentSystem system = EquipmentSystem::other,
        const QString &make = {}, bool critical = false) const
    {
        EquipmentItem item;
        item.vesselID = vessel.id;
        item.component = component;
        item.system = system;
        item.make = make;
        item.isCritical = critical;
        return item;
    }

    EquipmentItem add(const EquipmentItem &item)
    {
        store->collection<EquipmentItem>().add(item);
        return item;
    }

    // Takes the vessel from the caller, unlike item(), which uses the fixture's own.
    ShipDocument document(const QString &title, const QUuid &vesselID) const
    {
        ShipDocument document;
        document.vesselID = vesselID;
        document.title = title;
        return document;
    }
};
