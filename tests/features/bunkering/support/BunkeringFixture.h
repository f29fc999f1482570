#pragma once

#include "store/support/StoreFixture.h"

#include <QTimeZone>

// A store with two vessels, the first selected, and the people the rights tests need.
struct BunkeringFixture : StoreFixture {
    Vessel vessel;
    Vessel other;

    BunkeringFixture()
    {
        vessel = addVessel(QStringLiteral("Aurora"));
        other = addVessel(QStringLiteral("Borealis"));
        store->setSelectedVesselID(vessel.id);
    }

    BunkeringRecord record(const QString &port, int day, double gallons = 100, double price = 2.5,
        const QString &currency = QStringLiteral("USD")) const
    {
        BunkeringRecord r;
        r.vesselID = vessel.id;
        r.vesselName = vessel.name;
        r.port = port;
        r.date = QDateTime(QDate(2026, 5, day), QTime(9, 0), Qt::UTC);
        r.quantityGallons = gallons;
        r.pricePerGallon = price;
        r.currency = currency;
        return r;
    }

    enum class Who { nobody, owner, admin, editor, viewOnly, readOnlyOverride };
    void become(Who who)
    {
        if (who == Who::nobody)
            return;
        const QString user = QStringLiteral("6f1c0a9e-0000-4000-8000-000000000001");
        signIn(user);
        AccountMember member;
        member.userId = QUuid(user);
        member.isOwner = who == Who::owner;
        member.role = who == Who::owner || who == Who::admin ? TeamRole::admin
            : who == Who::viewOnly                           ? TeamRole::viewOnly
                                                             : TeamRole::editor;
        if (who == Who::readOnlyOverride)
            member.moduleOverrides.insert(AppTabPermissionKey::bunkering, ModuleAccess::readOnly);
        store->setAccountMembers({member});
    }
};
