#pragma once

#include "model/BunkeringRecord.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

// How the bunkering screens read typed numbers and write amounts.
namespace BunkeringValues {

// A number typed into the form: the whole text must be a finite number written with a point
// (optional sign and exponent), with no blank at either end, no grouping and no unit. "1,5",
// "12 gal", " 4.5", "1e999", "inf" and "0x10" are no number; "-3" is one.
std::optional<double> typedNumber(const QString &text);

// The shortest text that reads back as the value, with at least one digit after the point
// (250 → "250.0", 3.456 → "3.456"); empty for 0 or less.
QString editText(double value);

// The currency a record's amounts are in: its code, "USD" when it has none.
QString currencyOf(const BunkeringRecord &record);

// Amounts summed per currency, in the order the currencies first appear.
class CurrencyTotals {
public:
    void add(const QString &currency, double amount);
    void add(const BunkeringRecord &record) { add(currencyOf(record), record.chargedAmount()); }
    const QList<QPair<QString, double>> &sums() const { return m_sums; }

    // "<code> <amount>" per currency joined by "  ·  "; "USD <0>" when nothing was added.
    QString text(const std::function<QString(double)> &amount) const;

private:
    QList<QPair<QString, double>> m_sums;
};

// The locale's decimal text with exactly `digits` decimals, grouped ("12,345.7" in English).
QString localeNumber(double value, int digits);

// The fuel type as the detail shows it: its raw text.
QString fuelText(FuelType type);

} // namespace BunkeringValues
