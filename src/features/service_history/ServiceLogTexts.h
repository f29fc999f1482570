#pragma once

#include "model/ServiceLog.h"

#include <QString>

#include <optional>

// The money and quantity texts of one service record, as its sheet and its PDF page show them.
namespace ServiceLogTexts {

// "$1,234.50": the user's locale with a dollar sign and at most two decimals.
QString money(double amount);
// The parts (unit cost × quantity, a part without a cost adding nothing) and the own cost.
double partsCost(const ServiceLog &log);
// The money of the total when above 0, else "—".
QString totalCostText(const ServiceLog &log);
// "Labor $120.00 + Parts $45.50" when both the own cost and the parts are above 0.
std::optional<QString> costBreakdownText(const ServiceLog &log);
// "× 2" for a whole quantity, "× 2.50" otherwise.
QString quantityText(double quantity);
// The money of quantity × unit cost, "—" without a unit cost.
QString lineCostText(const PartUsage &part);
// "<vessel> - <title> - yyyy-MM-dd.pdf", made safe as a file name.
QString proposedPDFName(const QString &vesselName, const ServiceLog &log);

} // namespace ServiceLogTexts
