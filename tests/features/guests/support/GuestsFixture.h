/*
 * Prepares a store with one selected vessel under a fixed clock, where guest() only builds a guest
 * for that vessel and add() stores one and returns the store's copy.
 */
#pragma once

#include "model/AccountMember.h"
#include "model/Clock.h"
#include "model/GuestProfile.h"
#include "store/AppViewModel.h"
#include "store/support/StoreFixture.h"

#include <QDateTime>
#include <QTimeZone>

// A store with the vessel "Aurora" selected and the clock fixed at noon UTC on 1 June 2026.
struct GuestsFixture : StoreFixture {
    static QDateTime fixedNow() { return QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC); }

    // Constructed after the StoreFixture base but before the constructor's body, so addVessel()
    // already runs under the fixed time.
    Clock::Override clock {fixedNow(), QTimeZone(QByteArrayLiteral("UTC"))};
    Vessel vessel;

    explicit GuestsFixture(const QString &userID = {}) : StoreFixture(userID)
    {
        vessel = addVessel(QStringLiteral("Aurora"));
        store->setSelectedVesselID(vessel.id);
    }

    GuestProfile guest(const QString &firstName, const QString &lastName = {}) const
    {
        GuestProfile guest(vessel.id);
        guest.firstName = firstName;
        guest.lastName = lastName;
        return guest;
    }

    GuestProfile add(const GuestProfile &guest)
    {
        store->addGuestProfile(guest);
        return *store->collection<GuestProfile>().find(guest.id);
    }
};
