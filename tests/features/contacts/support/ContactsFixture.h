/*
 * Gives contact tests a store with one selected vessel under a fixed clock; contact only builds a
 * contact for that vessel, and add puts it into the store.
 */
#pragma once

#include "model/AccountMember.h"
#include "model/Clock.h"
#include "model/ShipContact.h"
#include "store/AppViewModel.h"
#include "store/support/StoreFixture.h"

#include <QDateTime>
#include <QTimeZone>

// A store with the vessel "Aurora" selected and the clock fixed at noon UTC on 1 June 2026.
struct ContactsFixture : StoreFixture {
    static QDateTime fixedNow() { return QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC); }

    // Built after the base class but before the constructor body runs, so the vessel is added
    // under the fixed time.
    Clock::Override clock {fixedNow(), QTimeZone(QByteArrayLiteral("UTC"))};
    Vessel vessel;

    ContactsFixture()
    {
        vessel = addVessel(QStringLiteral("Aurora"));
        store->setSelectedVesselID(vessel.id);
    }

    ShipContact contact(const QString &firstName, ContactRole role = ContactRole::other, const QString &company = {},
        bool favorite = false) const
    {
        ShipContact contact = ShipContact::newForVessel(vessel.id);
        contact.firstName = firstName;
        contact.role = role;
        contact.company = company;
        contact.isFavorite = favorite;
        return contact;
    }

    // Returns the argument, not the store's entry, so later changes must be read from the store.
    ShipContact add(const ShipContact &contact)
    {
        store->addContact(contact);
        return contact;
    }
};
