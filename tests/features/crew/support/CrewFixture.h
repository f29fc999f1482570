/*
 * Keeps crew tests independent of the real date by building members and certificates as plain
 * values dated from one fixed time. Nothing built here reaches the store until add is called.
 */
#pragma once

#include "model/AccountMember.h"
#include "model/Clock.h"
#include "model/CrewMember.h"
#include "store/AppViewModel.h"
#include "store/support/StoreFixture.h"

#include <QDateTime>
#include <QTimeZone>

// A store with the vessel "Aurora" selected and the clock fixed at noon UTC on 1 June 2026.
struct CrewFixture : StoreFixture {
    static QDateTime fixedNow() { return QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC); }
    // Fractions of a day work, cut to whole seconds: 0.5 adds 43200 seconds, and -1 gives noon on
    // 31 May.
    static QDateTime inDays(double days) { return fixedNow().addSecs(qint64(days * 86400)); }

    // Built before the constructor body adds the vessel, and destroyed with the fixture.
    Clock::Override clock {fixedNow(), QTimeZone(QByteArrayLiteral("UTC"))};
    Vessel vessel;

    CrewFixture()
    {
        vessel = addVessel(QStringLiteral("Aurora"));
        store->setSelectedVesselID(vessel.id);
    }

    CrewMember member(const QString &first, const QString &last = {}, CrewRole role = CrewRole::deckhand) const
    {
        return CrewMember(vessel.id, first, last, role);
    }

    static CrewCertification cert(CertificationType type, std::optional<double> days, bool archived = false)
    {
        CrewCertification c;
        c.type = type;
        // Passing std::nullopt leaves the expiry date untouched, which stands for a certificate
        // without expiry.
        if (days)
            c.expiryDate = inDays(*days);
        c.isArchived = archived;
        return c;
    }

    CrewMember add(const CrewMember &member)
    {
        store->addCrewMember(member);
        return member;
    }
};
