#include "features/service_history/ServiceLogTexts.h"

#include "app/export/ExportFile.h"
#include "model/Clock.h"
#include "model/LocaleFormat.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ServiceLogTexts {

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
    return LocaleFormat::money(total);
}

std::optional<QString> costBreakdownText(const ServiceLog &log)
{
    const double labour = log.cost.value_or(0);
    const double parts = partsCost(log);
    if (!(labour > 0) || !(parts > 0))
        return std::nullopt;
    return u"Labor "_s + LocaleFormat::money(labour) + u" + Parts "_s + LocaleFormat::money(parts);
}

QString quantityText(double quantity)
{
    const bool whole = std::isfinite(quantity) && quantity == std::trunc(quantity);
    return u"× "_s + LocaleFormat::number(quantity, whole ? 0 : 2);
}

QString lineCostText(const PartUsage &part)
{
    if (!part.cost)
        return u"—"_s;
    return LocaleFormat::money(*part.cost * part.quantity);
}

QString proposedPDFName(const QString &vesselName, const ServiceLog &log)
{
    const QString day = log.completedDate.toTimeZone(Clock::timeZone()).date().toString(u"yyyy-MM-dd"_s);
    return ExportFile::safeFileName(
        (vesselName.isEmpty() ? u"Vessel"_s : vesselName) + u" - "_s + log.taskTitle + u" - "_s + day + u".pdf"_s);
}

} // namespace ServiceLogTexts
