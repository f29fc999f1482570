#pragma once

#include "model/BunkeringRecord.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// How the bunkering screens sum and write amounts.
namespace BunkeringValues {

// The currency a record's amounts are in: its code, "USD" when it has none.
QString currencyOf(const BunkeringRecord &record);

// Amounts summed per currency, in the order the currencies first appear.
class CurrencyTotals {
public:
    void add(const QString &currency, double amount);
    void add(const BunkeringRecord &record) { add(currencyOf(record), record.chargedAmount()); }
    const QList<QPair<QString, double>> &sums() const { return m_sums; }

    // Each currency's sum as money, joined by "  ·  " ("$1,234.50  ·  €300.00"); no money in
    // dollars when nothing was added.
    QString text() const;

private:
    QList<QPair<QString, double>> m_sums;
};

// What a gallon cost in the record's currency, with the four decimals fuel is priced in ("$3.4567"),
// the same in the register, the record's sheet and every page that lists it.
QString unitPrice(const BunkeringRecord &record);

// The fuel type as the detail shows it: its raw text.
QString fuelText(FuelType type);

} // namespace BunkeringValues
