#include "features/service_history/ServiceLogTexts.h"

#include "app/export/ExportFile.h"
#include "model/Clock.h"
#include "model/Formatting.h"

#include <QLocale>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ServiceLogTexts {

QString money(double amount)
{
    return QLocale().toCurrencyString(amount, u"$"_s, 2);
}

double partsCost(const ServiceLog &log)
{
    double total = 0;
    for (const PartUsage &part : log.partsUsed)
        total += part.cost.value_or(0) * part.quantity;
    return total;
}

QString totalCostText(const ServiceLog &log)
{
    const double total = log.totalCost();
    if (!(total > 0))
        return u"—"_s;
    const QString text = money(total);
    return text.isEmpty() ? u"—"_s : text;
}

std::optional<QString> costBreakdownText(const ServiceLog &log)
{
    const double labour = log.cost.value_or(0);
    const double parts = partsCost(log);
    if (!(labour > 0) || !(parts > 0))
        return std::nullopt;
    return u"Labor "_s + money(labour) + u" + Parts "_s + money(parts);
}

QString quantityText(double quantity)
{
    if (std::isfinite(quantity) && quantity == std::trunc(quantity) && std::fabs(quantity) < 9.0e15)
        return u"× "_s + QString::number(qint64(quantity));
    return u"× "_s + Formatting::number(quantity, 2);
}

QString lineCostText(const PartUsage &part)
{
    if (!part.cost)
        return u"—"_s;
    const QString text = money(*part.cost * part.quantity);
    return text.isEmpty() ? u"—"_s : text;
}

QString proposedPDFName(const QString &vesselName, const ServiceLog &log)
{
    const QString day = log.completedDate.toTimeZone(Clock::timeZone()).date().toString(u"yyyy-MM-dd"_s);
    return ExportFile::safeFileName(
        (vesselName.isEmpty() ? u"Vessel"_s : vesselName) + u" - "_s + log.taskTitle + u" - "_s + day + u".pdf"_s);
}

} // namespace ServiceLogTexts
