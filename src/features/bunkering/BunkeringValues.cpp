#include "features/bunkering/BunkeringValues.h"

#include "model/LocaleFormat.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace BunkeringValues {

QString currencyOf(const BunkeringRecord &record)
{
    return record.currency.isEmpty() ? u"USD"_s : record.currency;
}

void CurrencyTotals::add(const QString &currency, double amount)
{
    for (auto &[code, sum] : m_sums) {
        if (code == currency) {
            sum += amount;
            return;
        }
    }
    m_sums.append({currency, amount});
}

QString CurrencyTotals::text() const
{
    if (m_sums.isEmpty())
        return LocaleFormat::money(0);
    QStringList parts;
    for (const auto &[code, sum] : m_sums)
        parts << LocaleFormat::money(sum, code);
    return parts.join(u"  ·  "_s);
}

QString unitPrice(const BunkeringRecord &record)
{
    return LocaleFormat::money(record.pricePerGallon, currencyOf(record), 4);
}

QString fuelText(FuelType type)
{
    return rawValue(type);
}

} // namespace BunkeringValues
