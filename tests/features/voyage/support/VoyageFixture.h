/*
 * Prepares a store for the voyage tests: two vessels with the first selected, voyage plans on
 * demand, and a signed-in user with chosen rights.
 */
#pragma once

#include "store/support/StoreFixture.h"

#include <QTimeZone>

// A store with two vessels, the first selected, and the members the rights tests need.
struct VoyageFixture : StoreFixture {
    Vessel vessel;
    Vessel other;

    VoyageFixture()
    {
        vessel = addVessel(QStringLiteral("Aurora"));
        other = addVessel(QStringLiteral("Borealis"));
        store->setSelectedVesselID(vessel.id);
    }

    // Only builds the plan; storing it is left to the caller. The day sets its place in May 2026.
    VoyagePlan plan(const QString &name, const QUuid &vesselID, int day) const
    {
        VoyagePlan p;
        p.vesselID = vesselID;
        p.planName = name;
        p.dateCreated = QDateTime(QDate(2026, 5, day), QTime(9, 0), Qt::UTC);
        return p;
    }

    enum class Who { nobody, owner, editor, viewOnly, readOnlyOverride };
    // For nobody the store stays as it is. The readOnlyOverride user is an editor whose role is
    // narrowed for the voyage module alone.
    void become(Who who)
    {
        if (who == Who::nobody)
            return;
        const QString user = QStringLiteral("6f1c0a9e-0000-4000-8000-000000000001");
        signIn(user);
        AccountMember member;
        member.userId = QUuid(user);
        member.isOwner = who == Who::owner;
        member.role = who == Who::viewOnly ? TeamRole::viewOnly : TeamRole::editor;
        if (who == Who::readOnlyOverride)
            member.moduleOverrides.insert(AppTabPermissionKey::voyage, ModuleAccess::readOnly);
        store->setAccountMembers({member});
    }
};
