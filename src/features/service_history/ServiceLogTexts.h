#pragma once

#include "model/ServiceLog.h"

#include <QString>

#include <optional>

// The money and quantity texts of one service record, as its sheet and its PDF page show them.
namespace ServiceLogTexts {

// The parts (unit cost × quantity, a part without a cost adding nothing) and the own cost.
double partsCost(const ServiceLog &log);
// The total as every screen and page shows money (LocaleFormat::money) when above 0, else "—".
QString totalCostText(const ServiceLog &log);
// "Labor $120.00 + Parts $45.50" when both the own cost and the parts are above 0.
std::optional<QString> costBreakdownText(const ServiceLog &log);
// "× 2" for a whole quantity, "× 2.50" otherwise, in the user's locale ("× 2,50").
QString quantityText(double quantity);
// The amount of quantity × unit cost, "—" without a unit cost.
QString lineCostText(const PartUsage &part);
// "<vessel> - <title> - yyyy-MM-dd.pdf", made safe as a file name.
QString proposedPDFName(const QString &vesselName, const ServiceLog &log);

} // namespace ServiceLogTexts
