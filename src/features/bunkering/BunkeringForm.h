#pragma once

#include "model/BunkeringRecord.h"
#include "model/Vessel.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// What the bunkering form holds: every number as its field reads it (none for an empty text or one
// that reads as no number). It is seeded from the record being edited, or for a new record from
// the vessel selected when the form opens, and turned into a record only on save.
struct BunkeringForm {
    QDateTime date;
    QString vesselName;
    QString vesselIMO;
    QString supplierName;
    QString supplierContact;
    QString port;
    QString location;
    FuelType fuelType = FuelType::diesel;
    std::optional<double> quantity;
    std::optional<double> price;
    std::optional<double> totalCharge;
    QString currency = QStringLiteral("USD");
    QString invoiceNumber;
    QString notes;

    // The record being edited, as handed to the form; none for a new record.
    std::optional<BunkeringRecord> editing;
    // The vessel the record belongs to: the edited record's own, or the one selected when a new
    // record's form opened (none: a new record cannot be saved).
    std::optional<QUuid> vesselID;

    static QStringList currencies();
    static BunkeringForm forNew(const std::optional<Vessel> &selected, const QDateTime &now);
    // Seeded with the record's numbers that are above 0; the others show empty.
    static BunkeringForm forEdit(const BunkeringRecord &record);

    // A vessel name, a port (blanks count) and a quantity that is a number other than 0.
    bool canSave() const;
    // Why the quantity keeps the record from being saved: it is no number, or 0; empty while it
    // does not, or when nothing is typed.
    QString quantityProblem(bool quantityTyped) const;
    // Quantity × price as money in the currency, two decimals, while quantity and price are above
    // 0 and no total other than 0 is typed; none otherwise.
    std::optional<QString> calculatedTotal() const;

    // A new record: none without a vessel. A number that is none is stored as 0.
    std::optional<BunkeringRecord> newRecord() const;
    // An edit: the fields the user changed, written onto the record as the store holds it now.
    BunkeringRecord editedRecord(const BunkeringRecord &stored) const;
};
