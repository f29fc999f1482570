#include "features/bunkering/BunkeringValues.h"

#include "model/Formatting.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace BunkeringValues {

std::optional<double> typedNumber(const QString &text)
{
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    return Formatting::parseNumber(text);
}

QString editText(double value)
{
    if (!(value > 0))
        return {};
    QString text = Formatting::number(value);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += u".0"_s;
    return text;
}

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

QString CurrencyTotals::text(const std::function<QString(double)> &amount) const
{
    if (m_sums.isEmpty())
        return u"USD "_s + amount(0);
    QStringList parts;
    for (const auto &[code, sum] : m_sums)
        parts << code + u' ' + amount(sum);
    return parts.join(u"  ·  "_s);
}

QString localeNumber(double value, int digits)
{
    return QLocale().toString(value, 'f', digits);
}

QString fuelText(FuelType type)
{
    return rawValue(type);
}

} // namespace BunkeringValues
