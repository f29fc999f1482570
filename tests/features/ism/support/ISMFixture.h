#pragma once

#include "store/ISMCheckLibrary.h"
#include "store/support/StoreFixture.h"

#include <QTimeZone>

// A store with two vessels (the first selected), a check library of its own on the store's
// defaults, a fixed clock, and the people the rights tests need.
struct ISMFixture : StoreFixture {
    Vessel vessel;
    Vessel other;
    ISMCheckLibrary library {defaults.get()};
    const QDateTime now {QDate(2026, 6, 15), QTime(12, 0), Qt::UTC};
    Clock::Override clock {now, QTimeZone::utc()};

    ISMFixture()
    {
        // The library marks its edits through the shared tracker: keep it off the real files.
        LocalCacheDatabase::setShared(LocalCacheDatabase::inMemory());
        SyncDirtyTracker::setShared(std::make_unique<SyncDirtyTracker>(defaults.get(), cache.get()));
        vessel = addVessel(QStringLiteral("Aurora"));
        other = addVessel(QStringLiteral("Borealis"));
        store->setSelectedVesselID(vessel.id);
    }

    ~ISMFixture() { SyncDirtyTracker::resetShared(); }

    static ISMCheckDefinition check(const QString &title, int interval, bool enabled = true)
    {
        ISMCheckDefinition d;
        d.title = title;
        d.category = QStringLiteral("Drills");
        d.icon = QStringLiteral("flame.fill");
        d.intervalDays = interval;
        d.isEnabled = enabled;
        return d;
    }

    ISMRecord record(const ISMCheckDefinition &definition, int daysAgo, bool passed = true) const
    {
        ISMRecord r;
        r.vesselID = vessel.id;
        r.checkDefinitionID = definition.id;
        r.checkTitle = definition.title;
        r.checkCategory = definition.category;
        r.checkIcon = definition.icon;
        r.completedDate = now.addDays(-daysAgo);
        r.passed = passed;
        return r;
    }

    enum class Who { nobody, editor, viewOnly, readOnlyOverride };
    void become(Who who)
    {
        if (who == Who::nobody)
            return;
        const QString user = QStringLiteral("6f1c0a9e-0000-4000-8000-000000000001");
        signIn(user);
        AccountMember member;
        member.userId = QUuid(user);
        member.role = who == Who::viewOnly ? TeamRole::viewOnly : TeamRole::editor;
        if (who == Who::readOnlyOverride)
            member.moduleOverrides.insert(AppTabPermissionKey::ism, ModuleAccess::readOnly);
        store->setAccountMembers({member});
    }
};
